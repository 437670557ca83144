#pragma once

#include "convert/Sonmere.h"

#include <string>

// The converter as its callers reach it: loaded by name from the folder of the
// running program, each function looked up by name. Loaded once, never unloaded.
struct SonmereLibrary
{
    static const SonmereLibrary &get();

    std::string error; // empty when every function was found
    SonmereCreateConvertorFn CreateConvertor = nullptr;
    SonmereConvertFileFn ConvertFile = nullptr;
    SonmereGetAudioLengthFn GetAudioLength = nullptr;
    SonmereGetProgressFn GetProgress = nullptr;
    SonmereGetStateFn GetState = nullptr;
    SonmereCloseConvertorFn CloseConvertor = nullptr;
};
