#pragma once
// A streaming player for one sound file at a time, as the on-air display's
// story players, the speech preview and the audio editor's preview use it:
// open a file, cue, play, pause, seek, play a range and loop a section,
// close it. The file is decoded on a worker thread through the audio file
// layer and played on an output device of the players engine's device layer
// (the sound card chosen by Device, or the null device where there is
// none). Positions come from the stream's sample clock; the player raises
// its signals on the thread that owns it.
//
// Times are in seconds. States: 18 no file, 11 ready (cued at the start
// position), 5 playing, 9 halted (after opening, a pause or the end).

#include "AudioDevice.h"
#include "CartStream.h"
#include "DeviceMixer.h"
#include "PlayoutTrace.h"
#include "StreamDecoder.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <memory>
#include <vector>

namespace playout {

class PreviewMeter;

class uVelourPlayer4 : public QObject {
    Q_OBJECT
public:
    // The states of State().
    enum : int32_t { vsPlaying = 5, vsHalted = 9, vsReady = 11, vsClosed = 18 };

    explicit uVelourPlayer4(QObject *parent = nullptr);
    ~uVelourPlayer4() override;

    // The output device, numbered as audiofile::WaveDevices numbers output
    // devices (0 the default). Taken when a file is opened.
    int32_t Device() const { return m_deviceNumber; }
    void setDevice(int32_t number) { m_deviceNumber = number < 0 ? 0 : number; }
    // Where the engine's traces go (a vanished device, a card that will not
    // start).
    void setTracer(const Tracer &trace) { m_trace = trace; }

    // Opens the file, halted at the start position: 0 when it opened, not 0
    // (with LastError) when it cannot be read or holds no audio; the player
    // is then closed (18).
    int32_t OpenFile(const QString &path);
    void CloseFile();
    int32_t State() const { return m_state; }
    // Ready to play from StartPosition (state 11).
    bool Cue();
    // Plays from the position (after the end, from StartPosition again).
    bool Play();
    // Halts where it is (state 9).
    bool Pause();
    // Halts and cues at the start again (state 11).
    bool Stop();
    // Moves the position in any state but 18, held within 0 .. Length.
    bool Seek(float seconds);
    bool SetPosition(float seconds) { return Seek(seconds); }
    // Seconds into the file, by the sample clock, and the file's length.
    float Position() const;
    float Length() const { return m_length; }
    float TimeLeft() const;
    // 0 to 100: the share of the length played.
    float PlayedPercentage() const;
    // Frames played since the last open, cue, seek or play from a changed
    // range (loops count every pass).
    int64_t FramesPlayed() const;
    QString FileName() const { return m_path; }
    QString LastError() const { return m_lastError; }

    // The range played: from StartPosition to EndPosition (0 the file's
    // end). A change applies from the next cue, seek or play.
    float StartPosition() const { return m_startPosition; }
    void setStartPosition(float seconds);
    float EndPosition() const { return m_endPosition; }
    void setEndPosition(float seconds);
    // While enabled, reaching LoopEnd goes back to LoopStart, LoopCount
    // times (below 1: without limit).
    float LoopStart() const { return m_loopStart; }
    void setLoopStart(float seconds);
    float LoopEnd() const { return m_loopEnd; }
    void setLoopEnd(float seconds);
    int32_t LoopCount() const { return m_loopCount; }
    void setLoopCount(int32_t count);
    bool LoopEnabled() const { return m_loopEnabled; }
    void setLoopEnabled(bool enabled);

    QString Tag;

    // Handles what the decoding and output threads reported (run every
    // 20 ms by the player's timer; tests call it after stepping).
    void ProcessNotifications();
    // The output device while a file is open (tests step a null one).
    AudioDevice *OutputDevice() const { return m_device.get(); }
    // Waits until the decoder holds `frames` frames ahead or has finished
    // (tests on a stepped device); false on a failed file or timeout.
    bool WaitBuffered(int64_t frames, int timeoutMs) const;

signals:
    void Loaded();
    void Unloaded();
    void PlayEnded();
    // Every 50 ms of audio while playing, and after a seek.
    void PositionChanged(float seconds);
    void StateChanged(int32_t state);
    // The peak of each channel since the last report, in percent of full
    // scale; 0, 0 once play stops.
    void Levels(int16_t left, int16_t right);

private:
    void setState(int32_t state);
    // A fresh stream from `seconds` handed to the mixer.
    void loadStream(double seconds);
    // The stream from the position again when the range or loop changed.
    void settingsChanged() { m_streamStale = true; }
    void releaseDevice();
    void reportLevels(bool playing);
    void endPlay();
    // The end of the range in seconds.
    double rangeEnd() const;

    std::unique_ptr<AudioDevice> m_device;
    std::unique_ptr<DeviceMixer> m_mixer;
    std::unique_ptr<PreviewMeter> m_meter;
    std::unique_ptr<StreamDecoder> m_decoder;
    std::shared_ptr<CartStream> m_stream;
    // Streams handed to the mixer and not yet let go by it.
    std::vector<std::shared_ptr<CartStream>> m_handedOver;
    QTimer m_timer;
    Tracer m_trace;
    QString m_path;
    QString m_lastError;
    float m_length = 0;
    int32_t m_state = vsClosed;
    int32_t m_deviceNumber = 0;
    int64_t m_lastPositionFrame = -1;
    bool m_errorTraced = false;
    bool m_streamStale = false;
    bool m_ended = false;
    bool m_levelsShown = false;
    float m_startPosition = 0;
    float m_endPosition = 0;
    float m_loopStart = 0;
    float m_loopEnd = 0;
    int32_t m_loopCount = 0;
    bool m_loopEnabled = false;
};

} // namespace playout
