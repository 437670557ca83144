#pragma once
// A station of several workstations on one PostgreSQL server of the test's
// own, in process: the server (initdb in the test's folder, TCP with a
// password), the workstation role "pgws_news" that may create databases,
// and a workstation's wizard answered as the engineer did: the station and
// computer names, the PostgreSQL mode, the server set with Configure and
// checked with Test, the data folder proposed or typed, then Next to the end.
#include "KelvaneRun.h"
#include "ThrowAwayServer.h"
#include "WindowDriver.h"

#include "setup/frmSetupWizard.h"
#include "widgets/settings/frmDatabaseConnection.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kelvanetest {

inline const QString kStationRole = QStringLiteral("pgws_news");
inline const QString kStationPassword = QStringLiteral("Kelvane-Tower-7");

class PostgresStation : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_server = new testdb::ThrowAwayServer;
        QString error;
        if (!s_server->start(&error) || !s_server->addRole(kStationRole, kStationPassword, true, &error))
            s_failure = new QString(error);
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
        delete s_failure;
        s_failure = nullptr;
    }
    // Each test starts on a server without the station's databases.
    void SetUp() override
    {
        ASSERT_EQ(s_failure, nullptr) << s_failure->toStdString();
        QString error;
        ASSERT_TRUE(s_server->dropEveryDatabase(&error)) << error.toStdString();
    }

    static testdb::ThrowAwayServer &server() { return *s_server; }
    static QString passwordFileLine()
    {
        return QStringLiteral("127.0.0.1:%1:*:%2:%3").arg(s_server->port()).arg(kStationRole, kStationPassword);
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
                dialog->txtHost->setText(s_server->host());
                dialog->txtPort->setText(QString::number(s_server->port()));
                dialog->txtUser->setText(kStationRole);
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

    static testdb::ThrowAwayServer *s_server;
    static QString *s_failure;
};

inline testdb::ThrowAwayServer *PostgresStation::s_server = nullptr;
inline QString *PostgresStation::s_failure = nullptr;

} // namespace kelvanetest
