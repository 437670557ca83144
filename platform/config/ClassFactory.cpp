/*
 * Finds the library registered for a class, loads it once and asks its exported function for the
 * class's factory. CreateInstance builds on GetClassObject and uses the factory for a single
 * object. Handles are kept in one map shared by all threads, while the text of the last failure is
 * kept for each thread. FreeUnusedLibraries walks that map and closes the libraries that agree to
 * go.
 */
#include "ClassFactory.h"

#include "ClassRegistry.h"

#include <QDir>
#include <dlfcn.h>
#include <map>
#include <mutex>

namespace config {

namespace {

using GetClassObjectFn = HRESULT (*)(const char *, const char *, void **);
using CanUnloadNowFn = HRESULT (*)();

// Libraries loaded for classes, by the path they were registered with.
std::mutex g_mutex;
// Guarded by g_mutex. Classes registered with the same path share one entry, so a single dlclose
// balances the single dlopen.
std::map<QString, void *> g_libraries;
thread_local QString t_lastError;

HRESULT fail(HRESULT hr, const QString &why)
{
    t_lastError = why;
    return hr;
}

QString dlError()
{
    // dlerror forgets its text once read, and answers null when there is nothing to report.
    const char *text = dlerror();
    return text ? QString::fromLocal8Bit(text) : QString();
}

} // namespace

HRESULT ClassFactory::GetClassObject(const QString &classId, const char *interfaceId, void **object)
{
    if (!object)
        return fail(E_POINTER, QStringLiteral("no place for the object"));
    *object = nullptr;

    const QString path = ClassRegistry().LibraryPath(classId);
    if (path.isEmpty())
        return fail(REGDB_E_CLASSNOTREG, QStringLiteral("the class %1 is not registered").arg(classId));
    // A bare or relative name would be searched for on the library path or
    // from the current folder: only a registered full path is loaded.
    if (!QDir::isAbsolutePath(path))
        return fail(REGDB_E_CLASSNOTREG,
                    QStringLiteral("the class %1 is registered with '%2', which is not a full path")
                        .arg(classId, path));

    void *library = nullptr;
    {
        // Held over both the search and the load, so two threads asking for the same path cannot
        // each load it and lose a handle.
        std::lock_guard lock(g_mutex);
        auto found = g_libraries.find(path);
        if (found != g_libraries.end()) {
            library = found->second;
        } else {
            // RTLD_NOW makes an unresolved symbol fail here, with a reason, rather than in a later
            // call. RTLD_LOCAL keeps the library's symbols from serving others loaded after it.
            library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
            if (!library)
                return fail(CO_E_DLLNOTFOUND, QStringLiteral("the library '%1' of the class %2 could not be "
                                                             "loaded: %3").arg(path, classId, dlError()));
            g_libraries.emplace(path, library);
        }
    }

    // The lock is released by now, so a library may come back into this class while it makes its
    // factory.
    auto getClassObject = reinterpret_cast<GetClassObjectFn>(dlsym(library, "DllGetClassObject"));
    if (!getClassObject)
        return fail(CO_E_ERRORINDLL,
                    QStringLiteral("the library '%1' has no class factory").arg(path));
    const QByteArray id = classId.toLatin1();
    const HRESULT hr = getClassObject(id.constData(), interfaceId, object);
    if (FAILED(hr))
        return fail(hr, QStringLiteral("the library '%1' refused the class %2").arg(path, classId));
    t_lastError.clear();
    return hr;
}

HRESULT ClassFactory::CreateInstance(const QString &classId, const char *interfaceId, void **object)
{
    void *found = nullptr;
    HRESULT hr = GetClassObject(classId, IID_IClassFactory, &found);
    if (FAILED(hr)) {
        // GetClassObject was given `found`, so the caller's pointer has to be cleared here. The
        // reason is already recorded and is left as it is.
        if (object)
            *object = nullptr;
        return hr;
    }
    auto *factory = static_cast<IClassFactory *>(found);
    hr = factory->CreateInstance(nullptr, interfaceId, object);
    // Gives back the reference GetClassObject handed over, whether or not an object was made.
    factory->Release();
    if (FAILED(hr))
        return fail(hr, QStringLiteral("the class %1 could not make an object").arg(classId));
    t_lastError.clear();
    return hr;
}

void ClassFactory::FreeUnusedLibraries()
{
    std::lock_guard lock(g_mutex);
    for (auto it = g_libraries.begin(); it != g_libraries.end();) {
        // Called with g_mutex held, so a library's DllCanUnloadNow must not call back into this
        // class. A library without that export stays loaded.
        auto canUnloadNow = reinterpret_cast<CanUnloadNowFn>(dlsym(it->second, "DllCanUnloadNow"));
        if (canUnloadNow && canUnloadNow() == S_OK) {
            dlclose(it->second);
            it = g_libraries.erase(it);
        } else {
            ++it;
        }
    }
}

QString ClassFactory::lastError()
{
    return t_lastError;
}

} // namespace config
