/*
 * Passes samples to whichever writer the record holds and, on closing, keeps the final length
 * after the writer is gone.
 */
#include "AudioFileRecord.h"

#include "audiofile/AudioFileErrors.h"

int32_t AudioFileRecord::WriteSamples(const std::vector<int16_t> &samples)
{
    if (File && File->IsWriting())
        return File->WriteSamples(samples);
    if (WMAWriter)
        return WMAWriter->WriteSamples(samples);
    return audiofile::afeInvalidArgument;
}

int32_t AudioFileRecord::Close()
{
    int32_t result = 0;
    if (File) {
        if (File->IsOpen()) {
            Duration = static_cast<float>(double(File->LengthInMs()) / 1000.0);
            Samples = File->LengthInSamples();
        }
        result = File->Close();
        File.reset();
    }
    if (WMAWriter) {
        // The WMA length is read after closing, whereas that of `File` is read before, while it is
        // still open.
        const int32_t closed = WMAWriter->Close();
        Duration = static_cast<float>(double(WMAWriter->LengthInMs()) / 1000.0);
        Samples = WMAWriter->LengthInSamples();
        // The first error wins.
        if (result == 0)
            result = closed;
        WMAWriter.reset();
    }
    return result;
}
