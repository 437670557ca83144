/*
 * Builds echo and pitch effects from reads at earlier, possibly fractional, positions. Delay,
 * flanger and chorus share runLine, which keeps a feedback line per channel; flanger and chorus
 * reach it through sweep, differing only in channel phase. Vibrato has no feedback and reads from
 * an untouched copy instead.
 */
#include "Modulation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace audioedit::effects {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

double feedbackOf(double repeatPercent)
{
    // Holding feedback below 1 makes repeats die away; at 1 or more they would never fade.
    return std::clamp(repeatPercent / 100.0, 0.0, 0.95);
}

// The line at a fractional frame, silence before its start.
double at(const std::vector<float> &line, double position)
{
    if (position < 0)
        return 0;
    const size_t i = size_t(position);
    const double t = position - double(i);
    const double a = line[i];
    const double b = i + 1 < line.size() ? line[i + 1] : 0.0;
    return a + (b - a) * t;
}

// The echo line of one channel: line[n] = x[n] + feedback x delayed[n],
// delayed[n] being the line `delayFrames(n)` (at least one frame) earlier;
// the channel becomes x + mix x delayed.
template <typename Delay> void runLine(std::vector<float> &channel, double mix, double feedback, Delay delayFrames)
{
    std::vector<float> line(channel.size());
    for (size_t n = 0; n < channel.size(); ++n) {
        // A delay of at least one frame keeps reads on entries already written: at n = 10 the
        // latest position is 9.
        const double d = std::max(1.0, delayFrames(n));
        const double delayed = at(line, double(n) - d);
        // The line must take the input before the next statement overwrites it with the mix.
        line[n] = float(channel[n] + feedback * delayed);
        channel[n] = float(channel[n] + mix * delayed);
    }
}

void sweep(FloatAudio &audio, double delayMs, double mixPercent, double repeatPercent, double sweepDepthPercent,
           double sweepRatePercent, double channelPhase)
{
    const double base = std::max(0.0, delayMs) * audio.rate / 1000.0;
    const double depth = std::clamp(sweepDepthPercent, 0.0, 100.0) / 100.0;
    const double hz = std::max(0.0, sweepRatePercent) / 100.0 * 2.0;
    const double step = kTwoPi * hz / audio.rate;
    for (size_t c = 0; c < audio.channels.size(); ++c) {
        const double phase = channelPhase * double(c);
        // The cosine moves the delay from base down to base x (1 - depth) and back: 441 frames at
        // half depth range from 441 to 220.5. With zero phase it starts at the full delay.
        runLine(audio.channels[c], mixPercent / 100.0, feedbackOf(repeatPercent),
                [=](size_t n) { return base * (1.0 - depth * 0.5 * (1.0 - std::cos(step * double(n) + phase))); });
    }
}

} // namespace

void delay(FloatAudio &audio, double timeMs, double mixPercent, double repeatPercent)
{
    const double frames = std::round(std::max(0.0, timeMs) * audio.rate / 1000.0);
    for (auto &channel : audio.channels)
        runLine(channel, mixPercent / 100.0, feedbackOf(repeatPercent), [frames](size_t) { return frames; });
}

void vibrato(FloatAudio &audio, double depthPercent, double frequencyHz)
{
    if (frequencyHz <= 0 || depthPercent <= 0)
        return;
    // A delay moving as A (1 - cos wt) changes the pitch by at most A w: a
    // semitone (a ratio of 2^(1/12) - 1) at full depth.
    const double semitone = std::pow(2.0, 1.0 / 12.0) - 1.0;
    const double w = kTwoPi * frequencyHz / audio.rate;
    // At 44100 Hz, 5 Hz and full depth, w is about 0.000712 and the amplitude about 83.5 frames,
    // so the delay swings between 0 and 167.
    const double amplitude = std::clamp(depthPercent, 0.0, 100.0) / 100.0 * semitone / w;
    for (auto &channel : audio.channels) {
        // Later frames read earlier originals, which the loop has by then overwritten in the
        // channel.
        const std::vector<float> dry = channel;
        for (size_t n = 0; n < channel.size(); ++n) {
            const double d = amplitude * (1.0 - std::cos(w * double(n)));
            channel[n] = float(at(dry, std::max(0.0, double(n) - d)));
        }
    }
}

void flanger(FloatAudio &audio, double delayMs, double mixPercent, double repeatPercent, double sweepDepthPercent,
             double sweepRatePercent)
{
    sweep(audio, delayMs, mixPercent, repeatPercent, sweepDepthPercent, sweepRatePercent, 0.0);
}

void chorus(FloatAudio &audio, double delayMs, double mixPercent, double repeatPercent, double sweepDepthPercent,
            double sweepRatePercent)
{
    sweep(audio, delayMs, mixPercent, repeatPercent, sweepDepthPercent, sweepRatePercent, std::numbers::pi / 2);
}

} // namespace audioedit::effects
