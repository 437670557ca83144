#pragma once
// Transforms that follow the level of the audio: the compressor, the
// expander and silence removal. A level is a sample magnitude in 16-bit
// units (1 to 32768), as a percentage threshold becomes through
// VelourCompress::PercentToLevel. Every channel is measured together, so a
// stereo image stays where it is.

#include "FloatAudio.h"

namespace audioedit::effects {

// Above `level` the excess is reduced by `percent` in decibels (50 halves
// it, a ratio of 2 to 1; 100 holds the audio at the level). The gain
// follows the level within `reactionMs`.
void compress(FloatAudio &audio, double level, double percent, double reactionMs);
// Below `level` the shortfall grows by the inverse (50 doubles it; 100
// silences the audio there).
void expand(FloatAudio &audio, double level, double percent, double reactionMs);
// Removes every stretch whose samples all stay below `level` for at least
// `attackMs`, keeping `releaseMs` of it next to the sound on either side
// (quiet at the very start or end of the audio goes whole).
void deleteSilence(FloatAudio &audio, double level, double attackMs, double releaseMs);

} // namespace audioedit::effects
