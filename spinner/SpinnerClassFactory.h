#pragma once
// The class factory of `Spinner`: one object for the library's lifetime.
// Each reference to it and each LockServer(true) keeps the library loaded.

#include "config/ComInterfaces.h"

namespace WhirletLib {

class SpinnerClassFactory final : public config::IClassFactory {
public:
    static SpinnerClassFactory &instance();

    config::HRESULT QueryInterface(const char *interfaceId, void **object) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    config::HRESULT CreateInstance(config::IUnknown *outer, const char *interfaceId, void **object) override;
    config::HRESULT LockServer(bool lock) override;

private:
    SpinnerClassFactory() = default;
};

} // namespace WhirletLib
