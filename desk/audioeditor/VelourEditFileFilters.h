#pragma once
// The filter lists of the audio editor's open and save dialogs, built from
// the formats a user's settings switch on, and the format a chosen save entry
// writes.
//
// A list holds pairs, entry text then pattern; filter indexes count pairs
// from 1. A format is on when the user's value holds its key between two
// bars ("|MP3|"), in any letter case.

#include <QString>
#include <QStringList>

namespace desk::velourfiles {

inline const QString kDefaultLoadFormats = QStringLiteral("|MP2|MP3|OGG|WAV|");
inline const QString kDefaultSaveFormats = QStringLiteral("|MP2|MP3|OGG|IMA|WAV|");

struct FileFilters {
    QStringList pairs;
    // The index of "Windows Linear WAV", or 1 when that entry is not offered.
    int defaultIndex = 1;

    int count() const { return int(pairs.size() / 2); }
    // Entry `index` (from 1); empty when there is none.
    QString entry(int index) const { return index >= 1 ? pairs.value(2 * index - 2) : QString(); }
    QString pattern(int index) const { return index >= 1 ? pairs.value(2 * index - 1) : QString(); }
};

// Adds description + " (" + pattern + ")" and the pattern; answers the new
// pair's filter index.
int AddFileFilter(QStringList &pairs, const QString &description, const QString &pattern);

bool FormatSwitchedOn(const QString &formats, const QString &key);

// "All Audio Files" with every offered pattern, each offered format, "All Files".
FileFilters OpenFileFilters(const QString &loadFormats);
// "All Files (*.*)", then each offered format.
FileFilters SaveFileFilters(const QString &saveFormats);

// The list in the form the file choosers take: "MPEG 3 (*.mp3);;All Files (*.*)".
QString ChooserFilter(const FileFilters &filters);

// What a save entry writes.
enum class SaveFormat { LinearWav, ImaAdpcmWav, RawPcm, OggVorbis, Mp3, Mp2, WindowsMedia, G726, G723, G721, Voxware };
// Entry 1 ("All Files (*.*)") writes a linear WAV; the others by the words
// their text holds.
SaveFormat SaveFormatOf(const FileFilters &filters, int index);

} // namespace desk::velourfiles
