#pragma once
// Creating an object by its class identifier, as a client that knows nothing
// but the identifier does: the library registered for the class (ClassRegistry.h,
// user scope first) is loaded at first use and asked for the class's factory
// through its exported
//
//     extern "C" HRESULT DllGetClassObject(const char *classId, const char *interfaceId, void **object);
//
// A loaded library stays loaded until FreeUnusedLibraries finds that its
// exported "DllCanUnloadNow" answers S_OK (no object and no lock alive).
// Call from the user-interface thread.

#include "ComInterfaces.h"

#include <QString>

namespace config {

class ClassFactory {
public:
    // A new object of the class answered as `interfaceId` in *object (null
    // on failure). REGDB_E_CLASSNOTREG when no library is registered for the
    // class or its registered path is not a full path; CO_E_DLLNOTFOUND when
    // the library cannot be loaded; CO_E_ERRORINDLL when it has no factory
    // export; otherwise what the library's factory answers.
    static HRESULT CreateInstance(const QString &classId, const char *interfaceId, void **object);

    // The class's factory itself, for a client that creates many objects or
    // locks the library.
    static HRESULT GetClassObject(const QString &classId, const char *interfaceId, void **object);

    // Unloads every library loaded here whose objects and locks are all gone.
    static void FreeUnusedLibraries();

    // Why the last failed call of this thread failed, in words ("" after a success).
    static QString lastError();
};

} // namespace config
