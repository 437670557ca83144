#pragma once
// What the readers of import list files share: the row request each entry
// becomes, the state of one load (the folder the person named, the answers
// given once a load), the questions asked with the normal pointer, and the
// steps that turn a list entry into the path of an existing file.
#include <QString>
#include <functional>
#include <optional>

namespace desk::importwizard {

// One row for the file list, as the wizard's AddFile takes it. Times in
// seconds; -1 means not given.
struct ImportRowRequest {
    QString FileName;
    QString CutID;
    QString Title;
    QString Artist;
    QString Description;
    double AudioStart = -1;
    double AudioEnd = -1;
    double IntroStart = -1;
    double IntroEnd = -1;
    double Extro = -1;
    QString EndType;
    double HookStart = -1;
    double HookEnd = -1;
    QString Category;
};

// How a reader ended: Completed goes on to the load's common end; Ended means
// the person cancelled a question or the list could not be opened at all.
enum class ListRead { Completed, Ended };

// One load command, from the chosen list to its end.
struct ImportListLoad {
    // The list file being read.
    QString listPath;
    // The folder for the list's later choosers (the last import folder).
    QString lastImportFolder;
    // Adds one row; the readers call it only for files that exist.
    std::function<void(const ImportRowRequest &)> add;
    // True once the person asked the load to stop; read after every row.
    std::function<bool()> stopRequested;

    // --- State kept for the rest of the load ----------------------------------
    // The folder named for entries that carry none.
    QString rememberedFolder;
    // The answer to cropping titles at "/": not asked yet, no or yes.
    std::optional<bool> cropTitles;
    // Where scheduler items are: not settled yet, each item's own location
    // (an empty folder here) or one chosen folder.
    std::optional<QString> schedulerFolder;

    bool stopped() const { return stopRequested && stopRequested(); }
    // The folder of the list file.
    QString listFolder() const;
};

// A message box asked with the normal pointer, which is put back afterwards.
int AskWithNormalPointer(const QString &prompt, int style);
// The folder chooser (an edit box, the new style) asked the same way; "" when
// cancelled.
QString AskFolderWithNormalPointer(const QString &title, const QString &startFolder);

// A list entry as a path: "\" separators read as "/" (unless a file is
// named by the entry as written: "\" is a letter of Linux names), and a
// relative path taken from the folder of the list file.
QString ListEntryPath(const ImportListLoad &load, const QString &entry);

// How a missing extension is looked for.
enum class ExtensionSearch {
    AudioOnly, // the first file named like the entry, taken only when its type is audio
    AnyType,   // the first file named like the entry, whatever its type
};

// The shared steps for an entry of a separated-value list or a spreadsheet:
// an entry without a folder asks once a load where such files are (nullopt
// when the person cancels: the load ends), then a name without an extension
// takes the extension of the first file beside it named like it.
std::optional<QString> CompleteListPath(ImportListLoad &load, const QString &entry, ExtensionSearch search);

} // namespace desk::importwizard
