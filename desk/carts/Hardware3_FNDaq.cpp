// The DAQNavi routines of the line table, over the hardware manager's digital
// I/O elements.
#include "Hardware3_FN.h"
#include "frmHardwareManager3.h"

#include "errors/ErrorReporting.h"

#include "hardware/DigitalIoBackend.h"
#include "hardware/DigitalIoCodes.h"

namespace Hardware3_FN {

namespace {

// The backend for a card, made on first use and kept in the manager's array, which owns it;
// callers borrow the pointer. An index outside 0 to 3 gives nullptr, so a card number from outside
// must have the result tested.
hardware::DigitalIoBackend *element(std::array<std::unique_ptr<hardware::DigitalIoBackend>, 4> &elements,
                                    int16_t index)
{
    if (index < 0 || index >= int16_t(elements.size()))
        return nullptr;
    if (!elements[size_t(index)])
        elements[size_t(index)] = hardware::MakeDigitalIo();
    return elements[size_t(index)].get();
}

void report(const char *action, int32_t code, bool silent)
{
    qlGeneral::ReportProblem(QString::fromLatin1(action), DAQErrorText(code), silent);
}

} // namespace

// Tries a device out on element 0, the object card 0 also uses. Mode 1 selects it for reading and
// returns the code of a trial read, mode 2 selects it for writing, and another mode does nothing
// and returns 0. A refused selection is reported and gives -1.
int32_t SelectDAQDevice(int32_t DeviceNumber, int32_t Mode, bool Silent)
{
    desk::frmHardwareManager3 &manager = desk::frmHardwareManager3::Instance();
    if (Mode == 1) {
        hardware::DigitalIoBackend *probe = element(manager.ctlDAQInput, 0);
        const int32_t selected = probe->SelectDevice(DeviceNumber, hardware::kDioAccessRead);
        if (selected != hardware::kDioSuccess) {
            report("setting the Advantech DAQ Selected Device to read the input status", selected, Silent);
            return -1;
        }
        uint8_t value = 0;
        // The byte read is thrown away: what counts is whether the port answers. The code is kept
        // so that the device can be released before returning.
        const int32_t read = probe->ReadPort(0, value);
        probe->Release();
        return read;
    }
    if (Mode == 2) {
        hardware::DigitalIoBackend *probe = element(manager.ctlDAQOutput, 0);
        const int32_t selected = probe->SelectDevice(DeviceNumber, hardware::kDioAccessWrite);
        // Released before the result is looked at, so the success and the failure path both let
        // the device go.
        probe->Release();
        if (selected != hardware::kDioSuccess) {
            report("setting the Advantech DAQ Selected Device to read the output status", selected, Silent);
            return -1;
        }
        return 0;
    }
    return 0;
}

int32_t ReadDAQPort(int16_t Card, int32_t Port, uint8_t &Value)
{
    hardware::DigitalIoBackend *input = element(desk::frmHardwareManager3::Instance().ctlDAQInput, Card);
    if (!input)
        return hardware::kDioUndefinedError;
    uint8_t read = 0;
    const int32_t code = input->ReadPort(Port, read);
    // Value is written on success alone, so after a failed read the caller still holds what it had
    // before.
    if (code == hardware::kDioSuccess)
        Value = read;
    return code;
}

int32_t WriteDAQPort(int16_t Card, int32_t Port, uint8_t Value)
{
    hardware::DigitalIoBackend *output = element(desk::frmHardwareManager3::Instance().ctlDAQOutput, Card);
    // element() makes a missing backend, so a non-null pointer does not show that a device was
    // chosen; Selected() has to be asked as well.
    if (!output || !output->Selected())
        return hardware::kDioUndefinedError;
    return output->WritePort(Port, Value);
}

} // namespace Hardware3_FN
