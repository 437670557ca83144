/*
 * Builds the filter lists for the open and save dialogs from two fixed format tables, keeping the
 * formats that the user's setting string names. Entries are appended as text and pattern pairs
 * whose index starts at 1, and the linear WAV entry's index becomes the default. ChooserFilter
 * turns such a list into the single string a file chooser takes, and SaveFormatOf maps a chosen
 * index back to a format by the entry's text. Descriptions are therefore more than labels:
 * changing one can change the format that is written.
 */
#include "VelourEditFileFilters.h"

#include <array>

namespace desk::velourfiles {

namespace {

struct FormatEntry {
    const char *key;
    const char *description;
    const char *pattern;
    const char *allAudioPiece; // the piece of "All Audio Files"; open list only
};

// Table order is the order of the dialog's entries.
constexpr std::array<FormatEntry, 10> kOpenFormats{{
    {"G721", "G721", "*.g721", "*.G721"},
    {"G723", "G723", "*.g723", "*.G723"},
    {"G726", "G726", "*.g726", "*.G726"},
    {"MP2", "MPEG 2", "*.mp2", "*.mp2"},
    {"MP3", "MPEG 3", "*.mp3", "*.mp3"},
    {"OGG", "Ogg Vorbis", "*.ogg", "*.ogg"},
    {"PCM", "RAW PCM", "*.pcm", "*.pcm"},
    {"VOX", "Voxware", "*.vox", "*.vox"},
    {"WMA", "Windows Media", "*.wma", "*.wma"},
    {"WAV", "Windows Linear WAV", "*.WAV", "*.WAV"},
}};

// IMA and WAV share the pattern *.WAV, so only their descriptions tell them apart in SaveFormatOf.
constexpr std::array<FormatEntry, 11> kSaveFormats{{
    {"G721", "G721", "*.g721", nullptr},
    {"G723", "G723", "*.g723", nullptr},
    {"G726", "G726", "*.g726", nullptr},
    {"MP2", "MPEG 2", "*.mp2", nullptr},
    {"MP3", "MPEG 3", "*.mp3", nullptr},
    {"OGG", "Ogg Vorbis", "*.ogg", nullptr},
    {"PCM", "RAW PCM", "*.pcm", nullptr},
    {"VOX", "Voxware", "*.vox", nullptr},
    {"WMA", "Windows Media", "*.wma", nullptr},
    {"IMA", "Windows IMA ADPCM WAV", "*.WAV", nullptr},
    {"WAV", "Windows Linear WAV", "*.WAV", nullptr},
}};

const QString kLinearWav = QStringLiteral("WAV");

} // namespace

int AddFileFilter(QStringList &pairs, const QString &description, const QString &pattern)
{
    // Counts strings, two for each entry. With one pair present n is 2, and the new pair gets
    // index 2.
    const int n = int(pairs.size());
    pairs << description + QStringLiteral(" (") + pattern + QLatin1Char(')') << pattern;
    return n / 2 + 1;
}

bool FormatSwitchedOn(const QString &formats, const QString &key)
{
    // The bars keep a key from matching part of a longer one. The outer bars are needed too:
    // "MP2|MP3" switches on neither format, while "|MP2|MP3|" switches on both.
    return formats.contains(QLatin1Char('|') + key + QLatin1Char('|'), Qt::CaseInsensitive);
}

FileFilters OpenFileFilters(const QString &loadFormats)
{
    FileFilters filters;
    // The first pair is reserved now, so the later indexes already count it; its pattern is filled
    // in after the loop.
    filters.pairs << QStringLiteral("All Audio Files") << QString();
    QString allAudio;
    for (const FormatEntry &format : kOpenFormats) {
        const QString key = QString::fromLatin1(format.key);
        if (!FormatSwitchedOn(loadFormats, key))
            continue;
        const int index =
            AddFileFilter(filters.pairs, QString::fromLatin1(format.description), QString::fromLatin1(format.pattern));
        allAudio += QLatin1Char(';') + QString::fromLatin1(format.allAudioPiece);
        // With "|MP2|MP3|OGG|WAV|" the formats take indexes 2 to 5, so the default becomes 5.
        if (key == kLinearWav)
            filters.defaultIndex = index;
    }
    // Each piece was added with a semicolon before it, and mid(1) drops the first one. With no
    // format switched on the pattern stays empty.
    filters.pairs[1] = allAudio.mid(1);
    AddFileFilter(filters.pairs, QStringLiteral("All Files"), QStringLiteral("*.*"));
    return filters;
}

FileFilters SaveFileFilters(const QString &saveFormats)
{
    FileFilters filters;
    filters.pairs << QStringLiteral("All Files (*.*)") << QStringLiteral("*.*");
    for (const FormatEntry &format : kSaveFormats) {
        const QString key = QString::fromLatin1(format.key);
        if (!FormatSwitchedOn(saveFormats, key))
            continue;
        const int index =
            AddFileFilter(filters.pairs, QString::fromLatin1(format.description), QString::fromLatin1(format.pattern));
        // With "|MP2|MP3|OGG|IMA|WAV|" the linear WAV entry comes sixth, after "All Files", so the
        // default becomes 6.
        if (key == kLinearWav)
            filters.defaultIndex = index;
    }
    return filters;
}

QString ChooserFilter(const FileFilters &filters)
{
    QStringList entries;
    for (int index = 1; index <= filters.count(); ++index) {
        QString text = filters.entry(index);
        const QString pattern = filters.pattern(index);
        const QString suffix = QStringLiteral(" (") + pattern + QLatin1Char(')');
        // Most entry texts already end in their pattern; it is cut off here so that the rebuilt
        // one does not appear twice. "All Audio Files" carries none and stays whole.
        if (text.endsWith(suffix))
            text.chop(suffix.size());
        // The chooser's patterns are blank-separated and match letter case
        // on this system: a pattern in capitals also offers its small form.
        QStringList pieces;
        for (const QString &piece : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            pieces << piece;
            if (piece.toLower() != piece)
                pieces << piece.toLower();
        }
        // "Windows Linear WAV (*.WAV)" comes out as "Windows Linear WAV (*.WAV *.wav)".
        entries << text + QStringLiteral(" (") + pieces.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

SaveFormat SaveFormatOf(const FileFilters &filters, int index)
{
    // Decided by index, because the text "All Files (*.*)" holds none of the words below.
    if (index == 1)
        return SaveFormat::LinearWav;
    const QString text = filters.entry(index);
    // The first word found wins. Each word is long enough to tell similar entries apart: "Windows
    // IMA ADPCM WAV" holds "adpcm wav" but neither "linear wav" nor "windows media".
    const std::pair<const char *, SaveFormat> words[] = {{"linear wav", SaveFormat::LinearWav},
                                                         {"adpcm wav", SaveFormat::ImaAdpcmWav},
                                                         {"raw pcm", SaveFormat::RawPcm},
                                                         {"ogg vorbis", SaveFormat::OggVorbis},
                                                         {"mpeg 3", SaveFormat::Mp3},
                                                         {"mpeg 2", SaveFormat::Mp2},
                                                         {"windows media", SaveFormat::WindowsMedia},
                                                         {"g726", SaveFormat::G726},
                                                         {"g723", SaveFormat::G723},
                                                         {"g721", SaveFormat::G721}};
    for (const auto &[word, format] : words)
        if (text.contains(QString::fromLatin1(word), Qt::CaseInsensitive))
            return format;
    // "Voxware" holds none of the words.
    return SaveFormat::Voxware;
}

} // namespace desk::velourfiles
