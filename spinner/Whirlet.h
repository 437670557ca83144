#pragma once
// What "libwhirlet.so" exports, looked up by name by the loader of classes
// (config/ClassFactory.h) and by an installer.

#include "config/ComInterfaces.h"

#define WHIRLET_EXPORT extern "C" __attribute__((visibility("default")))

// The class factory of `Spinner` (IUnknown or IClassFactory);
// CLASS_E_CLASSNOTAVAILABLE for any other class.
WHIRLET_EXPORT config::HRESULT DllGetClassObject(const char *classId, const char *interfaceId, void **object);
// S_OK when no object, no factory reference and no lock is alive, else S_FALSE.
WHIRLET_EXPORT config::HRESULT DllCanUnloadNow();
// Registers the class with this library's full path for everyone on the
// workstation (the machine scope). A refused write is reported to the person
// and answered SELFREG_E_CLASS.
WHIRLET_EXPORT config::HRESULT DllRegisterServer();
// Removes the machine scope's registration.
WHIRLET_EXPORT config::HRESULT DllUnregisterServer();
// Registers (`install` true) or unregisters; `cmdLine` "user" (any letter
// case) works on the current user's scope, anything else on the machine
// scope. A failed registration is undone and its failure answered.
WHIRLET_EXPORT config::HRESULT DllInstall(bool install, const char *cmdLine);
