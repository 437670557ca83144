#include "DigitalIoCodes.h"

#include <QHash>

namespace hardware {

QString DioErrorText(int32_t code)
{
    static const QHash<uint32_t, const char *> texts{
        {0x00000000u, "Success."},
        {0xA0000000u, "Warning: Intr not available."},
        {0xA0000001u, "Warning: Parameter out of range."},
        {0xA0000002u, "Warning: Property value out of range."},
        {0xA0000003u, "Warning: Property value not supported."},
        {0xA0000004u, "Warning: Property value conflict."},
        {0xA0000005u, "Warning: Vrg of group not the same."},
        {0xE0000000u, "Handle not valid."},
        {0xE0000001u, "Parameter out of range."},
        {0xE0000002u, "Parameter not supported."},
        {0xE0000003u, "Parameter format unexpected."},
        {0xE0000004u, "Insufficient memory."},
        {0xE0000005u, "Buffer is Null."},
        {0xE0000006u, "Buffer is too small."},
        {0xE0000007u, "Data length exceeds limit."},
        {0xE0000008u, "Function not supported."},
        {0xE0000009u, "Event not supported."},
        {0xE000000Au, "Property not supported."},
        {0xE000000Bu, "Property is read-only."},
        {0xE000000Cu, "Property value conflict."},
        {0xE000000Du, "Property value out of range."},
        {0xE000000Eu, "Property value not supported."},
        {0xE000000Fu, "Privilege not held."},
        {0xE0000010u, "Privilege not available."},
        {0xE0000011u, "Driver not found."},
        {0xE0000012u, "Driver version mismatch."},
        {0xE0000013u, "Driver count exceeds limit."},
        {0xE0000014u, "Device is not open."},
        {0xE0000015u, "Device does not exist."},
        {0xE0000016u, "Device unrecognized."},
        {0xE0000017u, "Config data lost."},
        {0xE0000018u, "Function not initialised."},
        {0xE0000019u, "Function busy."},
        {0xE000001Au, "Intr not available."},
        {0xE000001Bu, "DMA not available."},
        {0xE000001Cu, "Device I/O timeout."},
        {0xE000001Du, "Signature does not match."},
        {0xE000FFFFu, "Undefined error."},
    };
    const auto found = texts.constFind(uint32_t(code));
    return found == texts.cend() ? QString() : QString::fromLatin1(*found);
}

} // namespace hardware
