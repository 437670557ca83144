#include "DeviceMixer.h"

#include "PlayoutCodes.h"

#include <algorithm>
#include <cmath>

namespace playout {

namespace {

constexpr int kChunkFrames = 256;
constexpr int64_t kPositionFrames = kEngineRate / kPositionEventsPerSecond;

} // namespace

DeviceMixer::DeviceMixer(int voices)
    : m_voices(size_t(std::max(voices, 0))), m_commands(1024), m_notes(8192),
      m_mix(size_t(kMostPeriodFrames) * kEngineChannels, 0.0f), m_chunk(size_t(kChunkFrames) * kEngineChannels, 0)
{
}

void DeviceMixer::note(MixerNote::Kind kind, int voice, CartStream *stream, int64_t frame, int32_t event)
{
    // A full queue loses the note; the user-interface thread catches up with
    // positions and states on its next round.
    m_notes.push(MixerNote{kind, voice, stream, event, frame});
}

void DeviceMixer::apply(const MixerCommand &command)
{
    if (command.voice < 0 || command.voice >= int(m_voices.size()))
        return;
    Voice &voice = m_voices[size_t(command.voice)];
    switch (command.kind) {
    case MixerCommand::Load:
        if (voice.stream)
            note(MixerNote::Retired, command.voice, voice.stream, voice.stream->played.load());
        voice = Voice{command.stream, false, false, false, voice.gain};
        if (voice.stream)
            voice.nextPosition = voice.stream->played.load() + kPositionFrames;
        break;
    case MixerCommand::Play:
        voice.playing = voice.stream != nullptr;
        break;
    case MixerCommand::Pause:
        voice.playing = false;
        break;
    case MixerCommand::SetGain:
        voice.gain = command.gain;
        break;
    case MixerCommand::Fade:
        if (!voice.stream)
            break;
        voice.fading = true;
        voice.fadeStart = command.fadeStart < 0 ? voice.stream->played.load() : command.fadeStart;
        voice.fadeLength = std::max<int64_t>(1, command.fadeLength);
        break;
    }
}

void DeviceMixer::mixVoice(int index, Voice &voice, int frames)
{
    CartStream &stream = *voice.stream;
    int64_t played = stream.played.load(std::memory_order_relaxed);
    int64_t position = stream.position.load(std::memory_order_relaxed);
    int done = 0;
    while (done < frames) {
        const int want = std::min(kChunkFrames, frames - done);
        const int got = int(stream.ring.read(m_chunk.data(), size_t(want) * kEngineChannels)) / kEngineChannels;
        if (got == 0) {
            if (stream.decoded.load(std::memory_order_acquire) && stream.ring.readAvailable() == 0) {
                voice.finished = true;
                note(MixerNote::End, index, &stream, position);
            } else if (!voice.starved) {
                voice.starved = true;
                stream.underruns.fetch_add(1, std::memory_order_relaxed);
                note(MixerNote::Underrun, index, &stream, position);
            }
            break;
        }
        voice.starved = false;
        float *mix = m_mix.data() + size_t(done) * kEngineChannels;
        for (int i = 0; i < got; ++i) {
            float gain = voice.gain;
            if (voice.fading && played >= voice.fadeStart) {
                const int64_t into = played - voice.fadeStart;
                if (into >= voice.fadeLength) {
                    // The fade has reached silence: the player stops here.
                    voice.finished = true;
                    stream.played.store(played, std::memory_order_relaxed);
                    stream.position.store(position, std::memory_order_relaxed);
                    note(MixerNote::FadeEnded, index, &stream, position);
                    return;
                }
                gain *= 1.0f - float(into) / float(voice.fadeLength);
            }
            mix[i * 2] += float(m_chunk[size_t(i) * 2]) * gain;
            mix[i * 2 + 1] += float(m_chunk[size_t(i) * 2 + 1]) * gain;
            ++played;
            ++position;
            while (voice.nextPoint < stream.points.size() && stream.points[voice.nextPoint].frame < position) {
                note(MixerNote::Point, index, &stream, position, stream.points[voice.nextPoint].event);
                ++voice.nextPoint;
            }
            // The decoder went back at the same frame: the file's position
            // follows it, and the loop's points come round again.
            if (position == stream.loopEnd && stream.loopsAgain(voice.loopBacks)) {
                ++voice.loopBacks;
                position = stream.loopStart;
                note(MixerNote::LoopBack, index, &stream, position);
                voice.nextPoint = 0;
                while (voice.nextPoint < stream.points.size() && stream.points[voice.nextPoint].frame < position)
                    ++voice.nextPoint;
            }
            if (played >= voice.nextPosition) {
                note(MixerNote::Position, index, &stream, position);
                voice.nextPosition += kPositionFrames;
            }
        }
        done += got;
        stream.played.store(played, std::memory_order_relaxed);
        stream.position.store(position, std::memory_order_relaxed);
    }
    stream.played.store(played, std::memory_order_relaxed);
    stream.position.store(position, std::memory_order_relaxed);
}

void DeviceMixer::process(const int16_t *, int16_t *output, int frames)
{
    frames = std::min(frames, kMostPeriodFrames);
    // A bounded number of commands a period, so a flood cannot stall it.
    MixerCommand command;
    for (int i = 0; i < 256 && m_commands.pop(command); ++i)
        apply(command);
    if (!output)
        return;
    std::fill_n(m_mix.begin(), size_t(frames) * kEngineChannels, 0.0f);
    for (size_t v = 0; v < m_voices.size(); ++v) {
        Voice &voice = m_voices[v];
        if (voice.stream && voice.playing && !voice.finished)
            mixVoice(int(v), voice, frames);
    }
    for (size_t i = 0; i < size_t(frames) * kEngineChannels; ++i)
        output[i] = int16_t(std::clamp(std::lrint(m_mix[i]), -32768L, 32767L));
}

} // namespace playout
