#include "audiostore/StoreLayout.h"

#include "audiofile/AudioFileType.h"

#include <QDir>
#include <QFileInfo>

namespace audiostore {

namespace {
const int32_t kAudioTypes[] = {audiofile::aftWAV, audiofile::aftMP3, audiofile::aftOGG, audiofile::aftWMA,
                               audiofile::aftMP2};
}

QString StoreLayout::audioFile(const QString &cart, int32_t fileType) const
{
    const QString extension = audiofile::typeExtension(fileType);
    if (extension.isEmpty() || cart.isEmpty())
        return QString();
    return m_folder + QLatin1Char('/') + cart + QLatin1Char('.') + extension.toLower();
}

QStringList StoreLayout::audioFiles(const QString &cart) const
{
    QStringList files;
    for (const int32_t type : kAudioTypes)
        files << audioFile(cart, type);
    return files;
}

QString StoreLayout::listFile(const QString &audioFile)
{
    const QFileInfo info(audioFile);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".LST");
}

QString StoreLayout::peakFile(const QString &audioFile)
{
    const QFileInfo info(audioFile);
    return info.path() + QStringLiteral("/Peakfiles/") + info.completeBaseName() + QStringLiteral(".ppk");
}

QString StoreLayout::pictureFile(const QString &cart, int32_t number, bool sized, const QString &extension) const
{
    return m_folder + QStringLiteral("/Pictures/") + cart + QLatin1Char('-') + QString::number(number) +
           (sized ? QStringLiteral("s") : QString()) + QLatin1Char('.') + extension;
}

QStringList StoreLayout::pictureFiles(const QString &cart) const
{
    QStringList files;
    const QDir pictures(m_folder + QStringLiteral("/Pictures"));
    const QString prefix = cart + QLatin1Char('-');
    for (const QFileInfo &info : pictures.entryInfoList({prefix + QLatin1Char('*')}, QDir::Files)) {
        // "<cart>-<n>" or "<cart>-<n>s": only digits (and the s) may follow.
        QString rest = info.completeBaseName().mid(prefix.size());
        if (rest.endsWith(QLatin1Char('s')))
            rest.chop(1);
        bool number = !rest.isEmpty();
        for (const QChar c : rest)
            number = number && c.isDigit();
        if (number)
            files << info.filePath();
    }
    return files;
}

QString StoreLayout::relative(const QString &path) const
{
    if (path.isEmpty())
        return path;
    const QString relativePath = QDir(m_folder).relativeFilePath(path);
    return relativePath.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(relativePath) ? path : relativePath;
}

QString StoreLayout::absolute(const QString &stored) const
{
    if (stored.isEmpty() || QDir::isAbsolutePath(stored))
        return stored;
    return QDir(m_folder).filePath(stored);
}

} // namespace audiostore
