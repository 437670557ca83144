#pragma once
// Writes a cDIBSection as a baseline JPEG file through libjpeg-turbo.
//
// The file is written under a new name in the target's folder and renamed
// over the target only once complete, so a write that fails leaves an
// existing file exactly as it was. A replaced file keeps its modification
// and access times and its permission bits.
#include "newscore/EngineError.h"

#include <QString>
#include <cstdint>

namespace desk {

class cDIBSection;

// The error the writer raises: number 26001, the program's name followed by
// ".mIntelJPEGLibrary" as its source.
class JPEGWriteError : public newscore::EngineError {
public:
    static constexpr int32_t kNumber = 26001;
    explicit JPEGWriteError(const QString &description);
    const QString &Source() const { return m_source; }

private:
    QString m_source;
};

// Writes the picture at the quality given (1..100, handed to the encoder
// unchanged within that range); true once the file is in place. Throws
// JPEGWriteError ("Failed to initialise the IJL library: " or "Failed to
// save to JPG " with a number) when it cannot.
bool SaveDIBAsJPEG(const cDIBSection &dib, const QString &FileName, int32_t Quality);

} // namespace desk
