#pragma once
// The base of every object that a client creates by its class identifier from
// a library loaded at run time (ClassFactory.h): result codes, reference
// counting and interface queries across the library boundary, and the class
// factory such a library hands out.
//
// Results keep the 32-bit values of the component model the design was made
// for, so callers and logs read them as such. Class and interface identifiers
// are GUID texts in braces ("{8CC49C28-4EF4-4933-9850-89E73C2A0818}"),
// compared without regard to letter case.

#include <cstdint>

namespace config {

using HRESULT = int32_t;
using OLE_COLOR = uint32_t;    // 0x00BBGGRR
using VARIANT_BOOL = int16_t;

inline constexpr HRESULT hresult(uint32_t bits) { return static_cast<HRESULT>(bits); }

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOINTERFACE = hresult(0x80004002u);
inline constexpr HRESULT E_POINTER = hresult(0x80004003u);
inline constexpr HRESULT E_FAIL = hresult(0x80004005u);
inline constexpr HRESULT E_OUTOFMEMORY = hresult(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = hresult(0x80070057u);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = hresult(0x80040110u);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = hresult(0x80040111u);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = hresult(0x80040154u);
inline constexpr HRESULT SELFREG_E_CLASS = hresult(0x80040201u);
inline constexpr HRESULT CO_E_DLLNOTFOUND = hresult(0x800401F8u);
inline constexpr HRESULT CO_E_ERRORINDLL = hresult(0x800401F9u);

inline constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
inline constexpr bool FAILED(HRESULT hr) { return hr < 0; }

inline constexpr const char *IID_IUnknown = "{00000000-0000-0000-C000-000000000046}";
inline constexpr const char *IID_IClassFactory = "{00000001-0000-0000-C000-000000000046}";

// True when two identifiers name the same class or interface.
inline bool sameGuid(const char *a, const char *b)
{
    if (!a || !b)
        return false;
    for (; *a && *b; ++a, ++b) {
        const char x = (*a >= 'a' && *a <= 'z') ? char(*a - 'a' + 'A') : *a;
        const char y = (*b >= 'a' && *b <= 'z') ? char(*b - 'a' + 'A') : *b;
        if (x != y)
            return false;
    }
    return *a == *b;
}

class IUnknown {
public:
    // Answers the object as the interface `interfaceId` (adding a reference),
    // or E_NOINTERFACE with *object null.
    virtual HRESULT QueryInterface(const char *interfaceId, void **object) = 0;
    virtual uint32_t AddRef() = 0;
    // The last Release destroys the object; the result is the count left.
    virtual uint32_t Release() = 0;

protected:
    ~IUnknown() = default; // objects go only through Release
};

class IClassFactory : public IUnknown {
public:
    // A new object answered as `interfaceId`. `outer` must be null: no
    // object of ours can be aggregated (CLASS_E_NOAGGREGATION).
    virtual HRESULT CreateInstance(IUnknown *outer, const char *interfaceId, void **object) = 0;
    // Keeps the library loaded while locked, whether or not objects live.
    virtual HRESULT LockServer(bool lock) = 0;

protected:
    ~IClassFactory() = default;
};

} // namespace config
