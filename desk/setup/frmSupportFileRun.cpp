// The support file window's run: the checks, the gathering into the run's
// private folder, generation, the save-or-upload question and the clean-up.

#include "frmSupportFile.h"

#include "SupportFileDatabaseCopy.h"
#include "SupportFileGenerator.h"

#include "dispatch/Desk4_FN.h"
#include "run/ProgramObjects.h"
#include "startup/NewsProgram.h"

#include "newscore/newsdb/cNewsDB.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/DuzoRazGeneral.h"
#include "audiostore/PlayLog.h"
#include "config/ProfileLocations.h"
#include "config/RegistryUtility.h"
#include "errors/ErrorReporting.h"
#include "services/Interaction.h"
#include "widgets/windows/GoodInputBox.h"
#include "zip/ZipWriter.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolButton>

namespace setup {

namespace {

const QString kClosingLines = QStringLiteral("\n\nFor more information, please contact Quenlow Technical Support\n\n"
                                             "You will now be able to save the file to your local system");

void warn(const QString &text)
{
    services::msgBox(text, services::vbExclamation);
}

void inform(const QString &text)
{
    services::msgBox(text, services::vbInformation);
}

void reportError(const QString &action)
{
    qlGeneral::ErrorMessage(action, 0, false);
}

// A name safe for a file of the run's folder.
QString safeName(const QString &text)
{
    QString name = text.trimmed();
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    return name.isEmpty() ? QStringLiteral("_") : name;
}

bool isDatabaseFile(const QFileInfo &file)
{
    const QString name = file.fileName().toLower();
    return name.endsWith(QLatin1String(".sqlite")) || name.endsWith(QLatin1String(".sqlite-wal")) ||
           name.endsWith(QLatin1String(".sqlite-shm")) || name.endsWith(QLatin1String(".sqlite-journal"));
}

} // namespace

void frmSupportFile::connectGenerator()
{
    SupportFileGenerator &g = *m_generator;
    connect(&g, &SupportFileGenerator::CreateStart, this, [this] { ShowProgressPanel(QStringLiteral("Creating...")); });
    connect(&g, &SupportFileGenerator::CreateProgress, this, [this](int32_t value, bool &cancel) {
        prgProgress->setValue(value);
        cancel = m_stopRequested;
    });
    connect(&g, &SupportFileGenerator::CreateEnd, this, [this] { HideProgressPanel(); });
    connect(&g, &SupportFileGenerator::CreateError, this, [this](int32_t, const QString &description) {
        reportError(QStringLiteral("creating the Support File - ") + description);
        HideProgressPanel();
    });
    connect(&g, &SupportFileGenerator::UploadStart, this, [this] { ShowProgressPanel(QStringLiteral("Sending...")); });
    connect(&g, &SupportFileGenerator::UploadProgress, this, [this](int32_t value, bool &cancel) {
        // The stop button may be pressed while the file goes.
        QCoreApplication::processEvents();
        prgProgress->setValue(value);
        cancel = m_stopRequested;
    });
    connect(&g, &SupportFileGenerator::UploadEnd, this, [this] {
        HideProgressPanel();
        inform(QStringLiteral("Your Support File has been successfully sent to Quenlow"));
    });
    connect(&g, &SupportFileGenerator::UploadError, this, [this](int32_t, const QString &description) {
        reportError(QStringLiteral("uploading the Support File - ") + description);
        HideProgressPanel();
    });
    connect(&g, &SupportFileGenerator::UploadWarning, this, [](int32_t code, bool &cancel) {
        if (code != kSupportFileLargeWarning)
            return;
        if (services::msgBox(QStringLiteral("Caution - this Support File is quite large and may take some time to "
                                            "send.\n\nAre you sure you want to continue?"),
                             services::vbYesNo | services::vbQuestion) != services::vbYes)
            cancel = true;
    });
    connect(&g, &SupportFileGenerator::SaveEnd, this, [](const QString &fileName) {
        inform(QStringLiteral("Your Support File has been successfully saved to ") + fileName);
    });
    connect(&g, &SupportFileGenerator::SaveError, this, [](const QString &fileName, const QString &description) {
        inform(QStringLiteral("There was a problem saving the Support File to ") + fileName +
               QStringLiteral(" and the Description of the error was:\n\n") + description);
    });
}

bool frmSupportFile::passesChecks()
{
    if (!cmdMakeFile->isEnabled())
        return false;
    const QString reason = txtReason->toPlainText();
    if (reason.trimmed().isEmpty() || reason.contains(kReasonPlaceholder, Qt::CaseInsensitive)) {
        warn(QStringLiteral("You must give a reason for this sending this Support File"));
        txtReason->setFocus();
        return false;
    }
    if (chkSendCart->isChecked() && listCarts->count() == 0) {
        warn(QStringLiteral("You must add at least one cart that you want to send, or de-select the 'Include "
                            "Audio...' option"));
        cmdAddCart->setFocus();
        return false;
    }
    if (txtSupportID->text().trimmed().isEmpty()) {
        QString text = QStringLiteral("You should enter a Support ID from Quenlow Technical Support before you "
                                      "create this Support File.");
        const QString address = SupportFileSettings::SupportEmail();
        if (!address.isEmpty())
            text += QStringLiteral("\nIf you do not have one, you should email ") + address +
                    QStringLiteral(" and you will recieve a code by automated reply.");
        text += QStringLiteral("\n\nDo you want to continue?");
        if (services::msgBox(text, services::vbYesNo | services::vbQuestion | services::vbDefaultButton2) !=
            services::vbYes) {
            txtSupportID->setFocus();
            return false;
        }
    }
    return true;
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

    SupportFileGenerator &g = *m_generator;
    g.LineSeparator = QStringLiteral("\r\n");
    g.ProductKey = QStringLiteral("OrvellaNewsV4");
    g.InitialiseFile();
    g.PrepareFile();
    g.SupportTag.clear();
    if (!txtSupportID->text().trimmed().isEmpty())
        g.SupportTag = QStringLiteral("[QLX") + txtSupportID->text() + QLatin1Char(']');
    g.FileDescription =
        QString::fromLatin1(desk::kProductName) +
        QStringLiteral(" v%1.%2.%3").arg(desk::kVersionMajor).arg(desk::kVersionMinor).arg(desk::kVersionRevision) +
        QStringLiteral(" Support File for ") + SupportFileSettings::CustomerName();
    g.ReasonText = txtReason->toPlainText();
    g.AddRegistryKey(kHKeyLocalMachine, config::kMakerKey);

    emit RunGathering();
    if (!m_runFolder->isValid() || !gatherFiles())
        return;

    int32_t result = g.GenerateFile(true);
    while (result == sgrDetailsNeeded) {
        int32_t colour = ql::kButtonFaceColour;
        bool confirmed = false;
        g.PersonalDetails().EditDetails(true, colour, confirmed);
        if (!confirmed)
            break;
        result = g.GenerateFile(true);
    }
    services::interaction().setMousePointer(services::vbDefault);
    if (result == sgrMade)
        SaveOrUploadSupportFile();
}

QString frmSupportFile::runPath(const QString &name) const
{
    return m_runFolder->filePath(name);
}

bool frmSupportFile::gatherFiles()
{
    const desk::ProgramObjects &objects = desk::programObjects();
    const auto general = objects.DuzoRazGeneral;
    if (chkLogFiles->isChecked())
        addPlayLog();
    for (const QString &file : desk::Desk4_FN::GetSupportFileExtraFiles())
        m_generator->AddFile(file);
    if (general && !general->GetLocation(config::plDataFolder).trimmed().isEmpty()) {
        addFolderFiles(general->GetLocation(config::plDataFolder), {});
        if (chkDarirarer->isChecked() && objects.DuzoRazAudio && objects.DuzoRazAudio->IsOpen()) {
            const QString store = objects.DuzoRazAudio->AudioStoreFolder();
            const QString catalogue =
                QDir(store).filePath(QString::fromLatin1(audiostore::kCatalogueName) + QStringLiteral(".sqlite"));
            if (QFile::exists(catalogue))
                addDatabaseCopy(catalogue, QStringLiteral("AudioStore.sqlite"), QString());
            addFolderFiles(
                store, {QStringLiteral("ini"), QStringLiteral("xml"), QStringLiteral("txt"), QStringLiteral("log")});
        }
    }
    if (chkSendDirectory->isChecked() && general)
        addDatabaseCopy(
            QDir(general->GetLocation(config::plDirectoryFolder)).filePath(QStringLiteral("Directory.sqlite")),
            QStringLiteral("Directory.sqlite"),
            QStringLiteral("The Quenlow Directory could not be copied to include in this support file "
                           "so it will not be sent"));
    const auto db = desk::newsProgram().NewsDB;
    if (chkSendDatabase->isChecked() && db && db->DatabaseInfo() && !db->ISSqlServer())
        addDatabaseCopy(db->DatabaseInfo()->DatabaseFileName(),
                        safeName(db->DatabaseInfo()->DatabaseName()) + QStringLiteral(".sqlite"),
                        QStringLiteral("The News Database could not be copied to include in this support file so "
                                       "it will not be sent"));
    return !chkSendCart->isChecked() || addCarts();
}

void frmSupportFile::addPlayLog()
{
    const auto general = desk::programObjects().DuzoRazGeneral;
    const auto log = general ? general->PlayLog() : nullptr;
    if (!log)
        return;
    const QDateTime from = dtpStartDate->date().startOfDay();
    const QDateTime to = dtpEndDate->date().addDays(1).startOfDay().addMSecs(-1);
    QList<audiostore::PlayLogRecord> records;
    if (!log->Read(from.toUTC(), to.toUTC(), &records) || records.isEmpty())
        return;
    const QString path =
        runPath(QStringLiteral("PlayLog %1 to %2.txt")
                    .arg(dtpStartDate->date().toString(Qt::ISODate), dtpEndDate->date().toString(Qt::ISODate)));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    QTextStream out(&file);
    out << "Played\tPlayer\tCart\tTitle\tSeconds\tFlags\tUser\tComputer\tWorkstation\n";
    for (const auto &r : records)
        out << r.PlayedUtc.toLocalTime().toString(Qt::ISODate) << '\t' << r.Player << '\t' << r.Cart << '\t' << r.Title
            << '\t' << r.Length << '\t' << r.Flags << '\t' << r.UserName << '\t' << r.Computer << '\t' << r.Workstation
            << '\n';
    file.close();
    m_generator->AddFile(path);
}

void frmSupportFile::addFolderFiles(const QString &folder, const QStringList &suffixes)
{
    // The databases have their own choices and go through their own copies.
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &file : files)
        if (!isDatabaseFile(file) && (suffixes.isEmpty() || suffixes.contains(file.suffix().toLower())))
            m_generator->AddFile(file.absoluteFilePath());
}

