#pragma once
// The audio callback of one output device: it mixes the players on that
// device. It reads each player's ring, applies its gain and fade, mixes with
// saturation, advances each stream's sample clock and reports what happened
// (a timing point crossed, a position, the end, an underrun, a fade ended,
// a stream let go) into a queue the user-interface thread drains. Commands
// arrive through a queue too: nothing here takes a lock, waits, allocates,
// frees or touches a file.

#include "AudioDevice.h"
#include "CartStream.h"
#include "SpscRing.h"

#include <vector>

namespace playout {

struct MixerCommand {
    enum Kind : int32_t { Load, Play, Pause, SetGain, Fade };
    Kind kind = Load;
    int voice = 0;
    CartStream *stream = nullptr; // Load: the new stream, null to unload
    float gain = 1.0f;            // SetGain
    int64_t fadeStart = -1;       // Fade: frame from the stream's start, -1 now
    int64_t fadeLength = 0;       // Fade: frames
};

struct MixerNote {
    enum Kind : int32_t { Retired, Point, Position, End, FadeEnded, Underrun, LoopBack };
    Kind kind = Retired;
    int voice = 0;
    CartStream *stream = nullptr;
    int32_t event = 0;  // Point: the timing point's event
    int64_t frame = 0;  // where in the stream it happened (frames from its start)
};

class DeviceMixer final : public AudioCallback {
public:
    explicit DeviceMixer(int voices);

    // From the user-interface thread only (one producer, one consumer).
    bool post(const MixerCommand &command) { return m_commands.push(command); }
    bool take(MixerNote &note) { return m_notes.pop(note); }
    int voiceCount() const { return int(m_voices.size()); }

    void process(const int16_t *input, int16_t *output, int frames) override;

private:
    struct Voice {
        CartStream *stream = nullptr;
        bool playing = false;
        bool finished = false; // ended or faded out: nothing more is read
        bool starved = false;  // in an underrun
        float gain = 1.0f;
        bool fading = false;
        int64_t fadeStart = 0;
        int64_t fadeLength = 0;
        size_t nextPoint = 0;
        int64_t nextPosition = 0;
        int loopBacks = 0;
    };

    void apply(const MixerCommand &command);
    void note(MixerNote::Kind kind, int voice, CartStream *stream, int64_t frame, int32_t event = 0);
    void mixVoice(int index, Voice &voice, int frames);

    std::vector<Voice> m_voices;
    SpscRing<MixerCommand> m_commands;
    SpscRing<MixerNote> m_notes;
    std::vector<float> m_mix;
    std::vector<int16_t> m_chunk;
};

} // namespace playout
