#pragma once
// Plays and records a document through the players engine's sound devices
// (the null device where there is none). The device's callback only moves
// frames through lock-free rings: a feeder thread reads the document ahead
// of it, and the user-interface thread takes recorded frames into the work
// file on every poll. Positions follow the stream's clock: the frames the
// device has taken or given.
//
// Levels are 90 plus a block's peak in dB of full scale, held within 0 to 90
// (a full-scale tone 90, one at -45 dB 45); StartOnLevel's level is on the
// same scale.
//
// poll() runs on a timer while playing or recording (and may be called
// directly): it raises PositionChanged, Levels and, at the end of playing,
// PlayStopped.
//
// A recording holds its limits whatever the input device does: an input
// that delivers well above real time (no sound card behind it) or a work
// file's disk that is nearly full ends it at the next poll, keeping what was
// recorded as a stop does, and RecordingStopped tells why.

#include "AudioDocument.h"

#include "playout/AudioDevice.h"
#include "playout/RecordingLimits.h"
#include "playout/SpscRing.h"

#include "audiofile/SampleFormatConverter.h"

#include <QObject>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

namespace audioedit {

class WorkWriter;

class AudioTransport : public QObject {
    Q_OBJECT
public:
    enum State { Stopped = 0, Playing = 1, Recording = 2, Paused = 5 };

    explicit AudioTransport(AudioDocument &document, QObject *parent = nullptr);
    ~AudioTransport() override;

    // audiofile::WaveDevices numbers, 0 the default device.
    void setPlaybackDevice(int number) { m_playbackNumber = number; }
    int playbackDevice() const { return m_playbackNumber; }
    void setRecordingDevice(int number) { m_recordingNumber = number; }
    int recordingDevice() const { return m_recordingNumber; }
    void setStartOnLevel(bool on) { m_startOnLevel = on; }
    bool startOnLevel() const { return m_startOnLevel; }
    void setStartLevel(int level) { m_startLevel = std::clamp(level, 0, 90); }
    int startLevel() const { return m_startLevel; }

    State state() const { return m_state; }
    int64_t position() const;

    // Plays [from, end); with `loop` the stretch [loopFirst, end) repeats
    // from `from` on until stopped. False when the device cannot start.
    bool play(int64_t from, int64_t end, bool loop, int64_t loopFirst = 0);
    void pause();
    bool resume();
    // Ends playing or recording; a recording becomes one edit of the
    // document (replacing [at, replaceEnd) given to record()).
    void stop();
    // Records from the input device at `at`; false when it cannot start or
    // no input device was found (the stand-in would record silence).
    bool record(int64_t at, int64_t replaceEnd);
    // Whether the last record() was refused because no input device was
    // found.
    bool inputMissing() const { return m_inputMissing; }
    // The free space of the work files' disk (tests give a nearly full one).
    void setFreeSpaceProbe(playout::FreeSpaceProbe probe) { m_freeSpace = std::move(probe); }

    // The devices in use (tests step the null device).
    playout::AudioDevice *outputDevice() const { return m_output.get(); }
    playout::AudioDevice *inputDevice() const { return m_input.get(); }

    void poll();

signals:
    void PositionChanged(qint64 position);
    void Levels(int left, int right);
    void PlayStopped();
    // A recording ended by itself at a limit, with the reason to tell.
    void RecordingStopped(const QString &reason);

private:
    class Output;
    class Input;
    void feed();
    void stopPlayback();
    void takeRecorded();
    void raiseLevels();
    // The reason the recording must end now, else "".
    QString recordingLimit();

    AudioDocument &m_document;
    int m_playbackNumber = 0;
    int m_recordingNumber = 0;
    bool m_startOnLevel = false;
    int m_startLevel = 45;
    State m_state = Stopped;
    QTimer m_timer;
    std::unique_ptr<playout::AudioDevice> m_output;
    std::unique_ptr<playout::AudioDevice> m_input;
    std::unique_ptr<Output> m_outputCallback;
    std::unique_ptr<Input> m_inputCallback;

    // Playing.
    PieceList m_content;
    int64_t m_from = 0;
    int64_t m_end = 0;
    int64_t m_loopFirst = 0;
    bool m_loop = false;
    int64_t m_pausedAt = 0;
    std::thread m_feeder;
    std::atomic<bool> m_feeding{false};
    std::atomic<bool> m_fedAll{false};
    std::unique_ptr<audiofile::SampleFormatConverter> m_toEngine;
    std::unique_ptr<playout::SpscRing<int16_t>> m_playRing;
    // The feeding thread's own: converted frames not yet in the ring, and
    // the next frame to read.
    std::vector<int16_t> m_pending;
    size_t m_pendingUsed = 0;
    int64_t m_feedAt = 0;

    // Recording.
    int64_t m_recordAt = 0;
    int64_t m_replaceEnd = 0;
    std::unique_ptr<playout::SpscRing<int16_t>> m_recordRing;
    std::unique_ptr<audiofile::SampleFormatConverter> m_fromEngine;
    std::unique_ptr<WorkWriter> m_recordWriter;
    bool m_inputMissing = false;
    playout::PaceCheck m_pace;
    playout::InputCheck m_inputCheck;
    playout::FreeSpaceProbe m_freeSpace;
    playout::SpaceCheck m_space;
    // Every frame the input device delivered, kept or not.
    std::atomic<int64_t> m_inputFrames{0};

    // Shared with the callback.
    std::atomic<int64_t> m_engineFrames{0};
    std::atomic<int> m_peakLeft{0};
    std::atomic<int> m_peakRight{0};
    std::atomic<bool> m_soundHeard{false};
};

} // namespace audioedit
