/*
 * Decodes at most the first minute of a file into memory, at the engine's rate and channels, and
 * lets an output device pull it from there. Play does all the file work before it opens a device,
 * so the callback only copies from memory. The device works with a bare pointer to the sound, so
 * Stop ends the device first and leaves the sound object in place behind it.
 */
#include "OneShotPlayer.h"

#include "NullAudioDevice.h"

#include "audiofile/AudioFile.h"
#include "audiofile/SampleFormatConverter.h"

#include <algorithm>

namespace playout {

namespace {

constexpr int64_t kLongestSeconds = 60;

} // namespace

void OneShotPlayer::Sound::process(const int16_t *, int16_t *output, int frames)
{
    if (!output)
        return;
    const size_t wanted = size_t(frames) * kEngineChannels;
    const size_t from = next.load(std::memory_order_relaxed);
    // Past the end count is 0 and the whole period is silence. With 1000 samples, next at 960 and
    // 128 wanted, 40 are copied and 88 zeroed, and playing ends with that call.
    const size_t count = from < samples.size() ? std::min(wanted, samples.size() - from) : 0;
    std::copy_n(samples.data() + from, count, output);
    std::fill(output + count, output + wanted, int16_t(0));
    next.store(from + count, std::memory_order_relaxed);
    if (from + count >= samples.size())
        playing.store(false);
}

OneShotPlayer::~OneShotPlayer()
{
    Stop();
}

void OneShotPlayer::Stop()
{
    if (m_device)
        m_device->stop();
    m_device.reset();
    if (m_sound)
        m_sound->playing = false;
}

bool OneShotPlayer::Play(const QString &path)
{
    Stop();
    m_lastError.clear();
    audiofile::AudioFile file;
    if (file.Open(path) != 0) {
        m_lastError = file.LastError();
        return false;
    }
    const int rate = file.SampleRate();
    const int channels = file.Channels();
    if (rate <= 0 || channels <= 0) {
        m_lastError = QStringLiteral("The file holds no audio");
        return false;
    }
    audiofile::SampleFormatConverter converter;
    const bool convert = rate != kEngineRate || channels != kEngineChannels;
    if (convert) {
        converter.SetInput(rate, int16_t(channels));
        converter.SetOutput(kEngineRate, kEngineChannels);
        if (converter.Open() != 0) {
            m_lastError = converter.LastError();
            return false;
        }
    }
    auto sound = std::make_unique<Sound>();
    const int64_t most = kLongestSeconds * rate;
    for (int64_t read = 0; read < most;) {
        // Counted in frames at the file's own rate: at 44100 the limit is 2646000, which full
        // reads reach in 40 blocks of 65536 and one of 24560.
        std::vector<int16_t> block = file.ReadSamples(std::min<int64_t>(65536, most - read));
        if (block.empty())
            break;
        read += int64_t(block.size()) / channels;
        if (convert)
            block = converter.Convert(block);
        sound->samples.insert(sound->samples.end(), block.begin(), block.end());
    }
    // The converter may still hold the last frames; without the flush the end of the sound would
    // be cut.
    if (convert) {
        const std::vector<int16_t> rest = converter.Flush();
        sound->samples.insert(sound->samples.end(), rest.begin(), rest.end());
    }
    file.Close();
    if (sound->samples.empty()) {
        m_lastError = QStringLiteral("The file holds no audio");
        return false;
    }
    // Set before the device starts: a very short sound may end on the device's thread at once, and
    // setting the flag later would mark it as playing again.
    sound->playing = true;
    m_device = AudioDevice::open(QString(), AudioDevice::Output, Tracer{});
    m_nullDevice = m_device->isNull();
    // The null device always keeps to the clock here, even where the
    // engine's tests step theirs.
    if (m_nullDevice)
        m_device = std::make_unique<NullAudioDevice>(QString(), AudioDevice::Output, NullAudioDevice::Paced);
    if (!m_device->start(sound.get())) {
        // A card that will not start: the sound takes its time on the null
        // device instead, as where there is no card.
        m_device = std::make_unique<NullAudioDevice>(QString(), AudioDevice::Output, NullAudioDevice::Paced);
        m_nullDevice = true;
        m_device->start(sound.get());
    }
    m_sound = std::move(sound);
    return true;
}

} // namespace playout
