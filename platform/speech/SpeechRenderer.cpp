/*
 * Hands out renderers through a replaceable maker kept behind a lock, and turns the rate scale
 * into words a minute.
 */
#include "SpeechRenderer.h"

#include "EspeakRenderer.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace speech {

namespace {

std::mutex &makerLock()
{
    static std::mutex lock;
    return lock;
}

SpeechRendererMaker &currentMaker()
{
    static SpeechRendererMaker maker;
    return maker;
}

} // namespace

std::unique_ptr<SpeechRenderer> CreateSpeechRenderer()
{
    // Copied under the lock but called after its release, so a maker may itself call
    // SetSpeechRendererMaker without a deadlock.
    SpeechRendererMaker maker;
    {
        std::lock_guard<std::mutex> guard(makerLock());
        maker = currentMaker();
    }
    if (maker)
        return maker();
    return std::make_unique<EspeakRenderer>();
}

SpeechRendererMaker SetSpeechRendererMaker(SpeechRendererMaker maker)
{
    std::lock_guard<std::mutex> guard(makerLock());
    SpeechRendererMaker old = std::move(currentMaker());
    currentMaker() = std::move(maker);
    return old;
}

int32_t WordsPerMinute(int32_t rate)
{
    // Rate 3 gives 232.9, so 233; rate 10 gives 454, cut to 450.
    const double words = 175.0 * std::pow(1.1, double(std::clamp(rate, -10, 10)));
    return std::clamp(int32_t(std::lround(words)), 80, 450);
}

} // namespace speech
