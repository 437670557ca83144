#pragma once
// Frequency filters.

#include "FloatAudio.h"

namespace audioedit::effects {

// A band-pass from 300 Hz to 2 x centre - 300 Hz (the band is 2 x (centre -
// 300) Hz wide around the centre: 1650 gives the telephone band of 300 to
// 3000 Hz), each edge falling at 24 dB an octave, mixed with the original:
// `mixPercent` 100 is the filtered sound only, 0 the original. "" or why
// not (a centre at or below 300 Hz has no band).
QString bandFilter(FloatAudio &audio, double centreHz, double mixPercent);

} // namespace audioedit::effects
