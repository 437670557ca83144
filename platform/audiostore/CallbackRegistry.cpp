#include "audiostore/CallbackRegistry.h"

#include "audiostore/IAudioCallback.h"

#include <QHash>
#include <QList>
#include <QMutex>

namespace audiostore {

namespace {

// Registrations may come from any thread; events are delivered on the
// thread that caused them, without the lock held, so a callback may call
// the store (and register or unregister) again.
//
// The registry and its lock are never destroyed: objects that unregister in
// their own destructors may be destroyed during the program's exit, after
// every function-local static would have gone.
QMutex &registryLock()
{
    static QMutex *const lock = new QMutex;
    return *lock;
}

QHash<QString, QList<IAudioCallback *>> &registry()
{
    static auto *const objects = new QHash<QString, QList<IAudioCallback *>>;
    return *objects;
}

QList<IAudioCallback *> snapshot(const QString &store)
{
    QMutexLocker locker(&registryLock());
    return registry().value(store);
}

template <typename Call>
bool deliver(const QString &store, Call call)
{
    bool cancelled = false;
    for (IAudioCallback *callback : snapshot(store)) {
        if (!CallbackRegistry::IsRegistered(store, callback))
            continue;
        bool cancel = false;
        call(callback, cancel);
        cancelled = cancelled || cancel;
    }
    return cancelled;
}

} // namespace

bool CallbackRegistry::Register(const QString &store, IAudioCallback *callback)
{
    if (!callback)
        return false;
    QMutexLocker locker(&registryLock());
    QList<IAudioCallback *> &objects = registry()[store];
    if (objects.contains(callback))
        return false;
    objects.append(callback);
    return true;
}

bool CallbackRegistry::Unregister(const QString &store, IAudioCallback *callback)
{
    QMutexLocker locker(&registryLock());
    auto it = registry().find(store);
    if (it == registry().end() || !it->removeOne(callback))
        return false;
    if (it->isEmpty())
        registry().erase(it);
    return true;
}

bool CallbackRegistry::IsRegistered(const QString &store, IAudioCallback *callback)
{
    QMutexLocker locker(&registryLock());
    return registry().value(store).contains(callback);
}

bool CallbackRegistry::RaiseCallback(const QString &store, int32_t event, const QString &cart1, const QString &cart2,
                                     int32_t other)
{
    return deliver(store, [&](IAudioCallback *callback, bool &cancel) {
        // Each object gets its own copies: what one changes, the next does not see.
        QString first = cart1;
        QString second = cart2;
        callback->Callback(event, first, second, other, cancel);
    });
}

bool CallbackRegistry::RaiseProgressStart(const QString &store, int32_t event, const QString &caption)
{
    return deliver(store, [&](IAudioCallback *callback, bool &cancel) {
        callback->ProgressStart(event, caption, true, cancel);
    });
}

bool CallbackRegistry::RaiseProgress2(const QString &store, int32_t event, const QString &caption, int32_t percent)
{
    return deliver(store, [&](IAudioCallback *callback, bool &cancel) {
        callback->Progress2(event, caption, percent, cancel);
    });
}

void CallbackRegistry::RaiseProgressEnd(const QString &store, int32_t event, const QString &caption)
{
    deliver(store, [&](IAudioCallback *callback, bool &) { callback->ProgressEnd(event, caption, true); });
}

} // namespace audiostore
