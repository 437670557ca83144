#pragma once
// The audio converter library as its callers reach it: the six functions of
// "libsonmere.so", bound by name. The library is loaded at the first call of
// any of them (from the program's shipped-libraries folder first, then the normal
// search path) and kept for the life of the process; each function is looked
// up at its own first call. Paths travel as UTF-8.
//
// A library or function that cannot be found makes the call answer
// kLibraryNotFound or kFunctionNotFound (negative, so every caller's failure
// test catches it); LastBindingError() says what was missing.
//
// The pre-conversion takes a ConverterLibrary so that tests can stand in a
// converter that fails, stalls or never starts.

#include <QString>
#include <cstdint>

class ConverterLibrary {
public:
    virtual ~ConverterLibrary() = default;
    virtual int32_t CreateConvertor() = 0;
    virtual int32_t ConvertFile(int32_t handle, const QString &inputPath, const QString &outputPath, int32_t reserved,
                                int32_t sampleRate, int32_t bitsPerSample, int32_t channels) = 0;
    virtual int32_t GetState(int32_t handle, int32_t &state) = 0;
    virtual int32_t GetProgress(int32_t handle, double &percent) = 0;
    virtual int32_t CloseConvertor(int32_t handle) = 0;
    virtual int32_t GetAudioLength(const QString &path, float &seconds) = 0;

    // The states GetState reports.
    enum State : int32_t { csIdle = 0, csConverting = 1, csFailed = 2, csFinished = 3, csClosed = 4 };

    static constexpr int32_t kLibraryNotFound = static_cast<int32_t>(0x8007007E);
    static constexpr int32_t kFunctionNotFound = static_cast<int32_t>(0x8007007F);
};

// The process's binding of "libsonmere.so".
ConverterLibrary &sonmereLibrary();
// What the binding last failed to find ("" when nothing failed).
QString LastBindingError();
