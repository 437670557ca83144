#pragma once
// One digital I/O board seen as ports of eight lines: select a board by its
// device number for reading (access mode 0) or writing (access mode 2),
// read an input port's byte, read back the byte an output port drives, write
// an output port's byte, and release the board. Every call answers a code of
// DigitalIoCodes.h. The program makes its backends through one replaceable
// maker: comedi's by default, the in-memory board in tests.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace hardware {

enum DioAccessMode : int32_t {
    kDioAccessRead = 0,
    kDioAccessWrite = 2,
};

class DigitalIoBackend {
public:
    virtual ~DigitalIoBackend() = default;

    // Selects board `deviceNumber`, releasing a board selected before.
    virtual int32_t SelectDevice(int32_t deviceNumber, int32_t accessMode) = 0;
    virtual bool Selected() const = 0;
    virtual int32_t ReadPort(int32_t port, uint8_t &value) = 0;
    // The byte output port `port` drives now.
    virtual int32_t ReadOutputPort(int32_t port, uint8_t &value) = 0;
    virtual int32_t WritePort(int32_t port, uint8_t value) = 0;
    virtual void Release() = 0;
};

using DigitalIoMaker = std::function<std::unique_ptr<DigitalIoBackend>()>;

// A new, unselected backend from the installed maker.
std::unique_ptr<DigitalIoBackend> MakeDigitalIo();
// Installs a maker; an empty one restores comedi's.
void SetDigitalIoMaker(DigitalIoMaker maker);

} // namespace hardware
