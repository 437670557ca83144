#include "Dynamics.h"

#include <algorithm>
#include <cmath>

namespace audioedit::effects {

namespace {

constexpr double kFloorDb = -200.0;

double toDb(double magnitude)
{
    return magnitude > 0 ? std::max(kFloorDb, 20.0 * std::log10(magnitude)) : kFloorDb;
}

double levelOf(double level)
{
    return std::clamp(level, 1.0, 32768.0) / 32768.0;
}

// A one-pole smoothing coefficient for a time constant in frames.
double coefficient(double ms, int rate)
{
    const double frames = std::max(1.0, ms * rate / 1000.0);
    return std::exp(-1.0 / frames);
}

// The largest magnitude of a frame over every channel.
double frameMagnitude(const FloatAudio &audio, size_t f)
{
    double m = 0;
    for (const auto &channel : audio.channels)
        m = std::max(m, double(std::fabs(channel[f])));
    return m;
}

// Runs a gain law (decibels of change for an envelope in decibels) over the
// audio: the envelope takes a rising peak at once and falls within the
// reaction time; the gain moves towards the law's within the same time.
template <typename Law> void applyGain(FloatAudio &audio, double reactionMs, Law law)
{
    const double smooth = coefficient(reactionMs, audio.rate);
    double envelope = 0;
    double gainDb = 0;
    bool first = true;
    for (size_t f = 0; f < size_t(audio.frames()); ++f) {
        const double m = frameMagnitude(audio, f);
        envelope = m > envelope ? m : smooth * envelope + (1 - smooth) * m;
        const double target = law(toDb(envelope));
        gainDb = first ? target : smooth * gainDb + (1 - smooth) * target;
        first = false;
        const float gain = float(std::pow(10.0, gainDb / 20.0));
        for (auto &channel : audio.channels)
            channel[f] *= gain;
    }
}

} // namespace

void compress(FloatAudio &audio, double level, double percent, double reactionMs)
{
    const double thresholdDb = toDb(levelOf(level));
    const double keep = 1.0 - std::clamp(percent, 0.0, 100.0) / 100.0;
    applyGain(audio, reactionMs, [=](double envelopeDb) {
        return envelopeDb > thresholdDb ? (envelopeDb - thresholdDb) * (keep - 1.0) : 0.0;
    });
}

void expand(FloatAudio &audio, double level, double percent, double reactionMs)
{
    const double thresholdDb = toDb(levelOf(level));
    const double keep = 1.0 - std::clamp(percent, 0.0, 100.0) / 100.0;
    // 100 percent is a gate: the shortfall grows without bound.
    const double ratio = keep > 0.001 ? 1.0 / keep : 1000.0;
    applyGain(audio, reactionMs, [=](double envelopeDb) {
        return envelopeDb < thresholdDb ? std::max(kFloorDb, (thresholdDb - envelopeDb) * (1.0 - ratio)) : 0.0;
    });
}

void deleteSilence(FloatAudio &audio, double level, double attackMs, double releaseMs)
{
    const double threshold = levelOf(level);
    const int64_t frames = audio.frames();
    const int64_t attack = std::max<int64_t>(0, std::llround(attackMs * audio.rate / 1000.0));
    const int64_t release = std::max<int64_t>(0, std::llround(releaseMs * audio.rate / 1000.0));
    // The stretches to keep, in order.
    std::vector<std::pair<int64_t, int64_t>> keep;
    int64_t kept = 0; // the first frame not yet decided
    for (int64_t f = 0; f < frames;) {
        if (frameMagnitude(audio, size_t(f)) >= threshold) {
            ++f;
            continue;
        }
        int64_t end = f;
        while (end < frames && frameMagnitude(audio, size_t(end)) < threshold)
            ++end;
        const int64_t before = f > 0 ? release : 0;
        const int64_t after = end < frames ? release : 0;
        if (end - f >= attack && end - f > before + after) {
            keep.emplace_back(kept, f + before);
            kept = end - after;
        }
        f = end;
    }
    if (keep.empty())
        return;
    keep.emplace_back(kept, frames);
    for (auto &channel : audio.channels) {
        std::vector<float> out;
        for (const auto &[from, to] : keep)
            out.insert(out.end(), channel.begin() + from, channel.begin() + to);
        channel = std::move(out);
    }
}

} // namespace audioedit::effects
