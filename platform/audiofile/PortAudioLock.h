#pragma once
// PortAudio's set-up and tear-down are not safe from two threads at once;
// every use of them in this library holds this lock around them.

#include <mutex>

namespace audiofile::detail {

std::mutex &portAudioMutex();

} // namespace audiofile::detail
