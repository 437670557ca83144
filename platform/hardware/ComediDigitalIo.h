#pragma once
// Digital I/O boards through comedi, the Linux way to Advantech's PCI boards:
// device n is "/dev/comedi<n>"; reading uses the board's first digital input
// subdevice (or its first bidirectional one), writing its first digital output
// subdevice (or bidirectional one, whose eight channels of a port are set to
// output on the first write). Port p is channels p x 8 to p x 8 + 7.

#include "DigitalIoBackend.h"

struct comedi_t_struct;

namespace hardware {

class ComediDigitalIo : public DigitalIoBackend {
public:
    ComediDigitalIo() = default;
    ~ComediDigitalIo() override;
    ComediDigitalIo(const ComediDigitalIo &) = delete;
    ComediDigitalIo &operator=(const ComediDigitalIo &) = delete;

    int32_t SelectDevice(int32_t deviceNumber, int32_t accessMode) override;
    bool Selected() const override { return m_device != nullptr; }
    int32_t ReadPort(int32_t port, uint8_t &value) override;
    int32_t ReadOutputPort(int32_t port, uint8_t &value) override;
    int32_t WritePort(int32_t port, uint8_t value) override;
    void Release() override;

    // The device nodes' path without the number ("/dev/comedi").
    static QString DevicePrefix();
    static void SetDevicePrefix(const QString &prefix);

private:
    int32_t readBits(int subdevice, int32_t port, uint8_t &value);

    comedi_t_struct *m_device = nullptr;
    int m_input = -1;
    int m_output = -1;
    bool m_outputBidirectional = false;
    uint32_t m_portsSetToOutput = 0;
};

} // namespace hardware
