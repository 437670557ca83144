/*
 * Answers a send-to location's questions from its stored settings: the words shown for its type,
 * the name a given item's file would get, and the real folder behind a symbolic one. GetFilename
 * builds on GetFilenamePart and adds the fixed texts and the extension; neither changes the
 * location or touches a file.
 */
#include "newscore/items/cSendTo.h"

#include "newscore/EngineError.h"
#include "newscore/items/cNewsAudio.h"

#include "audio/MultimediaAPI.h"
#include "audiofile/AudioFormat.h"

#include <QDir>

namespace newscore {

namespace {

// The run time's number for an invalid procedure call or argument.
constexpr int32_t kInvalidArgument = 5;

} // namespace

QString cSendTo::ItemTypeDescription() const
{
    switch (m_itemType) {
    case nitStory: return QStringLiteral("Story");
    case nitAudio: return QStringLiteral("Audio");
    case nitBulletin: return QStringLiteral("Bulletin");
    case nitAdvert: return QStringLiteral("Advert");
    default: return QStringLiteral("?");
    }
}

QString cSendTo::FileTypeDescription() const
{
    if (m_itemType == nitAudio) {
        if (m_fileType == sftAudioFile)
            return QStringLiteral("Audio File");
        if (m_fileType == sftAudioTransportFile)
            return QStringLiteral("Transport File");
    }
    return QStringLiteral("?");
}

QString cSendTo::GetFilenamePart(const iNewsItem *NewsItem) const
{
    if (!NewsItem || NewsItem->ItemType() != m_itemType)
        return {};
    QString part = m_filenameFormat;
    if (NewsItem->ItemType() == nitAudio) {
        const QString cart = static_cast<const cNewsAudio *>(NewsItem)->HDReference();
        part.replace(QStringLiteral("<CARTNUMBER>"), cart, Qt::CaseSensitive);
        part.replace(QStringLiteral("<HDREFERENCE>"), cart, Qt::CaseSensitive);
    }
    const QString title = NewsItem->Title();
    part.replace(QStringLiteral("<REFERENCE>"), QString::number(NewsItem->Reference()), Qt::CaseSensitive);
    part.replace(QStringLiteral("<ITEMTITLE>"), title, Qt::CaseSensitive);
    part.replace(QStringLiteral("<TITLE>"), title, Qt::CaseSensitive);
    return part;
}

QString cSendTo::GetFilename(const iNewsItem *NewsItem) const
{
    if (!NewsItem || NewsItem->ItemType() != m_itemType)
        return {};
    const QString part = GetFilenamePart(NewsItem);
    QString extension;
    if (m_itemType == nitAudio) {
        // Every audio kind but sftAudioFile counts as a transport file here, so the format string
        // is read for audio files alone.
        if (m_fileType != sftAudioFile) {
            extension = QStringLiteral("zip");
        } else {
            audiofile::AudioFormat format;
            // An empty format string skips the parsing, and the extension then comes from a
            // default-constructed AudioFormat; only a non-empty text that cannot be read throws.
            if (!m_formatString.isEmpty() && !format.setFormatString(m_formatString))
                throw EngineError(kInvalidArgument,
                                  QStringLiteral("The audio format \"%1\" could not be read").arg(m_formatString));
            extension = MultimediaAPI::GetAudioFileTypeExtension(format.FileType());
        }
    }
    // With the starting values and the title Interview this gives "Audio Interview Export", to
    // which ".zip" is added.
    QString name = m_filenamePrefix + part + m_filenameSuffix;
    if (!extension.isEmpty())
        name += QLatin1Char('.') + extension;
    return name;
}

QString cSendTo::ExpandFilepath(const QString &path)
{
    if (path == QLatin1String("~"))
        return QDir::homePath();
    // mid(1) drops the tilde but keeps the slash, so "~/Send-To" becomes the home folder plus
    // "/Send-To". A path such as "~other/x" matches neither test and comes back unchanged.
    if (path.startsWith(QLatin1String("~/")))
        return QDir::homePath() + path.mid(1);
    return path;
}

} // namespace newscore
