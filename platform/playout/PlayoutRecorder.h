#pragma once
// The recorder of the players engine: it records its input device into an
// item's file in the format asked for. The input callback only copies into
// a ring; a writer thread writes the file as it goes (WAV) or encodes it
// through the audio file layer (other formats). The user-interface thread
// follows it every time the collection processes its notifications: the
// trigger firing, levels and progress every 100 ms of input, the stop
// request at the maximum length or when the disk is nearly full.
//
// The limits hold whatever the device does: past the maximum length the
// input callback takes nothing more, and a disk found nearly full takes
// nothing more at once. A device that keeps its own pace is checked against
// the clock: one that delivers well above real time (no sound card behind
// it, such as ALSA's null device) is held at once and the stop request
// carries the reason as its first text, for the person to read; so is one
// that delivers nothing at all for three seconds (a dead input), or only
// digital silence for the time the station set.

#include "AudioDevice.h"
#include "PlayoutCodes.h"
#include "RealTimeGuard.h"
#include "RecorderInput.h"
#include "RecordingLimits.h"

#include "audiostore/Players.h"

#include <QDateTime>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace audiofile {
class AudioFile;
class SampleFormatConverter;
} // namespace audiofile

namespace playout {

class PlayoutPlayers;

class PlayoutRecorder final : public audiostore::Recorder {
public:
    using BeingEditedMarker = std::function<bool(const QString &cart, bool editing)>;
    PlayoutRecorder(PlayoutPlayers &owner, std::unique_ptr<AudioDevice> input, BeingEditedMarker marker = {});
    ~PlayoutRecorder() override;

    // kRecorderAtRest, kRecorderArmed, kRecorderRecording, kRecorderPaused.
    int32_t State() const override { return m_state; }
    // Records into the item's file (replaced). `levelTrigger` above 0 arms
    // the recorder until the input's peak reaches that percent;
    // `maxLength` in seconds (0: no limit). Refused while not at rest, for
    // an item without a file name and for a format that cannot be written.
    bool Record(const audiostore::HDItem &item, const audiofile::AudioFormat &format, int16_t levelTrigger,
                float maxLength, const QString &userName) override;
    int32_t Mode() const override { return m_mode; }
    void setMode(int32_t mode) override { m_mode = mode; }
    std::shared_ptr<audiostore::HDItem> CurrentItem() const override { return m_item; }
    QDateTime StartTime() const override { return m_startTime; }
    float RecordedLength() const override;
    // Finishes the file, gives the item the length recorded (length, file
    // length and end point) when the file was written, and raises 18 with
    // the seconds recorded.
    bool Stop(int32_t mode) override;
    // Pauses a recording, or resumes a paused one.
    bool Pause() override;
    // A paused recording records again; a running one carries on.
    bool Resume() override;
    // 0 when the last recording was written out, below 0 when it failed.
    int32_t Result() const override { return m_result; }
    bool HoldsCart(const QString &cart) const override;
    bool HasInputDevice() const override { return m_device && !m_device->standsIn(); }
    QString UserName() const { return m_userName; }

    // The free bytes of the volume holding a folder (the file system's
    // answer unless set; tests give a nearly full disk).
    using FreeSpaceProbe = playout::FreeSpaceProbe;
    void setFreeSpaceProbe(FreeSpaceProbe probe) { m_freeSpace = std::move(probe); }

    AudioDevice *InputDevice() const { return m_device.get(); }
    // From the collection, on the user-interface thread.
    void poll();

private:
    void writerLoop();
    void raise(int32_t code, float value1 = 0, float value2 = 0, const QString &text1 = {});

    PlayoutPlayers &m_owner;
    std::unique_ptr<AudioDevice> m_device;
    BeingEditedMarker m_marker;
    FreeSpaceProbe m_freeSpace;
    RecorderInput m_input;
    int32_t m_state = kRecorderAtRest;
    int32_t m_mode = 0;
    int32_t m_result = 0;
    std::shared_ptr<audiostore::HDItem> m_item;
    QDateTime m_startTime;
    QString m_userName;
    // Holds the input (nothing more is recorded) and asks once for the stop,
    // with the reason when there is one to tell.
    void holdAndRequestStop(const QString &reason = {});

    float m_maxLength = 0;
    bool m_stopRequested = false;
    PaceCheck m_pace;
    InputCheck m_inputCheck;
    int64_t m_nextReport = 0;
    SpaceCheck m_space;

    // The file and its writer thread.
    std::unique_ptr<audiofile::AudioFile> m_file;
    std::unique_ptr<audiofile::SampleFormatConverter> m_converter;
    std::thread m_writer;
    std::atomic<bool> m_finishing{false};
    std::atomic<int32_t> m_writeError{0};
};

} // namespace playout
