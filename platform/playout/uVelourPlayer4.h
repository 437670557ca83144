#pragma once
// A streaming player for one sound file at a time, as the on-air display's
// story players and the speech preview use it: open a file, play, pause,
// cue it back to its start, close it. The file is decoded on a worker
// thread through the audio file layer and played on its own output device
// (the sound card, or the null device where there is none). Positions come
// from the device's sample clock; the player raises its signals on the
// thread that owns it, position changes at most every 100 ms of audio.

#include "AudioDevice.h"
#include "CartStream.h"
#include "DeviceMixer.h"
#include "StreamDecoder.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <vector>

namespace playout {

class uVelourPlayer4 : public QObject {
    Q_OBJECT
public:
    // The states of State().
    enum : int32_t { vsPlaying = 5, vsHalted = 9, vsReady = 11, vsClosed = 18 };

    explicit uVelourPlayer4(QObject *parent = nullptr);
    ~uVelourPlayer4() override;

    // Opens the file ready to play from its start: 0 when it opened, not 0
    // (with LastError) when it cannot be read or holds no audio; the player
    // is then closed.
    int32_t OpenFile(const QString &path);
    void CloseFile();
    int32_t State() const { return m_state; }
    // Back to the file's start, ready to play (state 11).
    bool Cue();
    bool Play();
    // Halts where it is (state 9).
    bool Pause();
    // Halts and cues at the start again (state 11).
    bool Stop();
    // Seconds into the file, by the sample clock, and the file's length.
    float Position() const;
    float Length() const { return m_length; }
    float TimeLeft() const;
    // 0 to 100: the share of the length played.
    float PlayedPercentage() const;
    QString FileName() const { return m_path; }
    QString LastError() const { return m_lastError; }

    QString Tag;

    // Handles what the decoding and output threads reported (run every
    // 20 ms by the player's timer; tests call it after stepping).
    void ProcessNotifications();
    // The output device while a file is open (tests step a null one).
    AudioDevice *Device() const { return m_device.get(); }
    // Waits until the decoder holds `frames` frames ahead or has finished
    // (tests on a stepped device); false on a failed file or timeout.
    bool WaitBuffered(int64_t frames, int timeoutMs) const;

signals:
    void Loaded();
    void Unloaded();
    void PlayEnded();
    void PositionChanged(float seconds);
    void StateChanged(int32_t state);

private:
    void setState(int32_t state);
    // A fresh stream from the start handed to the mixer.
    void loadStream();
    void releaseDevice();

    std::unique_ptr<AudioDevice> m_device;
    std::unique_ptr<DeviceMixer> m_mixer;
    std::unique_ptr<StreamDecoder> m_decoder;
    std::shared_ptr<CartStream> m_stream;
    // Streams handed to the mixer and not yet let go by it.
    std::vector<std::shared_ptr<CartStream>> m_handedOver;
    QTimer m_timer;
    QString m_path;
    QString m_lastError;
    float m_length = 0;
    int32_t m_state = vsClosed;
    int64_t m_lastPositionFrame = -1;
    bool m_errorTraced = false;
};

} // namespace playout
