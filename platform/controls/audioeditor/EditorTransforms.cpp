#include "EditorTransforms.h"

#include "AudioEditor2.h"

#include "audioedit/Dynamics.h"
#include "audioedit/Filters.h"
#include "audioedit/Levels.h"
#include "audioedit/Modulation.h"
#include "audioedit/Stretch.h"

#include <algorithm>

namespace controls {

using audioedit::FloatAudio;
using audioedit::TransformProgress;
namespace effects = audioedit::effects;

namespace {

// A transform that cannot fail and reports no progress.
template <typename Change>
audioedit::Transform simple(Change change)
{
    return [change](FloatAudio &audio, const TransformProgress &) {
        change(audio);
        return QString();
    };
}

} // namespace

void EditorTransforms::setQuality(int32_t quality)
{
    m_quality = std::clamp(quality, 1, 3);
}

int32_t EditorTransforms::unchanged()
{
    emit m_editor.AudioChanged();
    return 0;
}

int32_t EditorTransforms::apply(bool everyChannel, audioedit::Transform transform)
{
    if (const int32_t rc = m_editor.refuse())
        return rc;
    EditorCursor &cursor = m_editor.Cursor();
    const std::vector<bool> channels = everyChannel ? std::vector<bool>() : m_editor.Channels().acting();
    if (!cursor.HasSelection() || cursor.SelectionEnd() <= cursor.SelectionStart()
        || (!channels.empty() && std::none_of(channels.begin(), channels.end(), [](bool on) { return on; })))
        return unchanged();
    return m_editor.result(m_editor.document().process(
        cursor.SelectionStart(), cursor.SelectionEnd(), channels, m_processOption, std::move(transform),
        [&cursor](int64_t at, int64_t length) { cursor.select(at, at + length); }));
}

int32_t EditorTransforms::Erase()
{
    if (const int32_t rc = m_editor.refuse())
        return rc;
    EditorCursor &cursor = m_editor.Cursor();
    if (!cursor.HasSelection())
        return unchanged();
    return m_editor.result(m_editor.document().erase(cursor.SelectionStart(), cursor.SelectionEnd(),
                                                      m_editor.Channels().acting()));
}

int32_t EditorTransforms::InsertSilence(int64_t ms)
{
    if (const int32_t rc = m_editor.refuse())
        return rc;
    int64_t first = 0;
    int64_t last = 0;
    m_editor.editRange(first, last);
    EditorCursor &cursor = m_editor.Cursor();
    return m_editor.result(m_editor.document().insertSilence(
        first, last, cursor.MsToSamples(std::max<int64_t>(0, ms)),
        [&cursor](int64_t at, int64_t length) { cursor.select(at, at + length); }));
}

int32_t EditorTransforms::ChangeSpeed(float percent)
{
    const int quality = m_quality;
    return apply(true, [=](FloatAudio &audio, const TransformProgress &progress) {
        return effects::changeSpeed(audio, percent, quality, progress);
    });
}

int32_t EditorTransforms::ChangeTempo(float percent)
{
    const int quality = m_quality;
    return apply(true, [=](FloatAudio &audio, const TransformProgress &progress) {
        return effects::changeTempo(audio, percent, quality, progress);
    });
}

int32_t EditorTransforms::ChangePitch(float rate)
{
    if (rate == 100.0f) {
        if (const int32_t rc = m_editor.refuse())
            return rc;
        return unchanged();
    }
    const double semitones = 12.0 * (100.0 - double(rate)) / 100.0;
    const int quality = m_quality;
    return apply(false, [=](FloatAudio &audio, const TransformProgress &progress) {
        return effects::changePitch(audio, semitones, quality, progress);
    });
}

int32_t EditorTransforms::FillNoise(float level, int32_t kind)
{
    return apply(false, [=](FloatAudio &audio, const TransformProgress &) {
        return effects::fillNoise(audio, level, kind);
    });
}

int32_t EditorTransforms::DeleteSilence(float level, float attackMs, float releaseMs)
{
    return apply(true, simple([=](FloatAudio &audio) { effects::deleteSilence(audio, level, attackMs, releaseMs); }));
}

int32_t EditorTransforms::Reverse()
{
    return apply(false, simple([](FloatAudio &audio) { effects::reverse(audio); }));
}

int32_t EditorTransforms::Amplify(float percent)
{
    return apply(false, simple([=](FloatAudio &audio) { effects::amplify(audio, percent); }));
}

int32_t EditorTransforms::Fade(float fromPercent, float toPercent)
{
    return apply(false, simple([=](FloatAudio &audio) { effects::fade(audio, fromPercent, toPercent); }));
}

int32_t EditorTransforms::Normalise(float percent, bool removeDCBias)
{
    return apply(false, simple([=](FloatAudio &audio) { effects::normalise(audio, percent, removeDCBias); }));
}

int32_t EditorTransforms::Vibrato(float depthPercent, float frequencyHz, int32_t)
{
    return apply(false, simple([=](FloatAudio &audio) { effects::vibrato(audio, depthPercent, frequencyHz); }));
}

int32_t EditorTransforms::Compress(float level, float percent, float reactionMs)
{
    return apply(false, simple([=](FloatAudio &audio) { effects::compress(audio, level, percent, reactionMs); }));
}

int32_t EditorTransforms::Expand(float level, float percent, float reactionMs)
{
    return apply(false, simple([=](FloatAudio &audio) { effects::expand(audio, level, percent, reactionMs); }));
}

int32_t EditorTransforms::Delay(float timeMs, float mixPercent, float repeatPercent)
{
    return apply(false, simple([=](FloatAudio &audio) { effects::delay(audio, timeMs, mixPercent, repeatPercent); }));
}

int32_t EditorTransforms::Flanger(float delayMs, float mixPercent, float repeatPercent, float sweepDepthPercent,
                                  float sweepRatePercent, int32_t)
{
    return apply(false, simple([=](FloatAudio &audio) {
        effects::flanger(audio, delayMs, mixPercent, repeatPercent, sweepDepthPercent, sweepRatePercent);
    }));
}

int32_t EditorTransforms::Chorus(float delayMs, float mixPercent, float repeatPercent, float sweepDepthPercent,
                                 float sweepRatePercent, int32_t)
{
    return apply(false, simple([=](FloatAudio &audio) {
        effects::chorus(audio, delayMs, mixPercent, repeatPercent, sweepDepthPercent, sweepRatePercent);
    }));
}

int32_t EditorTransforms::BandFilter(float centreHz, float mixPercent)
{
    return apply(false, [=](FloatAudio &audio, const TransformProgress &) {
        return effects::bandFilter(audio, centreHz, mixPercent);
    });
}

} // namespace controls
