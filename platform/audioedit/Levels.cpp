/*
 * Rescales or replaces samples in place, without clipping the result to full scale. Normalising
 * measures the peak and hands the resulting gain to amplify; the other transforms work
 * independently.
 */
#include "Levels.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace audioedit::effects {

void amplify(FloatAudio &audio, double percent)
{
    const float gain = float(percent / 100.0);
    for (auto &channel : audio.channels)
        for (float &v : channel)
            v *= gain;
}

void fade(FloatAudio &audio, double fromPercent, double toPercent)
{
    const int64_t frames = audio.frames();
    const double from = fromPercent / 100.0;
    // Dividing by frames - 1 lands the last frame exactly on the end level: 0 to 100 over 5 frames
    // steps by 0.25. A single frame takes the starting level.
    const double step = frames > 1 ? (toPercent - fromPercent) / 100.0 / double(frames - 1) : 0.0;
    for (auto &channel : audio.channels)
        for (int64_t f = 0; f < frames; ++f)
            channel[size_t(f)] *= float(from + step * double(f));
}

void normalise(FloatAudio &audio, double percent, bool removeDC)
{
    if (removeDC) {
        for (auto &channel : audio.channels) {
            if (channel.empty())
                continue;
            double sum = 0;
            for (float v : channel)
                sum += v;
            const float mean = float(sum / double(channel.size()));
            for (float &v : channel)
                v -= mean;
        }
    }
    // Measured after the means are removed, since that shifts the peak. One gain serves all
    // channels, keeping their balance; a zero peak returns before the division.
    const float loudest = audio.peak();
    if (loudest <= 0)
        return;
    // Full scale is the loudest 16-bit sample, 32767 / 32768.
    amplify(audio, percent * (32767.0 / 32768.0) / double(loudest));
}

QString fillNoise(FloatAudio &audio, double level, int kind)
{
    if (kind != kWhiteNoise)
        return QStringLiteral("There is no noise of kind %1").arg(kind);
    // A level of 16384 gives a peak of 0.5; zero or below takes the default, about 0.251.
    const double peak = level > 0 ? std::min(level, 32768.0) / 32768.0 : std::pow(10.0, -12.0 / 20.0);
    std::mt19937 random{std::random_device{}()};
    std::uniform_real_distribution<float> spread(float(-peak), float(peak));
    for (auto &channel : audio.channels)
        for (float &v : channel)
            v = spread(random);
    return {};
}

} // namespace audioedit::effects
