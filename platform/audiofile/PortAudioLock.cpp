/*
 * Hands out one process-wide mutex, created at its first use.
 */
#include "PortAudioLock.h"

namespace audiofile::detail {

std::mutex &portAudioMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace audiofile::detail
