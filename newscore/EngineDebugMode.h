#pragma once
// The trace level of the core engine's own copy of the shared utilities (the
// host sets it after creating the engine, as the news database object's
// DebugMode property will): 0 off, -1 or 5 steps, 10 everything.

#include <cstdint>

namespace newscore {

int32_t DebugMode();
void SetDebugMode(int32_t level);

} // namespace newscore
