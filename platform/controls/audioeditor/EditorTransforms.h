#pragma once
// The audio transforms of an AudioEditor2 and their two settings.
//
// ProcessOption: when True, an operation whose result would pass full scale
// scales it to just below full scale instead of clipping (the fades and
// amplify switch it off, so amplify may clip, saturating). Quality: of time
// and pitch changes, 1 to 3, 3 the best.
//
// Every transform works on the selection, in floating point on the
// document's worker (Progress meanwhile), and replaces it as one undo step,
// leaving the result selected. Those that keep the length act on the
// selected channels only; ChangeSpeed, ChangeTempo and DeleteSilence act on
// every channel. Each answers 0 or an error number (LastError says why) and
// ends with AudioChanged, also when there was no selection to work on and
// nothing changed.
//
// Levels (FillNoise, DeleteSilence, Compress, Expand) are sample magnitudes
// in 16-bit units, 1 to 32768, as VelourCompress::PercentToLevel makes them
// of a percentage of full scale.
//
// Erase silences the selection in the selected channels; InsertSilence puts
// silence of a length in milliseconds at the cursor, replacing the
// selection, and leaves it selected.

#include "audioedit/FloatAudio.h"

#include <cstdint>

namespace controls {

class AudioEditor2;

class EditorTransforms {
public:
    explicit EditorTransforms(AudioEditor2 &editor) : m_editor(editor) {}

    bool ProcessOption() const { return m_processOption; }
    void setProcessOption(bool on) { m_processOption = on; }
    int32_t Quality() const { return m_quality; }
    void setQuality(int32_t quality);

    int32_t Erase();
    int32_t InsertSilence(int64_t ms);

    // Pitch and length change together: the new length is the old times
    // 100 / percent.
    int32_t ChangeSpeed(float percent);
    // The same length, the pitch kept.
    int32_t ChangeTempo(float percent);
    // The pitch moves by 12 x (100 - rate) / 100 semitones (0 an octave up,
    // 200 an octave down, 100 leaves the audio as it is), the length kept.
    int32_t ChangePitch(float rate);
    // Noise over the selection; level 0 is -12 dB of full scale; kind 1 is
    // white noise (the only kind).
    int32_t FillNoise(float level, int32_t kind);
    // Removes the stretches below `level` lasting at least `attackMs`,
    // keeping `releaseMs` of them next to the sound.
    int32_t DeleteSilence(float level, float attackMs, float releaseMs);
    int32_t Reverse();
    int32_t Amplify(float percent);
    // A gain from `fromPercent` to `toPercent` across the selection.
    int32_t Fade(float fromPercent, float toPercent);
    // The loudest sample to `percent` of full scale, the DC offset removed
    // first when asked.
    int32_t Normalise(float percent, bool removeDCBias);
    // Depth 100 swings the pitch a semitone either way, `frequency` times a
    // second. The last value is not used.
    int32_t Vibrato(float depthPercent, float frequencyHz, int32_t reserved = 0);
    // Above `level` the excess in decibels is reduced by `percent` (50 a
    // ratio of 2 to 1), the gain following within `reactionMs`.
    int32_t Compress(float level, float percent, float reactionMs);
    // Below `level` the shortfall grows by the inverse (50 doubles it).
    int32_t Expand(float level, float percent, float reactionMs);
    // A copy `timeMs` later added at `mixPercent`, each further copy at
    // `repeatPercent` of the one before; the length is kept.
    int32_t Delay(float timeMs, float mixPercent, float repeatPercent);
    // A delayed copy (from `delayMs`, swept down by `sweepDepthPercent` of it,
    // `sweepRatePercent` 100 twice a second) added at `mixPercent` and fed
    // back at `repeatPercent`. The chorus sweeps the channels apart. The last
    // value is not used.
    int32_t Flanger(float delayMs, float mixPercent, float repeatPercent, float sweepDepthPercent,
                    float sweepRatePercent, int32_t reserved = 0);
    int32_t Chorus(float delayMs, float mixPercent, float repeatPercent, float sweepDepthPercent,
                   float sweepRatePercent, int32_t reserved = 0);
    // A band-pass of 2 x (centre - 300) Hz around `centreHz` (1650: the
    // telephone band of 300 to 3000 Hz) mixed in at `mixPercent` (100: the
    // filtered sound only).
    int32_t BandFilter(float centreHz, float mixPercent);

private:
    // Runs `transform` over the selection (of every channel, or of the
    // selected ones) through the document.
    int32_t apply(bool everyChannel, audioedit::Transform transform);
    // Ends a call that had nothing to change as every call ends.
    int32_t unchanged();

    AudioEditor2 &m_editor;
    bool m_processOption = false;
    int32_t m_quality = 3;
};

} // namespace controls
