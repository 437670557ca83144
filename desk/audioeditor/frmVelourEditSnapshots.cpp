// Snapshots: named copies of the cart's audio file, with the cart's details
// written into them, in a "SnapShots" folder beside the audio file. A
// snapshot of 00123.wav named "Before edit" is SnapShots/00123.Before
// edit.wav. Taking one, listing them in the snapshot button's menu, and
// putting one back in place of the cart's audio.
//
// A restore never gives up the cart's audio before the snapshot stands
// whole in its place and its details are saved with the cart: the snapshot
// is copied beside the cart's file and renamed into place, and any failure
// after that puts the old file back (or removes a new file of another type)
// and opens the cart as it was.
#include "frmVelourEdit.h"

#include "VelourEditFiles.h"

#include "audio/MultimediaNCTAdditions.h"
#include "errors/ErrorReporting.h"
#include "files/FileOperations.h"
#include "trace/Trace.h"
#include "utility/FileSystemUtility.h"
#include "utility/UtilityObjects.h"
#include "widgets/windows/GoodInputBox.h"

#include "audioedit/OutputFormat.h"
#include "audioeditor/AudioEditor2.h"
#include "audiofile/AudioFileType.h"
#include "audiofile/AudioFormat.h"
#include "audiostore/HDItem.h"
#include "audiostore/PeakFile.h"
#include "services/Clock.h"
#include "services/Interaction.h"

#include <QAction>
#include <QMenu>

