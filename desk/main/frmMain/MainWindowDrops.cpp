#include "MainWindowDrops.h"

#include "audio/MultimediaAPI.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace desk {

std::optional<QStringList> DroppedFiles(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return std::nullopt;
    QStringList files;
    bool anyLocal = false;
    for (const QUrl &url : data->urls()) {
        const QString file = url.isLocalFile() ? url.toLocalFile() : QString();
        anyLocal = anyLocal || !file.isEmpty();
        files << file;
    }
    if (!anyLocal)
        return std::nullopt;
    return files;
}

FileDropCheck CheckDroppedFiles(const QStringList &files)
{
    for (const QString &file : files) {
        const QFileInfo info(file);
        if (file.isEmpty() || !info.exists() || info.isDir())
            return FileDropCheck::Missing;
        if (kDroppableExtensions.contains(info.suffix(), Qt::CaseInsensitive))
            continue;
        if (!MultimediaAPI::IsConvertibleAudioFile(file))
            return FileDropCheck::Refused;
    }
    return FileDropCheck::Accepted;
}

} // namespace desk
