#pragma once
// Transforms built on a delay line: the echo, the vibrato, the flanger and
// the chorus. The audio keeps its length (echoes past its end are cut). A
// mix in percent is the level at which the delayed sound is added to the
// original; a repeat level in percent is how much of each echo is fed back
// into the next (held below 95). Results may pass full scale: the document
// either saturates or scales them.

#include "FloatAudio.h"

namespace audioedit::effects {

// A copy `timeMs` later at `mixPercent`, each further copy `repeatPercent`
// of the one before.
void delay(FloatAudio &audio, double timeMs, double mixPercent, double repeatPercent);
// The pitch wavers `frequencyHz` times a second; `depthPercent` 100 moves it
// a semitone either way.
void vibrato(FloatAudio &audio, double depthPercent, double frequencyHz);
// A delayed copy whose delay sweeps between `delayMs` and (100 -
// `sweepDepthPercent`) percent of it; `sweepRatePercent` 100 sweeps twice a
// second. The flanger's copy is fed back; the chorus sweeps each channel a
// quarter turn apart and feeds back the same way.
void flanger(FloatAudio &audio, double delayMs, double mixPercent, double repeatPercent, double sweepDepthPercent,
             double sweepRatePercent);
void chorus(FloatAudio &audio, double delayMs, double mixPercent, double repeatPercent, double sweepDepthPercent,
            double sweepRatePercent);

} // namespace audioedit::effects