namespace desk {

using namespace velourfiles;

namespace {

constexpr char kSnapshotFolder[] = "SnapShots";
constexpr char kEntryKey[] = "revertsnapshot";
// The fixed entries before the snapshots: "Create a new Snapshot" and the
// separator.
constexpr int kFixedEntries = 2;

QString snapshotFolder(const QString &audioFile)
{
    return ql::fileSystemUtility().FolderPart(audioFile) + QLatin1Char('/') + QString::fromLatin1(kSnapshotFolder);
}

QAction *entryOf(QMenu *menu, const QString &key)
{
    if (menu)
        for (QAction *entry : menu->actions())
            if (entry->objectName() == key)
                return entry;
    return nullptr;
}

} // namespace

QString frmVelourEdit::SnapshotName(const QString &Typed)
{
    QString name = Typed;
    for (QChar &c : name)
        if (QStringLiteral("\\/*:?|<>\"").contains(c))
            c = QLatin1Char(' ');
    return name.trimmed().isEmpty() ? QString() : name;
}

QString frmVelourEdit::SnapshotPath(const QString &AudioFile, const QString &Name)
{
    const auto &fs = ql::fileSystemUtility();
    return snapshotFolder(AudioFile) + QLatin1Char('/') + fs.FileTitle(AudioFile) + QLatin1Char('.') + Name +
           QLatin1Char('.') + fs.FileExtension(AudioFile);
}

bool frmVelourEdit::CreateSnapshot()
{
    const QString proposal = services::nowLocal().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    QString typed;
    if (ql::GoodInputBox(QStringLiteral("What do you want to call this SnapShot?"),
                         QStringLiteral("Create Audio Snapshot"), proposal, 128, typed, this, QString(), false,
                         ql::kButtonFaceColour, windowIcon())) {
        EndProcessButtonEarly(QStringLiteral("Snapshot name not specified"));
        return false;
    }
    const QString name = SnapshotName(typed);
    if (name.isEmpty()) {
        services::msgBox(QStringLiteral("You must enter a valid name for this SnapShot"), services::vbExclamation);
        EndProcessButtonEarly(QStringLiteral("Invalid Snapshot name"));
        return false;
    }
    auto &item = *mclsAudioInformation;
    auto &fs = ql::fileSystemUtility();
    const QString path = SnapshotPath(item.FileName(), name);
    const QString action = QStringLiteral("creating the SnapShot '") + name + QLatin1Char('\'');
    const QString folder = snapshotFolder(item.FileName());
    if (!fs.FolderExists(folder) && !fs.CreateFolder(folder)) {
        qlGeneral::ReportProblem(
            action, QStringLiteral("The folder '") + folder + QStringLiteral("' could not be made"), false);
        return true;
    }
    if (fs.FileExists(path) &&
        services::msgBox(QStringLiteral("A SnapShot called '") + name +
                             QStringLiteral("' already exists. Do you want to replace it?"),
                         services::vbYesNo | services::vbQuestion | services::vbDefaultButton2) != services::vbYes)
        return true;

    if (mlngEditorMode == emFullEditor) {
        // The audio as edited, unsaved edits included, in the cart's own type.
        audioedit::OutputFormat out;
        const int32_t kind = SaveKindFor(item.AudioFormat().get(), out);
        ctlEditor->SaveFormat(out);
        if (ctlEditor->SaveFile(path, false, kind) != 0) {
            qlGeneral::ReportProblem(action, ctlEditor->LastError(), false);
            return true;
        }
    } else if (const int32_t rc = fs.CopyFileWithProgress(item.FileName(), path, QStringLiteral("Creating Snapshot..."),
                                                          false, true)) {
        qlGeneral::ReportProblem(action, ErrnoText(rc), false);
        return true;
    }
    QString error;
    if (!item.WriteDetailsToFile(path, audiostore::kDetailsDefault, &error)) {
        qlGeneral::ReportProblem(action, error, false);
        return true;
    }
    if (mlngEditorMode != emFullEditor)
        services::msgBox(QStringLiteral("Your SnapShot was successfully saved as '") + name + QLatin1Char('\''),
                         services::vbInformation);
    return true;
}

void frmVelourEdit::ListSnapshots()
{
    QMenu *menu = MainButton(QStringLiteral("createsnapshot"))->menu();
    if (!menu)
        return;
    auto &fs = ql::fileSystemUtility();
    const QString file = mclsAudioInformation ? mclsAudioInformation->FileName() : QString();
    const QString title = fs.FileTitle(file);
    QStringList found;
    if (!file.isEmpty()) {
        QString name;
        int handle =
            fs.FindFirstFile(snapshotFolder(file) + QLatin1Char('/') + title + QStringLiteral(".*.*"), 0, name);
        for (; !name.isEmpty(); name = fs.FindNextFile(handle))
            found << name;
        if (handle != 0)
            qlGeneral::CloseFindHandle(handle);
    }
    for (int i = 0; i < found.size(); ++i) {
        const QString key = QString::fromLatin1(kEntryKey) + QString::number(i);
        QAction *entry = entryOf(menu, key);
        if (!entry && menu->actions().size() < i + kFixedEntries + 1) {
            entry = menu->addAction(QString());
            entry->setObjectName(key);
        }
        if (!entry)
            continue;
        // The name between the title's dot and the extension.
        QString text = found[i].mid(title.size() + 1);
        text.chop(fs.FileExtension(found[i]).size() + 1);
        entry->setText(text);
        entry->setProperty("tag", found[i]);
        entry->setVisible(true);
        entry->setEnabled(true);
    }
    while (menu->actions().size() > found.size() + kFixedEntries) {
        QAction *last = menu->actions().last();
        menu->removeAction(last);
        last->deleteLater();
    }
}

bool frmVelourEdit::RestoreSnapshot(const QString &Key)
{
    QString text, tag;
    if (QAction *entry = entryOf(MainButton(QStringLiteral("createsnapshot"))->menu(), Key)) {
        text = entry->text();
        tag = entry->property("tag").toString();
    }
    auto &fs = ql::fileSystemUtility();
    auto &item = *mclsAudioInformation;
    const QString oldFile = item.FileName();
    const QString snapshot = snapshotFolder(oldFile) + QLatin1Char('/') + tag;
    if (tag.isEmpty() || oldFile.isEmpty() || !fs.FileExists(snapshot))
        return true;
    if (services::msgBox(QStringLiteral("Are you sure you want to replace this Cart's Audio with the SnapShot '") +
                             text +
                             QStringLiteral("'?\n\nWarning: This will completely overwrite the current Audio and "
                                            "CANNOT be undone!"),
                         services::vbYesNo | services::vbQuestion | services::vbDefaultButton2) != services::vbYes) {
        EndProcessButtonEarly(QStringLiteral("User declined to revert snapshot"));
        return false;
    }
    ClearEdits();
    const int32_t mode = ReleaseCart(*this);
    const QString action = QStringLiteral("restoring the SnapShot '") + text + QLatin1Char('\'');
    const QString extension = fs.FileExtension(snapshot);
    // A snapshot of another type makes a new file beside the old one.
    const QString newFile = fs.RemoveExtension(oldFile) + QLatin1Char('.') + extension;

    // The snapshot whole beside the cart's file, and what stood under the
    // new name kept until the restore is saved.
    QString temporary = TemporaryBeside(newFile, extension);
    QString backup;
    bool inPlace = false;
    if (!temporary.isEmpty()) {
        if (const int32_t rc =
                fs.CopyFileWithProgress(snapshot, temporary, QStringLiteral("Restoring SnapShot..."), false, false)) {
            qlGeneral::ReportProblem(action, ErrnoText(rc), false);
        } else if (fs.FileExists(newFile) && (backup = TemporaryBeside(newFile, extension)).isEmpty()) {
            // Said why.
        } else if (const int32_t kept =
                       backup.isEmpty() ? 0
                                        : fs.CopyFileWithProgress(
                                              newFile, backup, QStringLiteral("Restoring SnapShot..."), false, false)) {
            qlGeneral::ReportProblem(action, ErrnoText(kept), false);
        } else {
            inPlace = ReplaceInOneStep(temporary, newFile);
        }
    }
    if (!temporary.isEmpty() && !inPlace)
        fs.DeleteFile(temporary);

    bool saved = false;
    if (inPlace) {
        item.setFileName(newFile);
        bLoadingInfo = true;
        // The file's own type, format and length.
        audiofile::AudioFormat format;
        bool known = false;
        format.ReadFromFile(newFile, known);
        if (known) {
            item.setFileType(format.FileType());
            if (item.AudioFormat())
                item.AudioFormat()->setFormatKey(format.FormatKey());
        }
        item.setLength(float(MultimediaNCTAdditions::GetAudioFileDuration(newFile)));
        // The cart's details as the snapshot carries them; a file that
        // carries none (a type without room for them) keeps the cart's.
        audiostore::HDItem restored;
        if (restored.ReadDetailsFromFile(newFile, audiostore::kDetailsDefault)) {
            if (!restored.Title().isEmpty())
                item.setTitle(restored.Title());
            for (int set = 1; set <= 3; ++set) {
                if (!restored.Artist(set).isEmpty())
                    item.setArtist(restored.Artist(set), set);
                if (!restored.Description(set).isEmpty())
                    item.setDescription(restored.Description(set), set);
                item.setAudioStart(restored.AudioStart(set), set);
                item.setAudioEnd(restored.AudioEnd(set), set);
                item.setIntroStart(restored.IntroStart(set), set);
                item.setIntroMid(restored.IntroMid(set), set);
                item.setIntroEnd(restored.IntroEnd(set), set);
                item.setExtro(restored.Extro(set), set);
                item.setHookStart(restored.HookStart(set), set);
                item.setHookEnd(restored.HookEnd(set), set);
            }
            item.setLoopStart(restored.LoopStart());
            item.setLoopEnd(restored.LoopEnd());
        }
        DisplayTimes(false);
        QString peakFile;
        if (clsPeakFile->Scan(newFile, peakFile, true) != 0)
            services::msgBox(QStringLiteral("The Waveform could not be re-scanned because ") + clsPeakFile->LastError(),
                             services::vbExclamation);
        bLoadingInfo = false;
        saved = SaveCart();
        if (!saved) {
            // The cart keeps its old audio: put back what stood under the
            // name, or remove the new file of another type.
            if (!backup.isEmpty() && ReplaceInOneStep(backup, newFile))
                backup.clear();
            else if (newFile != oldFile)
                fs.DeleteFile(newFile);
        }
    }
    if (!backup.isEmpty())
        fs.DeleteFile(backup);
    ReopenCart(*this, mode);
    bLoadingInfo = false;
    if (saved)
        services::msgBox(QStringLiteral("Your SnapShot was successfully restored"), services::vbInformation);
    return true;
}

} // namespace desk
