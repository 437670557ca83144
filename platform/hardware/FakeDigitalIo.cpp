#include "FakeDigitalIo.h"

#include "DigitalIoCodes.h"

namespace hardware {

namespace {

std::map<int32_t, FakeDigitalBoard> &boards()
{
    static std::map<int32_t, FakeDigitalBoard> all;
    return all;
}

bool validPort(int32_t port)
{
    return port >= 0 && port < 8;
}

} // namespace

FakeDigitalBoard &FakeDigitalIo::Board(int32_t deviceNumber)
{
    return boards()[deviceNumber];
}

void FakeDigitalIo::Reset()
{
    boards().clear();
}

void FakeDigitalIo::Install()
{
    SetDigitalIoMaker([] { return std::make_unique<FakeDigitalIo>(); });
}

FakeDigitalBoard *FakeDigitalIo::board() const
{
    const auto found = boards().find(m_device);
    return found == boards().end() ? nullptr : &found->second;
}

int32_t FakeDigitalIo::SelectDevice(int32_t deviceNumber, int32_t accessMode)
{
    Release();
    const auto found = boards().find(deviceNumber);
    if (found == boards().end())
        return kDioDeviceNotExist;
    const auto code = found->second.selectCodes.find(accessMode);
    if (code != found->second.selectCodes.end() && code->second != kDioSuccess)
        return code->second;
    m_device = deviceNumber;
    return kDioSuccess;
}

int32_t FakeDigitalIo::ReadPort(int32_t port, uint8_t &value)
{
    FakeDigitalBoard *b = board();
    if (!b)
        return kDioDeviceNotOpen;
    if (!validPort(port))
        return kDioParameterOutOfRange;
    ++b->reads;
    if (b->readCode != kDioSuccess)
        return b->readCode;
    value = b->inputs[size_t(port)];
    return kDioSuccess;
}

int32_t FakeDigitalIo::ReadOutputPort(int32_t port, uint8_t &value)
{
    FakeDigitalBoard *b = board();
    if (!b)
        return kDioDeviceNotOpen;
    if (!validPort(port))
        return kDioParameterOutOfRange;
    value = b->outputs[size_t(port)];
    return kDioSuccess;
}

int32_t FakeDigitalIo::WritePort(int32_t port, uint8_t value)
{
    FakeDigitalBoard *b = board();
    if (!b)
        return kDioDeviceNotOpen;
    if (!validPort(port))
        return kDioParameterOutOfRange;
    if (b->writeCode != kDioSuccess)
        return b->writeCode;
    b->outputs[size_t(port)] = value;
    b->writes.append({port, value});
    return kDioSuccess;
}

} // namespace hardware
