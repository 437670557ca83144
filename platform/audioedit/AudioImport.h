#pragma once
// Reads an audio file into pieces a document can hold:
//   - a 16-bit PCM WAV file at the wanted rate and channels is read in place;
//   - ".pcm" files are headerless 16-bit frames at the raw rate and channels
//     given (the store's format), read in place when those are wanted;
//   - ".g723" (3 bits), ".g721" and ".g726" (4 bits) are raw G.726 streams,
//     8000 Hz mono;
//   - everything else is decoded: the audio file layer's five types and any
//     other file FFmpeg decodes (M4A, AAC, MP4, ...).
// Decoded audio goes into the work file, converted to the wanted rate and
// channels. Runs on any thread; `progress` (share done, 0..1) may answer
// false to stop.

#include "PieceList.h"

#include <QString>
#include <functional>

namespace audioedit {

struct ImportRequest {
    QString path;
    // The rate and channels the pieces must have; 0 takes the file's own
    // (opening a file), which the result then reports.
    int rate = 0;
    int channels = 0;
    int rawRate = 44100;
    int rawChannels = 2;
    // Where decoded audio goes: the work file, or a folder to make one in
    // when it is null (opening a file).
    std::shared_ptr<SampleSource> work;
    QString workFolder;
    // Copies into the work file even what could be read in place, so the
    // file may go once the import is done.
    bool copy = false;
};

struct ImportResult {
    int error = 0; // a run-time error number
    QString message;
    PieceList pieces;
    int rate = 0;
    int channels = 0;
    std::shared_ptr<SampleSource> work; // the work file used (made when none was given)
};

using ImportProgress = std::function<bool(double share)>;

// Checks quickly that the file can be read (its header and decoder): 0 or an
// error number, with the file's rate and channels.
int probeAudioFile(const QString &path, int rawRate, int rawChannels, int &rate, int &channels, QString &message);

ImportResult importAudioFile(const ImportRequest &request, const ImportProgress &progress);

} // namespace audioedit
