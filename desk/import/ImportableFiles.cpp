#include "ImportableFiles.h"

#include "audio/MultimediaAPI.h"

#include <QDir>
#include <QFileInfo>

namespace desk::importwizard {

bool IsOpenedAudioExtension(const QString &lowerCaseExtension)
{
    static const QStringList types{QStringLiteral("mp2"), QStringLiteral("mp3"), QStringLiteral("wma"),
                                   QStringLiteral("ogg"), QStringLiteral("wav")};
    return types.contains(lowerCaseExtension);
}

bool IsImportableFile(const QString &path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    return extension == QLatin1String("zip") || IsOpenedAudioExtension(extension) ||
           MultimediaAPI::IsConvertibleAudioFile(path);
}

QString OpenFilesFilter()
{
    // Each pattern is spelled in both letter cases so that the chooser shows
    // "SONG.WAV" as well as "song.wav" whatever its own case rule.
    const auto patterns = [](const QStringList &extensions) {
        QStringList out;
        for (const QString &extension : extensions) {
            out << QStringLiteral("*.") + extension;
            if (extension != QLatin1String("*"))
                out << QStringLiteral("*.") + extension.toUpper();
        }
        return out.join(QLatin1Char(' '));
    };
    const std::pair<const char *, QStringList> filters[] = {
        {"All Audio Files",
         {"ogg", "mp2", "mp3", "wav", "wma", "3g*", "aac", "adts", "m4a", "mp4"}},
        {"Importable Files", {"3g*", "aac", "adts", "m4a", "mp4"}},
        {"AAC Files", {"aac", "adts"}},
        {"Ogg/Vorbis Files", {"ogg"}},
        {"MPEG 2 Files", {"mp2"}},
        {"mp3 Files", {"mp3"}},
        {"mp4 Files", {"m4a", "mp4"}},
        {"Microsoft WAV Files", {"wav"}},
        {"Windows Media Files", {"wma"}},
        {"Transport Files", {"zip"}},
    };
    QStringList out;
    for (const auto &[name, extensions] : filters)
        out << QString::fromLatin1(name) + QStringLiteral(" (") + patterns(extensions) + QLatin1Char(')');
    out << QStringLiteral("All files (*)");
    return out.join(QStringLiteral(";;"));
}

bool LiesUnder(const QString &path, const QString &mountPoint)
{
    if (path.isEmpty() || mountPoint.isEmpty())
        return false;
    const QString root = QDir::cleanPath(mountPoint);
    const QString file = QDir::cleanPath(path);
    if (root == QLatin1String("/"))
        return file.startsWith(QLatin1Char('/'));
    return file == root || file.startsWith(root + QLatin1Char('/'));
}

} // namespace desk::importwizard
