// The file page's adding commands: chosen files, a folder tree with its
// progress and stop, removing rows, the selection menu button, the folder
// remembered between showings and the volumes plugged in while the wizard
// is shown.
#include "frmImportAudio.h"

#include "ImportableFiles.h"

#include "run/ProgramObjects.h"

#include "config/RegistryUtility.h"
#include "directory/DirectoryUser.h"
#include "files/FolderBrowser.h"
#include "files/FolderTree.h"
#include "services/Interaction.h"
#include "wizard/uWizard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>

namespace desk {

namespace {

const QString kFolderKey = QStringLiteral("Software\\Quenlow\\Orvella v3");
// The same name serves as the registry value and as the key in the user's preferences.
const QString kFolderName = QStringLiteral("ImportAudioWizardPath");

} // namespace

// The registry value is read first and then handed to the logged-on user's preferences as the
// default, so a folder kept there wins and the registry fills in when there is none or nobody is
// logged on.
QString frmImportAudio::GetLastImportFolder() const
{
    QString folder = config::RegistryUtility().ReadString(config::RegistryRoot::CurrentUser, kFolderKey, kFolderName);
    if (programObjects().Directory)
        if (const auto user = loggedOnUser())
            folder = user->Preferences().GetValue(kFolderName, folder).toString();
    // A remembered folder that no longer exists, such as one on an unplugged volume, comes back as
    // empty.
    if (!folder.isEmpty() && !QFileInfo(folder).isDir())
        return QString();
    return folder;
}

// Written to both places, so that GetLastImportFolder still finds the folder when no user is
// logged on.
void frmImportAudio::SetLastImportFolder(const QString &Folder)
{
    config::RegistryUtility().WriteString(config::RegistryRoot::CurrentUser, kFolderKey, kFolderName, Folder);
    if (programObjects().Directory)
        if (const auto user = loggedOnUser())
            user->Preferences().SetValue(kFolderName, Folder);
}

// One path with an asterisk drops the whole choice, before the folder is remembered or a row
// added.
void frmImportAudio::cmdFilesAddFiles_Click()
{
    const QStringList chosen = services::interaction().chooseOpenFiles(
        QStringLiteral("Select the files to import..."), GetLastImportFolder(), importwizard::OpenFilesFilter(), true);
    if (chosen.isEmpty())
        return;
    // A pattern typed into the name box is not a file.
    for (const QString &path : chosen)
        if (path.contains(QLatin1Char('*')))
            return;
    services::BusyPointer busy;
    bAddingFiles = true;
    SetLastImportFolder(QFileInfo(chosen.first()).absolutePath());
    for (const QString &path : chosen)
        AddFile(path);
    // The flag is down again before lvwFiles_ItemClick runs, as it is in AddFolderFiles.
    bAddingFiles = false;
    lvwFiles_ItemClick(lvwFiles->currentItem());
}

void frmImportAudio::cmdFilesAddFolder_Click()
{
    const QString folder = qlGeneral::BrowseForFolder(QStringLiteral("Select the directory to import files from.."),
                                                      GetLastImportFolder(), 80);
    if (folder.isEmpty())
        return;
    // Remembered before the scan starts, so a scan that is stopped still leaves the folder for
    // next time.
    SetLastImportFolder(folder);
    AddFolderFiles(folder);
}

void frmImportAudio::cmdFileRemove_Click()
{
    if (!lvwFiles->currentItem())
        return;
    // Deleting an item takes it out of the tree and moves the later rows up, so the walk goes from
    // the last row to the first.
    for (int i = files.RowCount() - 1; i >= 0; --i)
        if (QTreeWidgetItem *row = files.Row(i); row && row->isSelected())
            delete row;
    // The current row may be among those deleted, so no row is passed on.
    lvwFiles_ItemClick(nullptr);
}

void frmImportAudio::cmdFilesSelect_Click()
{
    // The menu opens at the button's top right corner.
    mnuSelect->popup(cmdSelect->mapToGlobal(QPoint(cmdSelect->width(), 0)));
}

// Works in two passes: the first marks and counts the importable files so that progress has a
// total, the second adds them. Rows added before a stop stay in the list.
void frmImportAudio::AddFolderFiles(const QString &Folder)
{
    QProgressBar *progress = progScanForMatch[0];
    progress->setValue(0);
    progress->show();
    progress->setFocus();
    services::BusyPointer busy;
    // Events are handled during the scan, so the ways off the page and the buttons that would
    // change the list are shut; Cancel stays open for stopping.
    ctlWizard->setBackEnabled(false);
    ctlWizard->setNextEnabled(false);
    ctlWizard->setCancelEnabled(true);
    for (QPushButton *button : {cmdRemove, cmdAddFiles, cmdAddFolder})
        button->setEnabled(false);
    // Cleared before the scan, or a stop left over from an earlier run would end this one after
    // its first path.
    bStopRequested = false;
    bAddingFiles = true;
    // Puts the page back on every way out. It is declared after the busy pointer, so it runs while
    // that pointer is still shown.
    const auto restore = qScopeGuard([this, progress] {
        progress->hide();
        progress->setValue(0);
        lblAddingFiles->clear();
        ctlWizard->setBackEnabled(true);
        ctlWizard->setNextEnabled(true);
        ctlWizard->setCancelEnabled(true);
        bAddingFiles = false;
        cmdAddFiles->setEnabled(true);
        cmdAddFolder->setEnabled(true);
        lvwFiles_ItemClick(lvwFiles->currentItem());
    });

    // The tree is read once; a folder reached again through a link is not
    // searched twice.
    const QStringList paths = qlGeneral::GetFolderTree(Folder, QStringLiteral("*.*"), false);
    // Runs parallel to paths by index, so each file is tested only once.
    QList<bool> importable;
    importable.reserve(paths.size());
    int64_t total = 0;
    for (const QString &path : paths) {
        importable << importwizard::IsImportableFile(path);
        total += importable.back() ? 1 : 0;
    }
    int64_t added = 0;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (importable[i]) {
            ++added;
            // With 40 importable files the tenth shows 25 percent. The total cannot be 0 here,
            // since at least ten files have been counted.
            if (added % 10 == 0) {
                progress->setValue(std::clamp(int(std::lround(double(added) / double(total) * 100.0)), 0, 100));
                QCoreApplication::processEvents();
            }
            lblAddingFiles->setText(QStringLiteral("Adding ") + QDir::toNativeSeparators(paths[i]));
            AddFile(paths[i]);
        }
        if (bStopRequested)
            break;
    }
}

