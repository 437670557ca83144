// The hardware manager's serial I/O card: a unit of eight lines on a serial
// port spoken to in short text messages ending with a carriage return:
// "!C<mask>" names its input lines, "!W<byte>" sets its outputs, "!R" asks
// for the inputs, and it answers "!I<byte>" with their levels.
#include "frmHardwareManager3.h"

#include "errors/ErrorReporting.h"
#include "trace/Trace.h"
#include "vb/VbMath.h"

#include <QSerialPort>

#include <algorithm>

namespace desk {

using namespace Hardware3_FN;

namespace {

// Opens a unit's port, tells it which lines are inputs, and exchanges outputs and inputs with it
// when polled. A poll sends its request and returns; the answer comes later through the port's
// readyRead signal to commSerialPort_OnComm, which joins the fragments in msInBuffer and hands
// finished input messages to parseSerialReply. That stores the levels in the card's lines and
// reports changes to the callback. Cards and lines count from 1: HardwareCards() and Lines are
// indexed one lower, while the port, buffer and last-output arrays use the card number itself.
constexpr int kSerialLines = 8;
// What the receive buffer keeps of text that is not consumed (while checking
// is off, or a message that never ends).
constexpr qsizetype kMaximumBuffered = 4096;

// "9600,n,8,1": speed, parity, data bits, stop bits.
void applySettings(QSerialPort &port, const QString &settings)
{
    const QStringList parts = settings.split(QLatin1Char(','));
    // Fields missing at the end take their fallback, so "4800,e" also means 8 data bits and 1 stop
    // bit.
    const auto part = [&](int index, const char *fallback) {
        return index < parts.size() ? parts[index].trimmed() : QString::fromLatin1(fallback);
    };
    const int speed = part(0, "9600").toInt();
    port.setBaudRate(speed > 0 ? speed : 9600);
    switch (part(1, "n").toLower().front().toLatin1()) {
    case 'e':
        port.setParity(QSerialPort::EvenParity);
        break;
    case 'o':
        port.setParity(QSerialPort::OddParity);
        break;
    case 'm':
        port.setParity(QSerialPort::MarkParity);
        break;
    case 's':
        port.setParity(QSerialPort::SpaceParity);
        break;
    default:
        port.setParity(QSerialPort::NoParity);
        break;
    }
    const int bits = part(2, "8").toInt();
    // The range is checked before the cast because the enumerators have the values 5 to 8; a 9, or
    // text that is no number, becomes 8 data bits.
    port.setDataBits(bits >= 5 && bits <= 8 ? QSerialPort::DataBits(bits) : QSerialPort::Data8);
    const QString stop = part(3, "1");
    port.setStopBits(stop == QLatin1String("2")     ? QSerialPort::TwoStop
                     : stop == QLatin1String("1.5") ? QSerialPort::OneAndHalfStop
                                                    : QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
}

void send(QSerialPort &port, const QString &message)
{
    port.write((message + QLatin1Char('\r')).toLatin1());
    port.flush();
}

} // namespace

// False means that the device number lies outside 1 to 16. A port that fails to open is reported
// and still answers true; pollSerialCard then passes over it because it is not open.
bool frmHardwareManager3::openSerialCard(int16_t card)
{
    const HardwareCard &slot = HardwareCards()[size_t(card - 1)];
    const int32_t number = slot.DeviceNumber;
    if (number < 1 || number > 16)
        return false;
    // The reference puts a new port into the card's own slot. It is made and connected once, so
    // reopening a closed card does not make the handler run twice for one signal.
    QSerialPort *&port = commSerialPort[size_t(card)];
    if (!port) {
        port = new QSerialPort(this);
        connect(port, &QSerialPort::readyRead, this, [this, card] { commSerialPort_OnComm(card); });
    }
    port->setPortName(SerialPortDevice(number));
    if (!port->open(QIODevice::ReadWrite)) {
        qlGeneral::ReportProblem(QStringLiteral("opening Serial Port %1 for serial I/O card").arg(number),
                                 port->errorString(), mbSilent);
        return true;
    }
    applySettings(*port, SerialPortSettings(number));
    int mask = 0;
    for (int i = 1; i <= kSerialLines; ++i)
        if (slot.Lines[size_t(i - 1)].LineType == hltInput)
            mask |= 1 << (i - 1);
    send(*port, QStringLiteral("!C%1").arg(mask));
    return true;
}

void frmHardwareManager3::pollSerialCard(int16_t card, int32_t DoHardware)
{
    QSerialPort *port = commSerialPort[size_t(card)];
    const HardwareCard &slot = HardwareCards()[size_t(card - 1)];
    if (!port || !port->isOpen() || slot.DeviceNumber <= 0)
        return;
    int16_t byte = 0;
    bool inputsWanted = false;
    for (int16_t i = 1; i <= kSerialLines; ++i) {
        const int32_t type = slot.Lines[size_t(i - 1)].LineType;
        if (type == hltInput && (DoHardware & 1))
            inputsWanted = true;
        else if (type == hltOutput && (DoHardware & 2) && outputLevel(card, i))
            byte = int16_t(byte | (1 << (i - 1)));
    }
    int16_t &last = miLastOutput[size_t(card)][0];
    if (byte != last && (DoHardware & 2))
        send(*port, QStringLiteral("!W%1").arg(byte));
    if (inputsWanted)
        send(*port, QStringLiteral("!R"));
    last = byte;
}

// The port object stays in its slot with its readyRead connection, ready for openSerialCard to
// open it again.
void frmHardwareManager3::closeSerialCard(int16_t card)
{
    QSerialPort *port = commSerialPort[size_t(card)];
    if (port && port->isOpen())
        port->close();
}

void frmHardwareManager3::commSerialPort_OnComm(int16_t Index)
{
    QSerialPort *port = commSerialPort[size_t(Index)];
    if (!port)
        return;
    QString &buffer = msInBuffer[size_t(Index)];
    // Drops what stands before the first "!", such as the tail of a message whose start was lost:
    // "05\r!I3\r" becomes "!I3\r". Without a "!" the buffer is emptied.
    const auto resynchronise = [&buffer] {
        if (buffer.startsWith(QLatin1Char('!')))
            return;
        const qsizetype start = buffer.indexOf(QLatin1Char('!'));
        buffer = start < 0 ? QString() : buffer.mid(start);
    };
    const auto messageWaiting = [&] { return mbCheckingEnabled && buffer.contains(QLatin1Char('\r')); };
    // Each pass takes at most one message, so "!I5\r!I4\r" arriving together needs two passes,
    // while a lone "!I1" stays buffered until its carriage return comes. With checking off nothing
    // is taken out, and the loop ends once the port has no more bytes.
    do {
        if (port->bytesAvailable() > 0)
            buffer += QString::fromLatin1(port->readAll()).toUpper();
        resynchronise();
        if (buffer.size() > kMaximumBuffered) {
            // The unit never ends what it sends, or nobody consumes it: keep
            // the newest text from a message start.
            buffer = buffer.right(kMaximumBuffered);
            resynchronise();
        }
        if (messageWaiting()) {
            const qsizetype end = buffer.indexOf(QLatin1Char('\r'));
            const QString message = buffer.left(end);
            buffer.remove(0, end + 1);
            if (message.startsWith(QLatin1String("!I")))
                parseSerialReply(Index, message);
        }
    } while (port->bytesAvailable() > 0 || messageWaiting());
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        UpdateDisplay();
}

void frmHardwareManager3::parseSerialReply(int16_t card, const QString &message)
{
    const double value = std::clamp(ql::vbVal(message.mid(2)), -32768.0, 32767.0);
    const int levels = ql::vbRoundToInt(value);
    HardwareCard &slot = HardwareCards()[size_t(card - 1)];
    for (int16_t i = 1; i <= kSerialLines; ++i) {
        HardwareLine &line = slot.Lines[size_t(i - 1)];
        if (line.LineType == hltInput)
            line.State = bool(levels & (1 << (i - 1))) != line.ActiveLow;
        // This test covers lines of every type. PreviousState is brought up to date before the
        // callback runs, so one change is reported once.
        if (line.State != line.PreviousState) {
            line.PreviousState = line.State;
            if (IHardware3Callback *callback = HardwareCallback())
                callback->ProcessHardware(card, i);
        }
    }
}

} // namespace desk
