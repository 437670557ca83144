/*
 * Handle h lives in slots_[h - 1] and an empty pointer marks a free slot; mutex_ guards the array
 * alone, so create() fills and close() empties a slot under it.
 */
#include "ConvertorTable.h"

#include "ConversionSession.h"

namespace sonmere {

ConvertorTable &ConvertorTable::instance()
{
    // Deliberately leaked: see the class comment.
    static ConvertorTable *table = new ConvertorTable;
    return *table;
}

std::int32_t ConvertorTable::create()
{
    std::lock_guard lock(mutex_);
    for (int i = 0; i < kSlots; ++i) {
        if (!slots_[i]) {
            slots_[i] = std::make_shared<ConversionSession>();
            return i + 1;
        }
    }
    return -1;
}

std::shared_ptr<ConversionSession> ConvertorTable::find(std::int32_t handle) const
{
    if (handle < 1 || handle > kSlots)
        return nullptr;
    std::lock_guard lock(mutex_);
    return slots_[handle - 1];
}

bool ConvertorTable::close(std::int32_t handle)
{
    if (handle < 1 || handle > kSlots)
        return false;
    std::shared_ptr<ConversionSession> session;
    {
        std::lock_guard lock(mutex_);
        // The swap empties the slot at once: of two threads closing one handle, one gets the
        // session and the other returns false.
        session.swap(slots_[handle - 1]);
    }
    if (!session)
        return false;
    // Outside the lock: the other handles stay usable while this worker stops.
    session->close();
    return true;
}

void ConvertorTable::closeAll()
{
    // close() locks mutex_ itself, so holding it across this loop would deadlock.
    for (int handle = 1; handle <= kSlots; ++handle)
        close(handle);
}

} // namespace sonmere
