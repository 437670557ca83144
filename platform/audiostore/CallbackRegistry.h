#pragma once
// The objects of this process that hear a store's events, by store folder:
// an event raised by any store object reaches every object registered with
// any store object of the same folder, synchronously, in the order they
// registered. An object unregistered while an event is being delivered (by
// itself or another callback) hears nothing more, and one registered then
// hears the next event.

#include <QString>
#include <cstdint>

namespace audiostore {

class IAudioCallback;

class CallbackRegistry {
public:
    // False when the object was already registered for that store.
    static bool Register(const QString &store, IAudioCallback *callback);
    // False when it was not registered.
    static bool Unregister(const QString &store, IAudioCallback *callback);
    static bool IsRegistered(const QString &store, IAudioCallback *callback);

    // Raises Callback on every registered object; true when one of them set Cancel.
    static bool RaiseCallback(const QString &store, int32_t event, const QString &cart1, const QString &cart2,
                              int32_t other);
    // The progress members; true when one of them set Cancel.
    static bool RaiseProgressStart(const QString &store, int32_t event, const QString &caption);
    static bool RaiseProgress2(const QString &store, int32_t event, const QString &caption, int32_t percent);
    static void RaiseProgressEnd(const QString &store, int32_t event, const QString &caption);
};

} // namespace audiostore
