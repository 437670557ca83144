#pragma once
// The numbers of the station's programs in the directory. Each is one bit, so
// a mask names several: preferences belong to one program, and
// PreferencesChanged and a reset of preferences carry a mask.

#include <cstdint>

namespace directory {

inline constexpr int32_t kDirectoryApplication = 1;
inline constexpr int32_t kAudioWallApplication = 2;
inline constexpr int32_t kPlayerApplication = 4;
inline constexpr int32_t kNewsApplication = 16;

} // namespace directory