// An arrival brings up the file page and scans each new volume; a removal drops the rows whose
// files lie on it. Nothing happens while the wizard is not active.
void frmImportAudio::HandleDeviceChange(int32_t EventCode, const QStringList &MountPoints)
{
    if (!bActive)
        return;
    QStringList points = MountPoints;
    std::sort(points.begin(), points.end());
    if (EventCode == kDeviceArrival) {
        for (const QString &point : points) {
            optImportFiles->setChecked(true);
            // The page is shown only when it is not already the current one.
            if (controls::WizardPage *page = ctlWizard->GetPage(2); page && ctlWizard->CurrentPage() != page)
                ctlWizard->ShowPage(page);
            AddFolderFiles(point);
        }
        return;
    }
    // Both removal events are handled the same way; rows dropped at the first are simply not found
    // at the second.
    if (EventCode != kDeviceRemovePending && EventCode != kDeviceRemoveComplete)
        return;
    for (const QString &point : points) {
        // Backwards again, because deleting a row renumbers those after it.
        for (int i = files.RowCount() - 1; i >= 0; --i) {
            QTreeWidgetItem *row = files.Row(i);
            // The row's key is "f" and its full path.
            if (row && importwizard::LiesUnder(importwizard::KeyedList::RowKey(row).mid(1), point))
                delete row;
        }
    }
    lvwFiles_ItemClick(nullptr);
}

} // namespace desk
