// The library's exports: the class factory, the unload question and the
// registration of the class with this library's path.

#include "Whirlet.h"

#include "ISpinner.h"
#include "ServerLock.h"
#include "SpinnerClassFactory.h"

#include "config/ClassRegistry.h"

#include <QFileInfo>
#include <dlfcn.h>

using namespace config;
using namespace WhirletLib;

namespace {

const char *const kClassName = "Spinner Class";

// The full path of this library as it was loaded.
QString libraryPath()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void *>(&DllRegisterServer), &info) || !info.dli_fname)
        return {};
    return QFileInfo(QFile::decodeName(info.dli_fname)).absoluteFilePath();
}

HRESULT registerIn(RegistryRoot root)
{
    const QString path = libraryPath();
    if (path.isEmpty())
        return SELFREG_E_CLASS;
    return ClassRegistry().Register(root, QString::fromLatin1(CLSID_Spinner), QString::fromLatin1(kClassName), path)
        ? S_OK
        : SELFREG_E_CLASS;
}

HRESULT unregisterIn(RegistryRoot root)
{
    return ClassRegistry().Unregister(root, QString::fromLatin1(CLSID_Spinner)) ? S_OK : SELFREG_E_CLASS;
}

} // namespace

HRESULT DllGetClassObject(const char *classId, const char *interfaceId, void **object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!sameGuid(classId, CLSID_Spinner))
        return CLASS_E_CLASSNOTAVAILABLE;
    return SpinnerClassFactory::instance().QueryInterface(interfaceId, object);
}

HRESULT DllCanUnloadNow()
{
    return ServerLock::inUse() ? S_FALSE : S_OK;
}

HRESULT DllRegisterServer()
{
    return registerIn(RegistryRoot::LocalMachine);
}

HRESULT DllUnregisterServer()
{
    return unregisterIn(RegistryRoot::LocalMachine);
}

HRESULT DllInstall(bool install, const char *cmdLine)
{
    const bool perUser = cmdLine && QString::fromUtf8(cmdLine).compare(QLatin1String("user"), Qt::CaseInsensitive) == 0;
    const RegistryRoot root = perUser ? RegistryRoot::CurrentUser : RegistryRoot::LocalMachine;
    if (!install)
        return unregisterIn(root);
    const HRESULT hr = registerIn(root);
    if (FAILED(hr))
        unregisterIn(root);
    return hr;
}
