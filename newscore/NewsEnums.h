#pragma once
// Kinds the news database object is told about by its host.

#include <cstdint>

namespace newscore {

// The kind of program that opened the news database.
enum enNewsAppType : int32_t {
    natNone = 0,
    natCapture = 16,
    natWebsite = 80,
    natEdit = 256,
    natTool = 336,
};

} // namespace newscore
