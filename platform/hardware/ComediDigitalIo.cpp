/*
 * Reads and writes digital lines in ports of eight through comedilib. SelectDevice() must succeed
 * first: it opens the device and chooses the subdevices the other calls use, and until then they
 * answer kDioDeviceNotOpen. Port n covers channels n * 8 to n * 8 + 7. Release() closes the
 * device, and both a new selection and the destructor go through it.
 */
#include "ComediDigitalIo.h"

#include "DigitalIoCodes.h"

#include <comedilib.h>

#include <QFile>
#include <cerrno>

namespace hardware {

namespace {

// One prefix for the whole process; changing it affects later selections, not a device already
// open.
QString &devicePrefix()
{
    static QString prefix = QStringLiteral("/dev/comedi");
    return prefix;
}

int firstSubdevice(comedi_t *device, int type)
{
    return comedi_find_subdevice_by_type(device, type, 0);
}

int32_t openFailure(int error)
{
    switch (error) {
    case ENOENT:
        return kDioDeviceNotExist;
    case ENODEV:
    case ENXIO:
        // The node is there but no comedi driver is attached to it.
        return kDioDriverNotFound;
    case EACCES:
    case EPERM:
        return kDioPrivilegeNotHeld;
    default:
        return kDioDeviceUnrecognized;
    }
}

// The limit matches m_portsSetToOutput, which is tested with 1u << port; a larger shift would be
// undefined for a 32-bit value.
bool validPort(int32_t port)
{
    return port >= 0 && port < 32;
}

} // namespace

ComediDigitalIo::~ComediDigitalIo()
{
    Release();
}

QString ComediDigitalIo::DevicePrefix()
{
    return devicePrefix();
}

void ComediDigitalIo::SetDevicePrefix(const QString &prefix)
{
    devicePrefix() = prefix;
}

int32_t ComediDigitalIo::SelectDevice(int32_t deviceNumber, int32_t accessMode)
{
    // Whatever was open is closed even if this selection then fails.
    Release();
    if (deviceNumber < 0)
        return kDioDeviceNotExist;
    // comedilib prints its own complaints unless told not to.
    comedi_loglevel(0);
    const QByteArray path = QFile::encodeName(devicePrefix() + QString::number(deviceNumber));
    // Cleared so that openFailure() does not judge by an error left from an earlier call.
    errno = 0;
    comedi_t *device = comedi_open(path.constData());
    if (!device)
        return openFailure(errno);
    // A subdevice made for one direction is preferred; a bidirectional one is the fallback, for
    // input and output alike.
    int input = firstSubdevice(device, COMEDI_SUBD_DI);
    if (input < 0)
        input = firstSubdevice(device, COMEDI_SUBD_DIO);
    int output = firstSubdevice(device, COMEDI_SUBD_DO);
    const bool bidirectional = output < 0;
    if (bidirectional)
        output = firstSubdevice(device, COMEDI_SUBD_DIO);
    // Only the direction asked for must exist. The other may stay at -1, and its calls then answer
    // kDioFunctionNotSupported.
    const bool usable = accessMode == kDioAccessWrite ? output >= 0 : input >= 0;
    if (!usable) {
        comedi_close(device);
        return kDioFunctionNotSupported;
    }
    m_device = device;
    m_input = input;
    m_output = output;
    m_outputBidirectional = bidirectional;
    m_portsSetToOutput = 0;
    return kDioSuccess;
}

int32_t ComediDigitalIo::readBits(int subdevice, int32_t port, uint8_t &value)
{
    if (!m_device)
        return kDioDeviceNotOpen;
    if (subdevice < 0)
        return kDioFunctionNotSupported;
    if (!validPort(port))
        return kDioParameterOutOfRange;
    unsigned int bits = 0;
    // A write mask of 0 changes no line and only reads. Port 2 starts at channel 16, and the low
    // eight bits are its lines.
    if (comedi_dio_bitfield2(m_device, unsigned(subdevice), 0, &bits, unsigned(port * 8)) < 0)
        return kDioIoTimeout;
    value = uint8_t(bits & 0xFFu);
    return kDioSuccess;
}

int32_t ComediDigitalIo::ReadPort(int32_t port, uint8_t &value)
{
    return readBits(m_input, port, value);
}

int32_t ComediDigitalIo::ReadOutputPort(int32_t port, uint8_t &value)
{
    return readBits(m_output, port, value);
}

int32_t ComediDigitalIo::WritePort(int32_t port, uint8_t value)
{
    if (!m_device)
        return kDioDeviceNotOpen;
    if (m_output < 0)
        return kDioFunctionNotSupported;
    if (!validPort(port))
        return kDioParameterOutOfRange;
    // Bidirectional lines must be switched to output before the first write. The port's bit is set
    // only once all eight are switched, so a failure part way makes the next write configure them
    // all again.
    if (m_outputBidirectional && !(m_portsSetToOutput & (1u << port))) {
        for (int channel = 0; channel < 8; ++channel)
            if (comedi_dio_config(m_device, unsigned(m_output), unsigned(port * 8 + channel), COMEDI_OUTPUT) < 0)
                return kDioIoTimeout;
        m_portsSetToOutput |= 1u << port;
    }
    unsigned int bits = value;
    // The mask 0xFF limits the change to this port's eight lines.
    if (comedi_dio_bitfield2(m_device, unsigned(m_output), 0xFFu, &bits, unsigned(port * 8)) < 0)
        return kDioIoTimeout;
    return kDioSuccess;
}

// May be called with nothing open. Clearing the port bits makes the next device configure its
// lines afresh.
void ComediDigitalIo::Release()
{
    if (m_device)
        comedi_close(m_device);
    m_device = nullptr;
    m_input = m_output = -1;
    m_portsSetToOutput = 0;
}

} // namespace hardware
