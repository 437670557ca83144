#pragma once
// The result codes of the digital I/O boards, as the station's Advantech
// tools number them (compared as signed 32-bit numbers), and their texts.

#include <QString>
#include <cstdint>

namespace hardware {

inline constexpr int32_t kDioSuccess = 0;
inline constexpr int32_t kDioFunctionNotSupported = int32_t(0xE0000008u);
inline constexpr int32_t kDioPrivilegeNotHeld = int32_t(0xE000000Fu);
inline constexpr int32_t kDioDriverNotFound = int32_t(0xE0000011u);
inline constexpr int32_t kDioDeviceNotOpen = int32_t(0xE0000014u);
inline constexpr int32_t kDioDeviceNotExist = int32_t(0xE0000015u);
inline constexpr int32_t kDioDeviceUnrecognized = int32_t(0xE0000016u);
inline constexpr int32_t kDioIoTimeout = int32_t(0xE000001Cu);
inline constexpr int32_t kDioParameterOutOfRange = int32_t(0xE0000001u);
inline constexpr int32_t kDioUndefinedError = int32_t(0xE000FFFFu);

// The text of a code ("Success." for 0, "Undefined error." for the undefined
// error); "" for a code not listed.
QString DioErrorText(int32_t code);

} // namespace hardware