void frmSupportFile::addDatabaseCopy(const QString &source, const QString &name, const QString &failure)
{
    const QString target = runPath(name);
    QString error;
    lblStatus->setText(QStringLiteral("Copying ") + QFileInfo(name).completeBaseName() + QStringLiteral("..."));
    if (CopySqliteDatabase(source, target, &error)) {
        m_generator->AddFile(target);
        return;
    }
    if (!failure.isEmpty())
        warn(failure);
}

bool frmSupportFile::addCarts()
{
    const auto store = desk::programObjects().DuzoRazAudio;
    for (int i = 0; i < listCarts->count(); ++i) {
        const QString cart = listCarts->item(i)->text().section(QLatin1Char('-'), 0, 0).trimmed();
        const QString target = runPath(safeName(cart) + QStringLiteral(".zip"));
        zipfile::ZipWriter zip;
        connect(&zip, &zipfile::ZipWriter::ZipMajorStatus, this,
                [this](const QString &, int32_t percent, bool &cancel) {
                    prgProgress->setValue(percent);
                    cancel = m_stopRequested;
                });
        if (!store || !store->ExportTransportFile(cart, target, zip)) {
            warn(QStringLiteral("Cart ") + cart + QStringLiteral(" could not be included"));
            return false;
        }
        m_generator->AddFile(target);
    }
    return true;
}

