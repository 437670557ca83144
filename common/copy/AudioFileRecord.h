#pragma once
// One audio file the copy class works with: a source being read or the
// destination being written.

#include "audiofile/AudioFile.h"
#include "audiofile/AudioFormat.h"
#include "audiofile/WMAFileWriter.h"

#include <cstdint>
#include <memory>
#include <vector>

struct AudioFileRecord {
    // The reader, or the writer of every destination but WMA.
    std::unique_ptr<audiofile::AudioFile> File;
    // The writer of a WMA destination.
    std::unique_ptr<audiofile::WMAFileWriter> WMAWriter;
    std::shared_ptr<audiofile::AudioFormat> Format;
    float Duration = 0; // seconds
    int64_t Samples = 0; // sample frames

    bool HasWriter() const { return (File && File->IsWriting()) || WMAWriter; }

    // Appends interleaved frames to the writer: 0 or a run-time error number.
    int32_t WriteSamples(const std::vector<int16_t> &samples);

    // Takes Duration and Samples from the open file or writer, then closes
    // and releases it; the Format stays. 0, or the error number of finishing
    // a file being written.
    int32_t Close();
};
