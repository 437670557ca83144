// The import wizard's file list as far as the wizard needs it now: adding
// files and folders, titles from the file names, the caption and the file
// page's buttons. Metadata from the files, list files and the selection
// commands other than Select All come with the file-list work.
#include "frmImportAudio.h"

#include "audio/MultimediaAPI.h"
#include "audio/MultimediaNCTAdditions.h"
#include "services/Interaction.h"
#include "wizard/uWizard.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QUrl>

namespace desk {

namespace {

bool isTransportFile(const QString &path) { return QFileInfo(path).suffix().compare(QLatin1String("zip"), Qt::CaseInsensitive) == 0; }

// An audio file the system reads: one the converter decodes, or one whose
// format the audio file layer reads.
bool isReadableAudio(const QString &path)
{
    if (MultimediaAPI::IsConvertibleAudioFile(path))
        return true;
    int64_t length = 0;
    return MultimediaNCTAdditions::GetAudioFileFormatNCT(path, length, false) != nullptr;
}

// A value of the row's record: the name, "=" and the value with its blanks
// and separators encoded.
QString recordPair(const QString &name, const QString &value)
{
    return name + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString timeText(double seconds) { return seconds < 0 ? QString() : QString::number(seconds, 'f', 3); }

} // namespace

bool frmImportAudio::AddFile(const QString &FileName, const QString &CutID, const QString &Title,
                             const QString &Artist, const QString &Description, double AudioStart, double AudioEnd,
                             double IntroStart, double IntroEnd, double Extro, const QString &EndType,
                             double HookStart, double HookEnd, const QString &Category)
{
    const QFileInfo info(FileName);
    if (FileName.isEmpty() || !info.isFile() || !(isTransportFile(FileName) || isReadableAudio(FileName))) {
        services::msgBox(QStringLiteral("The file \"") + FileName +
                             QStringLiteral("\" is not an audio or transport file that can be imported"),
                         services::vbOKOnly | services::vbExclamation);
        return false;
    }
    const QString path = info.absoluteFilePath();
    const QString key = QStringLiteral("f") + path;
    if (files.Row(key))
        return true;
    QTreeWidgetItem *row = files.AddRow(key, recordPair(QStringLiteral("Filename"), path));
    files.setSubItem(row, QStringLiteral("FILENAME"), info.fileName());
    files.setSubItem(row, QStringLiteral("CUTID"), CutID);
    files.setSubItem(row, QStringLiteral("TITLE"), Title);
    files.setSubItem(row, QStringLiteral("ARTIST"), Artist);
    files.setSubItem(row, QStringLiteral("DESC"), Description);
    files.setSubItem(row, QStringLiteral("CATEGORY"), Category);
    files.setSubItem(row, QStringLiteral("ENDTYPE"), EndType);
    files.setSubItem(row, QStringLiteral("AUDIOSTART"), timeText(AudioStart));
    files.setSubItem(row, QStringLiteral("AUDIOEND"), timeText(AudioEnd));
    files.setSubItem(row, QStringLiteral("INTROSTART"), timeText(IntroStart));
    files.setSubItem(row, QStringLiteral("INTROEND"), timeText(IntroEnd));
    files.setSubItem(row, QStringLiteral("EXTRO"), timeText(Extro));
    files.setSubItem(row, QStringLiteral("HOOKSTART"), timeText(HookStart));
    files.setSubItem(row, QStringLiteral("HOOKEND"), timeText(HookEnd));
    if (!isTransportFile(path)) {
        const double length = MultimediaNCTAdditions::GetAudioFileDuration(path);
        if (length >= 0)
            files.setSubItem(row, QStringLiteral("LENGTH"), QString::number(length, 'f', 1));
    }
    {
        const QSignalBlocker quiet(lvwFiles);
        importwizard::KeyedList::setTicked(row, true);
    }
    ++lCheckedCount;
    UpdateCaption();
    return true;
}

void frmImportAudio::AddFolderFiles(const QString &Folder)
{
    services::BusyPointer busy;
    bStopRequested = false;
    bAddingFiles = true;
    const auto done = qScopeGuard([this] {
        bAddingFiles = false;
        lblAddingFiles->clear();
        // A stopped scan leaves the wizard able to close again.
        ctlWizard->setCancelEnabled(true);
    });
    QDirIterator entries(Folder, QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
    while (entries.hasNext() && !bStopRequested) {
        const QString path = entries.next();
        lblAddingFiles->setText(QStringLiteral("Adding ") + QDir::toNativeSeparators(path));
        // Cancel is heard between two files.
        QCoreApplication::processEvents();
        if (bStopRequested)
            break;
        if (isTransportFile(path) || isReadableAudio(path)) {
            AddFile(path);
            InterpretFileTitles(files.Row(QStringLiteral("f") + QFileInfo(path).absoluteFilePath()));
        }
    }
}

void frmImportAudio::InterpretFileTitles(QTreeWidgetItem *Item)
{
    const auto interpret = [this](QTreeWidgetItem *row) {
        if (!files.SubItem(row, QStringLiteral("TITLE")).isEmpty())
            return;
        files.setSubItem(row, QStringLiteral("TITLE"),
                         QFileInfo(files.SubItem(row, QStringLiteral("FILENAME"))).completeBaseName());
    };
    ++TitleInterpretations;
    if (Item) {
        interpret(Item);
        return;
    }
    for (int i = 0; i < files.RowCount(); ++i)
        interpret(files.Row(i));
}

void frmImportAudio::UpdateCaption()
{
    QString caption = QStringLiteral("Import Audio");
    if (lCheckedCount > 0)
        caption += QStringLiteral(" - ") + QString::number(lCheckedCount) + QStringLiteral(" items");
    if (lSelectedCount != 0)
        caption += QStringLiteral(" (") + QString::number(lSelectedCount) + QStringLiteral(" selected)");
    setWindowTitle(caption);
}

void frmImportAudio::lvwFiles_ItemClick(QTreeWidgetItem *Item)
{
    if (bAddingFiles)
        return;
    const bool rows = files.RowCount() > 0;
    cmdSearchForMatches->setEnabled(rows);
    cmdSaveList->setEnabled(rows);
    cmdSelect->setEnabled(rows);
    lSelectedCount = int32_t(lvwFiles->selectedItems().size());
    lCheckedCount = 0;
    for (int i = 0; i < files.RowCount(); ++i)
        lCheckedCount += importwizard::KeyedList::Ticked(files.Row(i)) ? 1 : 0;
    cmdRemove->setEnabled(Item != nullptr && lSelectedCount > 0);
    UpdateCaption();
}

void frmImportAudio::HandleDeviceChange(int32_t, int32_t) {}

void frmImportAudio::cmdSearchForMatches_Click(int) {}

void frmImportAudio::mnuSelectAll_Click()
{
    lvwFiles->selectAll();
    lvwFiles_ItemClick(lvwFiles->currentItem());
}

} // namespace desk
