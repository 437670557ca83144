#pragma once
// Writes the audio of one CD track, as it is read, into a new file of a
// chosen format (PCM or IMA ADPCM WAV, MP3, Ogg Vorbis, MP2, WMA) beside a
// given name, through the copy class's own destination writer. The disc's
// 44.1 kHz 16-bit stereo audio is brought to the format's rate and channels
// on the way, so a track is encoded while it is read and never held whole.
// The encoding runs on a thread of its own, a few seconds of audio behind
// the reading: reading the disc, the rate conversion and the window's
// progress go on while the encoder works.
//
// The new file is deleted when the writer goes, unless something moved it
// away first (the store's import does), so a failed or cancelled track
// leaves nothing behind.

#include "audiofile/AudioFormat.h"
#include "audiofile/SampleFormatConverter.h"

#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class DestinationFile;

namespace desk::importwizard {

class CdTrackWriter {
public:
    CdTrackWriter();
    ~CdTrackWriter();
    CdTrackWriter(const CdTrackWriter &) = delete;
    CdTrackWriter &operator=(const CdTrackWriter &) = delete;

    // Starts a new file in the folder of `beside` with its extension; a rate
    // or channel count the format leaves open is the disc's. False, with
    // LastError, when no file could be made.
    bool Create(const QString &beside, const audiofile::AudioFormat &format);
    // Appends CD audio: little-endian 16-bit stereo frames at 44.1 kHz.
    bool Write(const QByteArray &cdAudio);
    // Writes what the encoder and the rate converter hold back and finishes
    // the file.
    bool Close();
    // The file being (or that was) written; "" before Create.
    QString File() const { return m_file; }
    // The format the file is written in, rate and channels filled in.
    const audiofile::AudioFormat &Format() const { return m_format; }
    QString LastError() const { return m_lastError; }

private:
    bool fail(const QString &text);
    // The encoder thread's loop: writes the queued audio until the end is
    // queued or the track is abandoned.
    void encode();
    // Hands audio to the encoder thread, waiting while it is far behind.
    bool queue(std::vector<int16_t> samples);
    // Ends the encoder thread: after what is queued, or at once.
    void stopEncoder(bool abandon);
    QString writeFailure(int32_t rc) const;

    std::unique_ptr<DestinationFile> m_destination;
    bool m_open = false; // created, and neither closed nor failed
    std::thread m_encoder;
    std::mutex m_lock;
    std::condition_variable m_changed;
    // Under m_lock: the audio waiting for the encoder, whether more comes,
    // and the encoder's failure.
    std::deque<std::vector<int16_t>> m_queue;
    bool m_ending = false;
    bool m_abandoning = false;
    int32_t m_encodeError = 0;
    audiofile::SampleFormatConverter m_converter;
    audiofile::AudioFormat m_format;
    bool m_convert = false;
    QString m_file;
    QString m_lastError;
};

} // namespace desk::importwizard
