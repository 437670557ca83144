#pragma once
// Writes the audio of one CD track, as it is read, into a new file of a
// chosen format (PCM or IMA ADPCM WAV, MP3, Ogg Vorbis, MP2, WMA) beside a
// given name, through the copy class's own destination writer. The disc's
// 44.1 kHz 16-bit stereo audio is brought to the format's rate and channels
// on the way, so a track is encoded while it is read and never held whole.
//
// The new file is deleted when the writer goes, unless something moved it
// away first (the store's import does), so a failed or cancelled track
// leaves nothing behind.

#include "audiofile/AudioFormat.h"
#include "audiofile/SampleFormatConverter.h"

#include <QByteArray>
#include <QString>
#include <memory>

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

    std::unique_ptr<DestinationFile> m_destination;
    audiofile::SampleFormatConverter m_converter;
    audiofile::AudioFormat m_format;
    bool m_convert = false;
    QString m_file;
    QString m_lastError;
};

} // namespace desk::importwizard
