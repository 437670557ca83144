/*
 * Asks the load's questions and turns list entries into file paths. The two Ask functions share
 * one helper that swaps the mouse pointer around the question. CompleteListPath first finds the
 * folder, either from the entry itself or from the one remembered in the load, and then looks for
 * a missing extension in that folder. The path it returns may still name no file, so callers check
 * that themselves.
 */
#include "ImportListLoad.h"

#include "audio/MultimediaAPI.h"
#include "files/FolderBrowser.h"
#include "services/Interaction.h"

#include <QDir>
#include <QFileInfo>

namespace desk::importwizard {

namespace {

// Runs a question with the normal pointer and puts the earlier one back.
template <typename Ask> auto withNormalPointer(Ask ask)
{
    services::Interaction &person = services::interaction();
    const int previous = person.mousePointer();
    person.setMousePointer(services::vbDefault);
    auto answer = ask();
    person.setMousePointer(previous);
    return answer;
}

// The first file of the folder, by name, called `name` followed by "." and
// an extension; "" when there is none.
QString firstNamedLike(const QString &folder, const QString &name)
{
    // The dot is part of the prefix, so "song" finds "song.wav" but not "song2.wav". The
    // comparison respects case, and the name order decides between "song.mp3" and "song.wav": the
    // first is taken.
    const QString start = name + QLatin1Char('.');
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &entry : entries)
        if (entry.size() > start.size() && entry.startsWith(start))
            return entry;
    return {};
}

} // namespace

QString ImportListLoad::listFolder() const
{
    return QFileInfo(listPath).absolutePath();
}

int AskWithNormalPointer(const QString &prompt, int style)
{
    return withNormalPointer([&] { return services::msgBox(prompt, style); });
}

QString AskFolderWithNormalPointer(const QString &title, const QString &startFolder)
{
    return withNormalPointer([&] {
        return qlGeneral::BrowseForFolder(title, startFolder, qlGeneral::bifEditBox | qlGeneral::bifNewDialogStyle);
    });
}

QString ListEntryPath(const ImportListLoad &load, const QString &entry)
{
    // A backslash is a folder separator in lists written on Windows, but
    // also a letter of Linux file names: a file named as written comes first.
    if (entry.contains(QLatin1Char('\\'))) {
        const QString asWritten =
            QDir::isAbsolutePath(entry) ? entry : QDir(load.listFolder()).filePath(entry);
        if (QFileInfo(asWritten).isFile())
            return asWritten;
    }
    QString path = entry;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An empty entry is returned empty; joined to the list's folder it would come back as a path
    // to the folder itself.
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return path;
    return QDir(load.listFolder()).filePath(path);
}

std::optional<QString> CompleteListPath(ImportListLoad &load, const QString &entry, ExtensionSearch search)
{
    QString named = entry;
    named.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString path;
    if (!named.contains(QLatin1Char('/'))) {
        if (load.rememberedFolder.isEmpty()) {
            const QString folder = AskFolderWithNormalPointer(
                QStringLiteral("Where is the file '") + entry + QStringLiteral("' stored?"), load.listFolder());
            // Nothing is remembered on cancel; only a real folder is stored, and it then serves
            // the later entries without a folder unasked.
            if (folder.isEmpty())
                return std::nullopt;
            load.rememberedFolder = folder;
        }
        path = QDir(load.rememberedFolder).filePath(named);
    } else {
        path = ListEntryPath(load, named);
    }

    const QFileInfo info(path);
    // Any dot in the name counts as an extension, so such a path is returned without a search.
    if (info.fileName().contains(QLatin1Char('.')))
        return path;
    const QString found = firstNamedLike(info.path(), info.fileName());
    if (found.isEmpty())
        return path;
    if (search == ExtensionSearch::AnyType)
        return path + QLatin1Char('.') + QFileInfo(found).suffix();
    // A first match that is not audio is not replaced by a later one: the path goes back without
    // an extension.
    if (MultimediaAPI::GetAudioFileType(found) != audiofile::AudioFileType::aftUnknown)
        return QDir(info.path()).filePath(found);
    return path;
}

} // namespace desk::importwizard
