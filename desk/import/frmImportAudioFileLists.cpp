// The file page's list commands: loading the rows of a list file (text,
// separated values, a spreadsheet or a music scheduler's export) and saving
// the listed files as a text list.
#include "frmImportAudio.h"

#include "ImportListCsv.h"
#include "ImportListScheduler.h"
#include "ImportListSpreadsheet.h"
#include "ImportListText.h"

#include "run/ProgramObjects.h"

#include "directory/DirectoryUser.h"
#include "errors/ErrorReporting.h"
#include "services/Interaction.h"
#include "wizard/uWizard.h"

#include <QFileInfo>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>
#include <array>

namespace desk {

namespace {

using namespace importwizard;

const QString kFilterIndexName = QStringLiteral("ImportAudioWizardFilterIndex");
constexpr int32_t kPathFileAccessError = 75;

// The open dialog's filters in their numbered order (1 to 6) and the
// extension each stands for.
struct ListFilter {
    const char *text;
    const char *extension;
};
constexpr std::array<ListFilter, 6> kListFilters = {{
    {"Files List (*.txt)", "txt"},
    {"Comma Separated Value Files (*.csv)", "csv"},
    {"Tab Separated Value Files (*.tsv)", "tsv"},
    {"Excel Files (*.xls)", "xls"},
    {"RCS XML Song/Link Export Files (*.xml)", "xml"},
    {"All files (*)", ""},
}};

// The filters with the remembered one (numbered from 1) offered first, so
// the dialog opens on it.
QString listFilters(int preferred)
{
    QStringList filters;
    for (int i = 0; i < int(kListFilters.size()); ++i)
        filters << QString::fromLatin1(kListFilters[std::size_t(i)].text);
    if (preferred >= 1 && preferred <= filters.size())
        filters.move(preferred - 1, 0);
    return filters.join(QStringLiteral(";;"));
}

// The number of the filter a chosen file answers to; "All files" for any
// other extension.
int filterOf(const QString &path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    for (int i = 0; i < int(kListFilters.size()) - 1; ++i)
        if (extension == QLatin1String(kListFilters[std::size_t(i)].extension))
            return i + 1;
    return int(kListFilters.size());
}

std::shared_ptr<directory::DirectoryUser> preferenceUser()
{
    return programObjects().Directory ? loggedOnUser() : nullptr;
}

} // namespace

void frmImportAudio::cmdFilesLoadList_Click()
{
    if (files.RowCount() > 0) {
        const int answer = services::msgBox(
            QStringLiteral(
                "Do you want to clear all the existing item from the list before loading the pre-saved list?"),
            services::vbYesNoCancel | services::vbQuestion);
        if (answer == services::vbCancel)
            return;
        if (answer == services::vbYes) {
            lvwFiles->clear();
            lvwFiles_ItemClick(nullptr);
        }
    }

    const auto user = preferenceUser();
    const int remembered = user ? user->Preferences().GetValue(kFilterIndexName, 0).toInt() : 0;
    const QStringList chosen = services::interaction().chooseOpenFiles(
        QStringLiteral("Select the pre-saved list of files..."), GetLastImportFolder(), listFilters(remembered), false);
    if (chosen.isEmpty())
        return;
    const QString path = chosen.first();
    // A pattern typed into the name box is not a list; an empty file holds none.
    if (path.isEmpty() || path.contains(QLatin1Char('*')) || QFileInfo(path).size() == 0)
        return;
    if (user)
        user->Preferences().SetValue(kFilterIndexName, filterOf(path), 0);
    SetLastImportFolder(QFileInfo(path).absolutePath());

    services::BusyPointer busy;
    bStopRequested = false;
    bAddingFiles = true;
    // Rows are added with the window's events handled: no second load starts meanwhile.
    cmdLoadList->setEnabled(false);
    // Every end of the load, a cancelled question too, gives the list and
    // the wizard's Cancel back.
    const auto end = qScopeGuard([this] {
        cmdLoadList->setEnabled(true);
        bAddingFiles = false;
        bStopRequested = false;
        ctlWizard->setCancelEnabled(true);
        lvwFiles_ItemClick(lvwFiles->currentItem());
    });

    ImportListLoad load;
    load.listPath = QFileInfo(path).absoluteFilePath();
    load.lastImportFolder = GetLastImportFolder();
    load.add = [this](const ImportRowRequest &row) {
        AddFile(row.FileName, row.CutID, row.Title, row.Artist, row.Description, row.AudioStart, row.AudioEnd,
                row.IntroStart, row.IntroEnd, row.Extro, row.EndType, row.HookStart, row.HookEnd, row.Category);
    };
    load.stopRequested = [this] { return bStopRequested; };

    const QString extension = QFileInfo(path).suffix().toUpper();
    if (extension == QLatin1String("TXT"))
        ReadTextList(load);
    else if (extension == QLatin1String("CSV") || extension == QLatin1String("TSV"))
        ReadSeparatedValueList(load);
    else if (extension == QLatin1String("XLS"))
        ReadSpreadsheetList(load);
    else if (extension == QLatin1String("XML"))
        ReadSchedulerList(load);
}

void frmImportAudio::cmdFilesSaveList_Click()
{
    if (files.RowCount() == 0) {
        services::msgBox(QStringLiteral("You must add at least one file before you can save the list"),
                         services::vbOKOnly | services::vbExclamation);
        return;
    }
    bool selectedOnly = false;
    if (lSelectedCount > 0) {
        const int answer = services::msgBox(QStringLiteral("Do you want to save only the selected files?"),
                                            services::vbYesNoCancel | services::vbQuestion);
        if (answer == services::vbCancel)
            return;
        selectedOnly = answer == services::vbYes;
    }
    QString path =
        services::interaction().chooseSaveFile(QStringLiteral("Save the list of files to..."), GetLastImportFolder(),
                                               QStringLiteral("Files List (*.txt);;All files (*)"));
    if (path.isEmpty() || path.contains(QLatin1Char('*')))
        return;
    // A name typed without an extension is a text list.
    if (!QFileInfo(path).fileName().contains(QLatin1Char('.')))
        path += QStringLiteral(".txt");

    QStringList paths;
    for (int i = 0; i < files.RowCount(); ++i)
        if (QTreeWidgetItem *row = files.Row(i); !selectedOnly || row->isSelected())
            paths << importwizard::KeyedList::RowKey(row).mid(1);
    // A name no list can keep is said, and nothing is written.
    if (const QString refused = importwizard::TextListRefusal(paths); !refused.isEmpty()) {
        services::msgBox(refused, services::vbOKOnly | services::vbExclamation);
        return;
    }
    QString reason;
    bool written = false;
    {
        services::BusyPointer busy;
        written = WriteTextList(path, paths, reason);
    }
    // The old list stays in place when the new one could not be written.
    if (!written)
        qlGeneral::ErrorMessage(QStringLiteral("saving the list of files to '") + path + QLatin1Char('\''),
                                kPathFileAccessError, false);
}

} // namespace desk
