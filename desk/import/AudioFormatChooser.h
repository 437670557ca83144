#pragma once
// The format chooser: a small dialog that sets an audio format's file type,
// sample rate, channels and bit rate (or WMA profile). Type options -2 offer
// every file type, another value only the format's own type; options 32767
// offer every rate, channel count and bit rate. Option 32 fixes the file type
// to the one `typeOptions` names (the encoding of that type only); 48 offers
// a Windows Media format as the encoder's list of encodings.
#include <cstdint>

class QWidget;

namespace audiofile {
class AudioFormat;
}

namespace desk {

inline constexpr int32_t kEveryOption = 32767;
inline constexpr int32_t kGivenTypeOnly = 32;
inline constexpr int32_t kWindowsMediaEncodings = 48;

// True, with `format` set, when the person confirmed a format.
bool ChooseFormat(QWidget *owner, audiofile::AudioFormat &format, int32_t typeOptions, int32_t options);

} // namespace desk
