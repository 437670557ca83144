#pragma once
// Transforms that change time or pitch, and the reversal. Quality 1 to 3 (3
// the best, and the slowest) picks the resampler's filter length and the
// time stretcher's engine. Each answers "" or why not, and stops when its
// progress call says so.

#include "FloatAudio.h"

namespace audioedit::effects {

// Plays the audio at `percent` of its speed: pitch and length change
// together, the new length being the old times 100 / percent.
QString changeSpeed(FloatAudio &audio, double percent, int quality, const TransformProgress &progress);
// The same length rule with the pitch kept.
QString changeTempo(FloatAudio &audio, double percent, int quality, const TransformProgress &progress);
// Moves the pitch by `semitones` keeping the length.
QString changePitch(FloatAudio &audio, double semitones, int quality, const TransformProgress &progress);
// Back to front.
void reverse(FloatAudio &audio);

} // namespace audioedit::effects
