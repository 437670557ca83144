#include "SpinnerClassFactory.h"

#include "ServerLock.h"
#include "Spinner.h"

#include <new>

namespace WhirletLib {

using namespace config;

SpinnerClassFactory &SpinnerClassFactory::instance()
{
    static SpinnerClassFactory factory;
    return factory;
}

HRESULT SpinnerClassFactory::QueryInterface(const char *interfaceId, void **object)
{
    if (!object)
        return E_POINTER;
    if (sameGuid(interfaceId, IID_IUnknown) || sameGuid(interfaceId, IID_IClassFactory)) {
        *object = static_cast<IClassFactory *>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// The factory is never destroyed; its references only keep the library in use.
uint32_t SpinnerClassFactory::AddRef()
{
    ServerLock::lock();
    return 2;
}

uint32_t SpinnerClassFactory::Release()
{
    ServerLock::unlock();
    return 1;
}

HRESULT SpinnerClassFactory::CreateInstance(IUnknown *outer, const char *interfaceId, void **object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    auto *spinner = new (std::nothrow) Spinner;
    if (!spinner)
        return E_OUTOFMEMORY;
    // The query takes the first reference; a refused one leaves none.
    const HRESULT hr = spinner->QueryInterface(interfaceId, object);
    if (FAILED(hr))
        delete spinner;
    return hr;
}

HRESULT SpinnerClassFactory::LockServer(bool lock)
{
    if (lock)
        ServerLock::lock();
    else
        ServerLock::unlock();
    return S_OK;
}

} // namespace WhirletLib
