#pragma once
// What a drop on the main window's client area carries, read the way the
// main window acts on it: the local files of the drop (asked first), else
// its plain text; and whether dropped files may become carts.
#include <QString>
#include <QStringList>
#include <optional>

class QMimeData;

namespace desk {

// The drag texts the main window reads besides the news items and carts of
// the engine's controls.
inline const QString kContactDragTag = QStringLiteral("!QLContact");
inline const QString kWebsiteDragTag = QStringLiteral("!QLWebsite");
inline const QString kContactCategoryDragTag = QStringLiteral("!QLContactCategory");

// The dropped files in the drop's order, or nothing when the data names no
// local file (a link dragged from a browser is its text). An address that is
// no local file stays in the list as an empty name, which no file has.
std::optional<QStringList> DroppedFiles(const QMimeData *data);

// The extensions taken as they are, in upper case: audio files and the
// transport file.
inline const QStringList kDroppableExtensions = {QStringLiteral("WAV"), QStringLiteral("MP2"), QStringLiteral("MP3"),
                                                 QStringLiteral("OGG"), QStringLiteral("WMA"), QStringLiteral("ZIP")};

enum class FileDropCheck {
    Accepted, // every file exists and is audio, transport or convertible
    Missing,  // a file does not exist (checked in order, the first failure counts)
    Refused,  // a file is of another type
};
// Checks the files in order; the first that fails decides. An empty list
// is accepted.
FileDropCheck CheckDroppedFiles(const QStringList &files);

} // namespace desk
