#pragma once
// The editor window's way of putting a file in place of another: a new file
// is written under a temporary name beside its target and renamed over the
// target only once it is whole, so a failure leaves the old file as it was;
// and the cart taken out of every player and out of the window while its
// file is replaced, then opened again. The whole-file conversions, the
// exports and the snapshot restore share them.

#include "audiofile/MpegEncoder.h"

#include <QString>
#include <cstdint>

namespace audiofile {
class AudioFormat;
}
namespace audioedit {
class OutputFormat;
}
namespace controls {
class AudioEditor2;
}
namespace desk {
class frmVelourEdit;
}

namespace desk::velourfiles {

// Takes the cart out of every player holding it and out of the window,
// which stays disabled until ReopenCart. The display mode in use before.
int32_t ReleaseCart(frmVelourEdit &window);
// Enables the window again and opens its cart in `mode`.
void ReopenCart(frmVelourEdit &window, int32_t mode);

// A new, empty file in `folder`, or beside `file`, with that extension; ""
// after saying why when none could be made there.
QString TemporaryIn(const QString &folder, const QString &extension);
QString TemporaryBeside(const QString &file, const QString &extension);

// Replaces `target` by `replacement` in one step; False, after saying why
// (what was being done: `action`), when the target could not be replaced
// (it is then as it was).
bool ReplaceInOneStep(const QString &replacement, const QString &target,
                      const QString &action = QStringLiteral("replacing the old Audio File"));

// The text of a failed file call's errno.
QString ErrnoText(int32_t error);

// An MP3 encoder at `format`'s rate, channels and bit rate.
audiofile::MpegEncoder Mp3EncoderOf(const audiofile::AudioFormat &format);
// The editing surface's output for audio kept in `format`: an MP3 in its own
// encoding, anything else in the format of the audio opened. The save kind
// that goes with it.
int32_t SaveKindFor(const audiofile::AudioFormat *format, audioedit::OutputFormat &out);
// The offered Windows Media encoding nearest `format`'s bit rate, rate and
// channels, by its number in the offered list.
int32_t WmaProfileOf(const audiofile::AudioFormat &format);
// IMA ADPCM WAV at that rate and channels: the surface copies the format of
// a WAV it is shown and writes it when no save kind is named. The template
// file made for it, for the caller to delete after the save.
QString UseImaAdpcmTemplate(audioedit::OutputFormat &out, int32_t sampleRate, int16_t channels);

// Why the surface's call failed: its own reason, else the text of `rc`.
QString SurfaceFailure(const controls::AudioEditor2 &surface, int32_t rc);

} // namespace desk::velourfiles
