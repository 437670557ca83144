#pragma once
// One send-to location: an export target for items of one type, with its
// folder, the kind of file written there and the pattern of the file name.
// The [SendTo] rows are shared by every workstation, so the folder is kept in
// a symbolic form ("~/Send-To") that each workstation expands for its own
// user when it sends (ExpandFilepath).
//
// File name: FilenamePrefix + the variable part + FilenameSuffix, then "."
// and the extension when there is one ("zip" for transport files, the audio
// format's extension for audio files, none for other item types). The
// variable part is FilenameFormat with its tags replaced, in this order:
// "<CARTNUMBER>" and "<HDREFERENCE>" (audio items only) by the cart number,
// then "<REFERENCE>" by the item's key, "<ITEMTITLE>" and "<TITLE>" by its
// title. Tags match exactly (upper case); values go in unchanged, characters
// a file name may not hold included: the send window shows the part for
// editing and checks the final path itself.

#include "newscore/items/NewsItemTypes.h"

#include <QString>
#include <cstdint>

namespace newscore {

class iNewsItem;

class cSendTo {
public:
    QString Description() const { return m_description; }
    void setDescription(const QString &text) { m_description = text; }
    enNewsItemType ItemType() const { return m_itemType; }
    void setItemType(enNewsItemType type) { m_itemType = type; }
    enSendToFileType FileType() const { return m_fileType; }
    void setFileType(enSendToFileType type) { m_fileType = type; }
    // The text form of the audio format of exported audio files.
    QString FormatString() const { return m_formatString; }
    void setFormatString(const QString &format) { m_formatString = format; }
    // The destination folder as stored ("~" stands for the sender's home).
    QString Filepath() const { return m_filepath; }
    void setFilepath(const QString &path) { m_filepath = path; }
    QString FilenamePrefix() const { return m_filenamePrefix; }
    void setFilenamePrefix(const QString &text) { m_filenamePrefix = text; }
    QString FilenameFormat() const { return m_filenameFormat; }
    void setFilenameFormat(const QString &text) { m_filenameFormat = text; }
    QString FilenameSuffix() const { return m_filenameSuffix; }
    void setFilenameSuffix(const QString &text) { m_filenameSuffix = text; }

    // "Story", "Audio", "Bulletin", "Advert"; "?" for another type.
    QString ItemTypeDescription() const;
    // "Audio File" or "Transport File" for an audio location; else "?".
    QString FileTypeDescription() const;
    // The whole file name without the folder; "" for no item or an item of
    // another type. Throws newscore::EngineError when FormatString cannot be read.
    QString GetFilename(const iNewsItem *NewsItem) const;
    // The variable part of the name; "" for no item or one of another type.
    QString GetFilenamePart(const iNewsItem *NewsItem) const;

    // The row's key in [SendTo]; 0 until saved. Only the send-to store sets it.
    int32_t Reference() const { return m_reference; }
    void setReference(int32_t reference) { m_reference = reference; }

    // The folder for this workstation's user: a leading "~" becomes the home folder.
    QString ExpandedFilepath() const { return ExpandFilepath(m_filepath); }
    static QString ExpandFilepath(const QString &path);

    // The folder a new location names.
    static constexpr const char *kDefaultFilepath = "~/Send-To";

private:
    QString m_description = QStringLiteral("New Send-To Location");
    enNewsItemType m_itemType = nitAudio;
    enSendToFileType m_fileType = sftAudioTransportFile;
    QString m_formatString;
    QString m_filepath = QString::fromLatin1(kDefaultFilepath);
    QString m_filenamePrefix = QStringLiteral("Audio ");
    QString m_filenameFormat = QStringLiteral("<TITLE>");
    QString m_filenameSuffix = QStringLiteral(" Export");
    int32_t m_reference = 0;
};

} // namespace newscore
