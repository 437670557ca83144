#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

namespace sonmere {

class ConversionSession;

// The process-wide table of convertor handles 1 to 100. A lookup hands out a
// shared reference, so a session stays alive while an export still uses it even
// when another thread closes its handle. The table is made on first use and
// never destroyed: no destructor of a static object waits for worker threads
// at exit; closeAll() does that explicitly when the library goes away.
class ConvertorTable
{
public:
    static constexpr int kSlots = 100;

    static ConvertorTable &instance();

    // The new handle (the lowest free slot), or -1 when every slot is taken.
    std::int32_t create();
    // The session of a handle, or null for a handle out of range or a free slot.
    std::shared_ptr<ConversionSession> find(std::int32_t handle) const;
    // Frees the slot and closes its session; false for a bad handle.
    bool close(std::int32_t handle);
    // Closes every session still open.
    void closeAll();

private:
    ConvertorTable() = default;

    mutable std::mutex mutex_;
    std::array<std::shared_ptr<ConversionSession>, kSlots> slots_;
};

} // namespace sonmere