void frmSupportFile::SaveOrUploadSupportFile()
{
    SupportFileGenerator &g = *m_generator;
    if (services::msgBox(QStringLiteral("Do you want to automatically upload this Support File to Quenlow?\n\n"
                                        "Note that you must be connected to the internet before clicking 'Yes'"),
                         services::vbYesNo | services::vbQuestion) != services::vbYes) {
        g.SaveFile();
        return;
    }
    QString station;
    if (const auto db = desk::newsProgram().NewsDB; db && db->DatabaseInfo())
        station = db->DatabaseInfo()->StationName();
    const auto editDetails = [&g] {
        int32_t colour = ql::kButtonFaceColour;
        bool confirmed = false;
        g.PersonalDetails().EditDetails(true, colour, confirmed);
        return confirmed;
    };
    int32_t result = surSent;
    bool again = false;
    do {
        services::interaction().setMousePointer(services::vbHourglass);
        result = g.UploadFile(g.SupportFileName(), SupportFileSettings::CustomerID(),
                              SupportFileSettings::CustomerName(), station);
        services::interaction().setMousePointer(services::vbDefault);
        HideProgressPanel();
        again = false;
        switch (result) {
        case surNoConnection:
            warn(QStringLiteral("You can not upload a support file because a connection to the Internet could not "
                                "be found.") +
                 kClosingLines);
            break;
        case surNoAddress:
            warn(QStringLiteral("You can not upload a support file because the information could not be read to "
                                "determine where to upload the Support File to.") +
                 kClosingLines);
            break;
        case surBadEmail:
            warn(QStringLiteral("You must enter a valid email address to send the support file to Quenlow"));
            again = editDetails();
            break;
        case surEmailBlocked:
            warn(QStringLiteral("You can not upload a support file because your email address has been blocked.") +
                 kClosingLines);
            again = editDetails();
            break;
        case surIdBlocked:
            warn(QStringLiteral("You can not upload a support file because your QLXUID has been blocked.") +
                 kClosingLines);
            break;
        default:
            break;
        }
    } while (again);
    if (result != surSent && result != surCancelled)
        g.SaveFile();
}

} // namespace setup
