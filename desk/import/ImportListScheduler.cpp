/*
 * Reads a music scheduler's XML export and adds a row for each item whose file is found. The
 * document is loaded whole, its root is checked, and one kind of item is chosen for the entire
 * list. Each item's details and timing points are gathered first, then its folder is worked out.
 * The load's schedulerFolder carries that choice from item to item: no value means the question is
 * still open, an empty text means each item's own location, and other text is the chosen folder.
 */
#include "ImportListScheduler.h"

#include "errors/ErrorReporting.h"
#include "lists/XmlRoutines.h"
#include "newscore/controls/storylist/StoryRowFormatter.h"
#include "services/Interaction.h"
#include "vb/VbMath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <pugixml.hpp>
#include <string_view>

namespace desk::importwizard {

namespace {

constexpr int32_t kPathFileAccessError = 75;

QString attribute(const pugi::xml_node &node, const char *name)
{
    return ql::GetNodeAttribute(node, QString::fromLatin1(name));
}

double number(const pugi::xml_node &node, const char *name)
{
    return ql::vbVal(attribute(node, name));
}

// The first child of either name, in that order of preference.
pugi::xml_node childOf(const pugi::xml_node &node, const char *name, const char *otherName)
{
    // A missing child is a null node, which tests as false, so the other name is tried; if that is
    // missing too, the caller gets a null node.
    const pugi::xml_node first = node.child(name);
    return first ? first : node.child(otherName);
}

// The item's first artist, in proper case.
QString artistOf(const pugi::xml_node &item)
{
    // Artists are matched by their sequenceNumber and not by their place in the document, so an
    // item without a number "1" has no artist in its row.
    for (const pugi::xml_node &artist : item.children("s:Artist"))
        if (attribute(artist, "sequenceNumber") == QLatin1String("1"))
            return newscore::StoryRowFormatter::ProperCase(attribute(artist, "name"));
    return {};
}

// A point counted from the audio start; -1 when not above 0.
double fromAudioStart(double value, double audioStart)
{
    // A start of -1 means no trim was given and must not be added. A point at 3 with a start of
    // 1.5 becomes 4.5.
    if (audioStart > 0)
        value += audioStart;
    return value > 0 ? value : -1;
}

// Asks, on the first item with a file, where the items' files are; false when
// the person cancelled.
bool settleLocation(ImportListLoad &load, const QString &fileName, const QString &location)
{
    // Without a location there is nothing to offer, so the yes-or-no question is skipped and the
    // folder is asked for directly.
    if (location.isEmpty()) {
        const QString folder = AskFolderWithNormalPointer(
            QStringLiteral("Where is the file '") + fileName + QStringLiteral("' stored?"), QString());
        if (folder.isEmpty())
            return false;
        load.schedulerFolder = folder;
        return true;
    }
    const int answer =
        AskWithNormalPointer(QStringLiteral("Do you want to use the audio file locations in the XML File (e.g. '") +
                                 location + QStringLiteral("')?"),
                             services::vbYesNoCancel | services::vbQuestion);
    if (answer == services::vbCancel)
        return false;
    if (answer == services::vbYes) {
        // An empty text still fills the optional, which is what marks the question as settled;
        // resetting it instead would ask again at the next item.
        load.schedulerFolder = QString();
        return true;
    }
    const QString folder = AskFolderWithNormalPointer(
        QStringLiteral("Where are the files (e.g. '") + fileName + QStringLiteral("') stored?"), load.lastImportFolder);
    if (folder.isEmpty())
        return false;
    load.schedulerFolder = folder;
    return true;
}

} // namespace

ListRead ReadSchedulerList(ImportListLoad &load)
{
    pugi::xml_document document;
    // pugixml takes a narrow path here, so the name is first put into the encoding the file system
    // uses.
    const pugi::xml_parse_result parsed = document.load_file(QFile::encodeName(load.listPath).constData());
    // These states mean the file could not be read at all, and they end the load; a file that was
    // read but is malformed goes on to the format message below.
    if (parsed.status == pugi::status_file_not_found || parsed.status == pugi::status_io_error ||
        parsed.status == pugi::status_out_of_memory) {
        qlGeneral::ErrorMessage(QStringLiteral("opening the XML file to read the contents"), kPathFileAccessError,
                                false);
        return ListRead::Ended;
    }
    // A document that does not parse counts as an empty one.
    const pugi::xml_node root = parsed ? document.document_element() : pugi::xml_node();
    if (!root || std::string_view(root.name()) != "Selector") {
        AskWithNormalPointer(QStringLiteral("This XML Format is not supported"),
                             services::vbOKOnly | services::vbExclamation);
        return ListRead::Completed;
    }

    const char *kind = "s:Song";
    // The first kind found under the root decides for the whole list: with both songs and spots
    // present, the spots are not read. With none present the kind stays "s:Song" and the loop
    // below adds nothing.
    for (const char *candidate : {"s:Song", "l:Link", "t:Spot"})
        if (root.child(candidate)) {
            kind = candidate;
            break;
        }
    for (const pugi::xml_node &item : root.children(kind)) {
        const pugi::xml_node media = childOf(item, "m:Media", "pe:Media");
        const QString fileName = attribute(media, "fileName");
        if (!media || fileName.isEmpty())
            continue;
        ImportRowRequest row;
        row.Title = newscore::StoryRowFormatter::ProperCase(attribute(item, "title"));
        row.Artist = artistOf(item);
        row.Category = attribute(item, "category");
        row.CutID = attribute(item, "ID");
        row.EndType = attribute(item, "ending").trimmed();
        const double trimStart = number(media, "trimStart");
        const double trimEnd = number(media, "trimEnd");
        // Both trim points are taken as they stand, while the points below are shifted by the
        // start. With trimStart 2, trimEnd 180 and runTime 170 the row gets 2, 180 and 172.
        row.AudioStart = trimStart > 0 ? trimStart : -1;
        row.AudioEnd = trimEnd > 0 ? trimEnd : -1;
        row.IntroStart = fromAudioStart(number(media, "intro1"), row.AudioStart);
        row.IntroEnd = fromAudioStart(number(media, "intro3"), row.AudioStart);
        row.HookStart = fromAudioStart(number(media, "hookStart"), row.AudioStart);
        row.HookEnd = fromAudioStart(number(media, "hookEnd"), row.AudioStart);
        row.Extro = fromAudioStart(number(media, "runTime"), row.AudioStart);
        const QString location = attribute(childOf(media, "m:Location", "pe:Location"), "path");

        // Comes before the check that the file exists, so the question may name a file that is not
        // there. Once it is settled, the first test keeps it from being asked again.
        if (!load.schedulerFolder && !settleLocation(load, fileName, location))
            return ListRead::Ended;
        const QString folder = load.schedulerFolder->isEmpty() ? location : *load.schedulerFolder;
        QString named = fileName;
        named.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // With no folder from either source the file name itself is resolved against the list's
        // folder. Otherwise the folder is resolved first: for a list in /data, the location
        // "Music\A" and the file "x.wav" give /data/Music/A/x.wav.
        const QString path =
            folder.isEmpty() ? ListEntryPath(load, named) : QDir(ListEntryPath(load, folder)).filePath(named);
        if (!QFileInfo(path).isFile())
            continue;
        row.FileName = path;
        load.add(row);
        if (load.stopped())
            break;
    }
    return ListRead::Completed;
}

} // namespace desk::importwizard
