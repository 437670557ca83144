/*
 * Maps the copy class's result codes to the English texts shown for them.
 */
#include "CopyAudioErrors.h"

namespace CopyAudioErrors {

// Takes a plain integer, so any number may be passed. The compiler will not point out an
// enumerator without a case: a new code needs its text added here, or it reads as unknown.
QString Text(int32_t code)
{
    switch (code) {
    case caeNone:
        return QStringLiteral("No problem");
    case caeSourceInvalid:
        return QStringLiteral("The source file was invalid");
    // DestinationFile also returns this code when Close or Commit is called with no new file in
    // hand.
    case caeDestinationInvalid:
        return QStringLiteral("The destination file was invalid");
    case caeSampleRateInvalid:
        return QStringLiteral("The sample rate was invalid");
    case caeChannelsInvalid:
        return QStringLiteral("The number of channels was invalid");
    case caeSourceNotOpened:
        return QStringLiteral("The source file could not be opened");
    case caeStartInvalid:
        return QStringLiteral("The Start Position in the source file was invalid");
    case caeEndInvalid:
        return QStringLiteral("The End Position in the source file was invalid");
    case caeStartAfterEnd:
        return QStringLiteral("The Start Position was after the End Position");
    case caeProcessingNotLoaded:
        return QStringLiteral("VelourCompress could not load");
    case caeDestinationNotCreated:
        return QStringLiteral("The destination file could not be created");
    case caeNoDestinationFormat:
        return QStringLiteral("No Destination Audio Format was supplied");
    case caeDestinationTypeInvalid:
        return QStringLiteral("The Destination Audio Format Type was invalid");
    case caeRetainInvalid:
        return QStringLiteral("The amount of audio to retain was invalid");
    // The system's own reason is not part of this text; DestinationFile::Commit reports it
    // separately before returning the code.
    case caeDestinationNotReplaced:
        return QStringLiteral("The existing destination file could not be deleted");
    case caeNoAudio:
        return QStringLiteral("There was no audio to between the Start and End positions");
    // Text(-14) gives "Unknown problem, the code was -14".
    default:
        // The cancel (-14) has no text of its own either.
        return QStringLiteral("Unknown problem, the code was ") + QString::number(code);
    }
}

} // namespace CopyAudioErrors
