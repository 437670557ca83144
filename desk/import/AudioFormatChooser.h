#pragma once
// The format chooser: a small dialog that sets an audio format's file type,
// sample rate, channels and bit rate (or WMA profile). Type options -2 offer
// every file type, another value only the format's own type; options 32767
// offer every rate, channel count and bit rate.
#include <cstdint>

class QWidget;

namespace audiofile {
class AudioFormat;
}

namespace desk {

// True, with `format` set, when the person confirmed a format.
bool ChooseFormat(QWidget *owner, audiofile::AudioFormat &format, int32_t typeOptions, int32_t options);

} // namespace desk
