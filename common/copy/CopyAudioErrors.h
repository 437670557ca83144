#pragma once
// The result codes of the audio file copy class and their texts.

#include <QString>
#include <cstdint>

namespace CopyAudioErrors {

enum CopyAudioError : int32_t {
    caeNone = 0,
    caeSourceInvalid = -1,
    caeDestinationInvalid = -2,
    caeSampleRateInvalid = -3,
    caeChannelsInvalid = -4,
    caeSourceNotOpened = -5,
    caeStartInvalid = -6,
    caeEndInvalid = -7,
    caeStartAfterEnd = -8,
    caeProcessingNotLoaded = -9,
    caeDestinationNotCreated = -10,
    caeNoDestinationFormat = -11,
    caeDestinationTypeInvalid = -12,
    caeRetainInvalid = -13,
    caeCancelled = -14,
    caeDestinationNotReplaced = -15,
    caeNoAudio = -16,
};

// "No problem" for 0, the code's own text, or "Unknown problem, the code
// was " and the number for a code without one.
QString Text(int32_t code);

} // namespace CopyAudioErrors
