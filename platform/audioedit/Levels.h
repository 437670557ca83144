#pragma once
// Transforms that set levels sample by sample: gain, fades, normalising and
// noise. Levels in percent are of the audio as it is (100 leaves it) or of
// full scale, as each says.

#include "FloatAudio.h"

namespace audioedit::effects {

// Every sample times percent / 100.
void amplify(FloatAudio &audio, double percent);
// A gain moving in a straight line from `fromPercent` at the first frame to
// `toPercent` at the last.
void fade(FloatAudio &audio, double fromPercent, double toPercent);
// Scales the audio so its loudest sample is `percent` of full scale; with
// `removeDC` each channel's mean is taken away first. Silence stays silent.
void normalise(FloatAudio &audio, double percent, bool removeDC);
// The noise levels: a peak magnitude in 16-bit sample units (as thresholds
// are given), 0 standing for the default of -12 dB of full scale.
constexpr int kWhiteNoise = 1;
// Replaces the audio with noise of `kind` (kWhiteNoise: evenly spread
// between -level and +level). "" or why not.
QString fillNoise(FloatAudio &audio, double level, int kind);

} // namespace audioedit::effects
