#pragma once
// Whether an audio file holds the audio its header promises. A file cut short
// in a copy or a download still opens and still states the length of the
// whole: decoding it to the end tells how much is really there. A file
// counts as damaged when it decodes to nothing, or to much less than its
// header states (more than half a second and more than 3 % short).

#include <QString>
#include <cstdint>

namespace audiofile {

struct AudioSoundness {
    // The file opened as audio this layer decodes.
    bool audio = false;
    int32_t sampleRate = 0;
    // The frames the file's header states (a WAV file's data chunk size, an
    // MP3 file's frame count, the container's duration); 0 when it states none.
    int64_t statedFrames = 0;
    // The frames decoding the whole file gives.
    int64_t decodedFrames = 0;

    double statedSeconds() const { return sampleRate > 0 ? double(statedFrames) / sampleRate : 0.0; }
    double decodedSeconds() const { return sampleRate > 0 ? double(decodedFrames) / sampleRate : 0.0; }
    bool damaged() const;
};

// Opens and decodes the whole file (as fast as the decoder goes: a three
// minute MP3 file in a few tenths of a second).
AudioSoundness MeasureAudioFile(const QString &path);

// Why the file named `name` is damaged, in words for the person importing it
// ("'x.mp3' ends after 2.4 s of the 3:00 its header promises: it is
// damaged"); "" when it is not.
QString DamageText(const QString &name, const AudioSoundness &soundness);

} // namespace audiofile
