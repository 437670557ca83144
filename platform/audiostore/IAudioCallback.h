#pragma once
// The callback interface of the audio store. An object registered with a
// store (DuzoRazAudio::RegisterCallback) hears, synchronously and on the
// thread of the call that caused them, the events of every store object of
// this process that works on the same store folder. Other workstations learn
// of changes through the news database's change stamps.
//
// Callback's EventReference:
//   2  a cart was saved             HDReference1 the cart; OtherInformation1 the save's field mask
//   6  a cart was moved             HDReference1 the old, HDReference2 the new number
//   7  a cart is about to be deleted HDReference1 the cart; setting Cancel keeps it
//   8  a cart was deleted           HDReference1 the cart
// Cancel matters only for 7 and for the progress members that take it.
// A callback may call the store again (read, save, delete another cart):
// no catalogue transaction is open while a callback runs.

#include <QString>
#include <cstdint>

namespace audiostore {

class HDItemList;

inline constexpr int32_t kEventCartSaved = 2;
inline constexpr int32_t kEventCartMoved = 6;
inline constexpr int32_t kEventCartAboutToDelete = 7;
inline constexpr int32_t kEventCartDeleted = 8;

// EventReference of the progress members.
inline constexpr int32_t kProgressImport = 115;
inline constexpr int32_t kProgressExport = 21;

class IAudioCallback {
public:
    virtual ~IAudioCallback() = default;

    // Each member answers 0 when it succeeded; the store delivers to every
    // other registered object whatever one of them answers.
    virtual int32_t Callback(int32_t EventReference, QString &HDReference1, QString &HDReference2,
                             int32_t OtherInformation1, bool &Cancel) = 0;
    // The members below do nothing by default: most implementers want only
    // Callback.
    virtual int32_t HardDiskItemsFound(HDItemList *clsHDItems, bool &StopSearching) { return 0; }
    virtual int32_t Progress(const QString &RecentReference, int32_t PercentProgress, bool &Cancel) { return 0; }
    virtual int32_t Progress2(int32_t EventReference, const QString &Caption, int32_t PercentProgress, bool &Cancel)
    {
        return 0;
    }
    virtual int32_t ProgressEnd(int32_t EventReference, const QString &Caption, bool UsedProgress) { return 0; }
    virtual int32_t ProgressStart(int32_t EventReference, const QString &Caption, bool UsesProgress, bool &Cancel)
    {
        return 0;
    }
};

} // namespace audiostore
