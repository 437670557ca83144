#pragma once
// Writes pieces into an audio file of a save kind (OutputFormat.h). The file
// is written beside the target under a name of its own and renamed over the
// target only when complete, so a failed save leaves the old file as it was.
// Runs on any thread.

#include "OutputFormat.h"
#include "PieceList.h"

#include "audiofile/AudioFormat.h"

#include <QString>
#include <functional>

namespace audioedit {

struct SaveRequest {
    QString path;
    PieceList pieces;
    int rate = 0;
    int channels = 0;
    int32_t kind = skNone;
    OutputFormat format;
    // The format of the file that was opened, for a save of no kind; a
    // default object (PCM WAV) when the audio came from no file.
    audiofile::AudioFormat opened;
};

// 0 or a run-time error number (with `message`). `progress` gets the share
// written (0..1).
int32_t saveAudio(const SaveRequest &request, const std::function<void(double)> &progress, QString &message);

// 0 when a file of that name can be written: its folder exists and is a
// folder, and the name is no folder.
int32_t checkSaveTarget(const QString &path, QString &message);

} // namespace audioedit
