#pragma once
// A station of several workstations on one PostgreSQL server of the test's
// own, in process: the server (initdb in the test's folder, TCP with a
// password), the workstation role "pgws_news" that may create databases,
// and a workstation's wizard answered as the engineer did: the station and
// computer names, the PostgreSQL mode, the server set with Configure and
// checked with Test, the data folder proposed or typed, then Next to the end.
#include "KelvaneRun.h"
#include "ServerWithRoleSuite.h"
#include "WindowDriver.h"

#include "setup/frmSetupWizard.h"
#include "widgets/settings/frmDatabaseConnection.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kelvanetest {

class PostgresStation : public testdb::ServerWithRoleSuite {
protected:
    // Each test starts on a server without the station's databases.
    void SetUp() override
    {
        ServerWithRoleSuite::SetUp();
        if (HasFatalFailure())
            return;
        QString error;
        ASSERT_TRUE(server().dropEveryDatabase(&error)) << error.toStdString();
    }

    // Answers the wizard once it shows (see above); `dataFolder` "" keeps
    // the proposed one.
    static QPointer<QTimer> answerServerWizard(const QString &dataFolder = {})
    {
        QPointer<QTimer> poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, dataFolder] {
            auto *wizard = qobject_cast<setup::frmSetupWizard *>(QApplication::activeModalWidget());
            if (!wizard)
                return;
            poll->stop();
            wizard->txtStationName->setText(QStringLiteral("Coast FM"));
            wizard->txtComputerName->setText(QStringLiteral("Studio 1"));
            for (int i = 0; i < 3 && wizard->ctlWizard->CurrentPage()->PageNumber != 2; ++i)
                wizard->ctlWizard->Next();
            wizard->optUseServer->setChecked(true);
            wizard->ctlWizard->Next();
            testwindows::whenShown<settings::frmDatabaseConnection>([](settings::frmDatabaseConnection *dialog) {
                dialog->txtHost->setText(server().host());
                dialog->txtPort->setText(QString::number(server().port()));
                dialog->txtUser->setText(kRole);
                dialog->cmdOK->click();
            });
            wizard->cmdServerConnection->click();
            if (!dataFolder.isEmpty())
                wizard->txtDataLocation->setText(dataFolder);
            wizard->cmdTestServerConnection->click();
            // Through the sound devices and the summary; Next on a summary
            // that was refused tries again.
            for (int i = 0; i < 6 && wizard->isVisible(); ++i)
                wizard->ctlWizard->Next();
        });
        poll->start(10);
        return poll;
    }

    // A workstation's start through the wizard above, with its answers.
    static bool startWorkstation(KelvaneRun &run, const QString &dataFolder, const QVariantList &answers)
    {
        for (const QVariant &answer : answers)
            run.answerer().answer(answer);
        return restart(run, [dataFolder] { return answerServerWizard(dataFolder); });
    }
    // A start after an earlier main window of the process closed.
    static bool restart(KelvaneRun &run, const std::function<QPointer<QTimer>()> &wizardAnswerer = {})
    {
        run.stop();
        clearApplicationExit();
        return run.start({}, wizardAnswerer);
    }

    // The prompts of the message boxes shown, in order.
    static QStringList boxes(KelvaneRun &run)
    {
        QStringList prompts;
        for (const auto &shown : run.answerer().shown("msgbox"))
            prompts << shown.prompt;
        return prompts;
    }
};

} // namespace kelvanetest
