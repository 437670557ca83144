// The support file window's run: the checks, the gathering into the run's
// private folder, generation, the save-or-upload question and the clean-up.

#include "frmSupportFile.h"

#include "dispatch/Desk4_FN.h"
#include "run/ProgramObjects.h"
#include "startup/NewsProgram.h"

#include "newscore/newsdb/cNewsDB.h"

#include "services/Interaction.h"
#include "supportfile/SupportFileDelivery.h"
#include "supportfile/SupportFileGenerator.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolButton>

namespace setup {

using namespace supportfile;

namespace {

void warn(const QString &text)
{
    services::msgBox(text, services::vbExclamation);
}

} // namespace

void frmSupportFile::connectGenerator()
{
    // The panel first: it is gone before a result's box comes.
    SupportFileGenerator &g = *m_generator;
    connect(&g, &SupportFileGenerator::CreateStart, this, [this] { ShowProgressPanel(QStringLiteral("Creating...")); });
    connect(&g, &SupportFileGenerator::CreateProgress, this, [this](int32_t value, bool &cancel) {
        prgProgress->setValue(value);
        cancel = m_stopRequested;
    });
    connect(&g, &SupportFileGenerator::CreateEnd, this, [this] { HideProgressPanel(); });
    connect(&g, &SupportFileGenerator::CreateError, this, [this] { HideProgressPanel(); });
    connect(&g, &SupportFileGenerator::UploadStart, this, [this] { ShowProgressPanel(QStringLiteral("Sending...")); });
    connect(&g, &SupportFileGenerator::UploadProgress, this, [this](int32_t value, bool &cancel) {
        // The stop button may be pressed while the file goes.
        QCoreApplication::processEvents();
        prgProgress->setValue(value);
        cancel = m_stopRequested;
    });
    connect(&g, &SupportFileGenerator::UploadEnd, this, [this] { HideProgressPanel(); });
    connect(&g, &SupportFileGenerator::UploadError, this, [this] { HideProgressPanel(); });
    ConnectSupportFileMessages(g, this);
}

bool frmSupportFile::passesChecks()
{
    if (!cmdMakeFile->isEnabled())
        return false;
    if (const QString refusal = ReasonRefusal(txtReason->toPlainText()); !refusal.isEmpty()) {
        warn(refusal);
        txtReason->setFocus();
        return false;
    }
    if (chkSendCart->isChecked() && listCarts->count() == 0) {
        warn(kNoCartsRefusal);
        cmdAddCart->setFocus();
        return false;
    }
    if (txtSupportID->text().trimmed().isEmpty()) {
        if (services::msgBox(SupportIdQuestion(), services::vbYesNo | services::vbQuestion |
                                                      services::vbDefaultButton2) != services::vbYes) {
            txtSupportID->setFocus();
            return false;
        }
    }
    return true;
}

SupportFileChoices frmSupportFile::choices() const
{
    SupportFileChoices c;
    c.SupportID = txtSupportID->text();
    c.Reason = txtReason->toPlainText();
    c.PlayLog = chkLogFiles->isChecked();
    c.FirstDay = dtpStartDate->date();
    c.LastDay = dtpEndDate->date();
    c.AudioStore = chkDarirarer->isChecked();
    c.Directory = chkSendDirectory->isChecked();
    c.NewsDatabase = chkSendDatabase->isChecked();
    if (chkSendCart->isChecked())
        for (int i = 0; i < listCarts->count(); ++i)
            c.Carts << listCarts->item(i)->text().section(QLatin1Char('-'), 0, 0).trimmed();
    return c;
}

void frmSupportFile::cmdMakeFile_Click()
{
    if (!passesChecks())
        return;
    m_busy = true;
    m_stopRequested = false;
    services::interaction().setMousePointer(services::vbHourglass);
    ShowProgressPanel(QStringLiteral("Preparing..."));
    setInputsEnabled(false);
    m_runFolder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/support-run-XXXXXX"));
    // Whatever happens from here, the run's files go and the window
    // comes back.
    const auto restore = qScopeGuard([this] {
        m_generator->FinishFile();
        m_runFolder.reset();
        HideProgressPanel();
        m_busy = false;
        setInputsEnabled(true);
        services::interaction().setMousePointer(services::vbDefault);
    });

    const SupportFileChoices chosen = choices();
    SupportFileGenerator &g = *m_generator;
    DescribeSupportFile(g, chosen);

    emit RunGathering();
    if (!m_runFolder->isValid())
        return;
    const desk::ProgramObjects &objects = desk::programObjects();
    SupportFileSources sources;
    sources.General = objects.DuzoRazGeneral;
    sources.AudioStore = objects.DuzoRazAudio;
    sources.ExtraFiles = desk::Desk4_FN::GetSupportFileExtraFiles();
    const auto db = desk::newsProgram().NewsDB;
    if (db && db->DatabaseInfo() && !db->ISSqlServer()) {
        sources.NewsDatabaseFile = db->DatabaseInfo()->DatabaseFileName();
        sources.NewsDatabaseName = db->DatabaseInfo()->DatabaseName();
    }
    SupportFileGathering gathering(g, std::move(sources), m_runFolder->path());
    gathering.Status = [this](const QString &text) { lblStatus->setText(text); };
    gathering.Progress = [this](int32_t percent, bool &cancel) {
        prgProgress->setValue(percent);
        cancel = m_stopRequested;
    };
    if (!gathering.Gather(chosen))
        return;

    const int32_t result = GenerateSupportFile(g);
    services::interaction().setMousePointer(services::vbDefault);
    if (result != sgrMade)
        return;
    QString station;
    if (db && db->DatabaseInfo())
        station = db->DatabaseInfo()->StationName();
    SaveOrUploadSupportFile(g, station, [this] { HideProgressPanel(); });
}

} // namespace setup
