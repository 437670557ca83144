// The hardware manager's Advantech digital I/O boards, both kinds over the
// digital I/O backend: the driver card, one board opened for the card, and
// the DAQNavi device, an input and an output element of the manager. The
// first NumberInputs lines are inputs, read port by port (eight lines a
// port), the next NumberOutputs lines outputs, written port by port.
#include "frmHardwareManager3.h"

#include "errors/ErrorReporting.h"
#include "services/Interaction.h"
#include "trace/Trace.h"

#include "hardware/DigitalIoBackend.h"
#include "hardware/DigitalIoCodes.h"

#include <QCoreApplication>

#include <cmath>

namespace desk {

using namespace Hardware3_FN;

namespace {

// Matches the six elements per card in miLastOutput. The polling loops skip a board port outside 0
// to 5, which keeps the index into that array in range.
constexpr int kOutputPortsHeld = 6;

// A count of lines as whole ports, halves to the even number.
int32_t ports(int16_t lines)
{
    // For example, 16 lines give 2 ports, 12 lines give 1.5 and so 2, and 4 lines give 0.5 and so
    // 0.
    return int32_t(std::nearbyint(lines / 8.0));
}

// True for the boards whose output ports are numbered on after their input ports. Board 153 counts
// among them only when it is reached through DAQNavi, so the same board can get different port
// numbers on the two routes.
bool numbersPortsAcross(int16_t boardId, bool daqNavi)
{
    switch (boardId) {
    case 6:
    case 8:
    case 9:
    case 39:
        return true;
    case 153:
        return daqNavi;
    default:
        return false;
    }
}

// Line `line` (from 1) of card `card`, or null outside the card's 100 lines.
HardwareLine *lineOf(int16_t card, int line)
{
    // Whole ports can reach past the end of the line table, so callers test for null before they
    // touch a line. Cards and lines count from 1, the arrays from 0.
    if (line < 1 || line > kLinesPerCard)
        return nullptr;
    return &HardwareCards()[size_t(card - 1)].Lines[size_t(line - 1)];
}

} // namespace

// Turns an output port counted from 0 within the card's outputs into the number the board expects.
// With 16 inputs, output port 1 becomes 2 + 1 = 3 on a board that numbers across, and stays 1 on
// the others.
int32_t frmHardwareManager3::boardPort(int16_t card, int32_t outputPort, bool daqNavi) const
{
    const HardwareCard &slot = HardwareCards()[size_t(card - 1)];
    return numbersPortsAcross(slot.BoardID, daqNavi) ? ports(slot.NumberInputs) + outputPort : outputPort;
}

uint8_t frmHardwareManager3::outputByte(int16_t card, int32_t outputPort)
{
    const HardwareCard &slot = HardwareCards()[size_t(card - 1)];
    uint8_t byte = 0;
    for (int j = 1; j <= 8; ++j) {
        const int line = slot.NumberInputs + outputPort * 8 + j;
        if (lineOf(card, line) && outputLevel(card, int16_t(line)))
            byte = uint8_t(byte | (1u << (j - 1)));
    }
    return byte;
}

void frmHardwareManager3::pollingResult(int16_t card, const QString &action, int32_t code)
{
    // The first use of a card and action creates the entry as false, so a first failure is
    // reported. The action text is part of the key and must therefore stay the same from cycle to
    // cycle.
    bool &failing = m_failing[{card, action}];
    if (code == hardware::kDioSuccess) {
        failing = false;
        return;
    }
    const QString text = DAQErrorText(code);
    if (failing) {
        qlGeneral::WriteTrace(QStringLiteral("Still failing: ") + action + QStringLiteral(" : ") + text,
                              qlGeneral::kTraceStepLevel);
        return;
    }
    // Set before the report, so that a cycle running while the report is up would only trace the
    // failure.
    failing = true;
    qlGeneral::ReportProblem(action, text, mbSilent);
}

bool frmHardwareManager3::openDriverCard(int16_t card)
{
    HardwareCard &slot = HardwareCards()[size_t(card - 1)];
    slot.DriverHandle = 0;
    auto &board = m_driverBoards[size_t(card)];
    board = hardware::MakeDigitalIo();
    // A single output line is enough to need write access; a card with inputs alone is opened for
    // reading.
    const int32_t mode = slot.NumberOutputs > 0 ? hardware::kDioAccessWrite : hardware::kDioAccessRead;
    const int32_t code = board->SelectDevice(slot.DeviceNumber, mode);
    // A missing driver gets its own message, apart from a board that refuses the connection. Both
    // paths drop the board and leave DriverHandle at 0, which makes pollDriverCard return at once.
    if (code == hardware::kDioDriverNotFound) {
        qlGeneral::ReportProblem(
            QStringLiteral("trying to load the Advantech Driver to 'open' the hardware card %1 to use").arg(card),
            DAQErrorText(code), mbSilent);
        board.reset();
        return false;
    }
    if (code != hardware::kDioSuccess) {
        qlGeneral::ReportProblem(QStringLiteral("connecting to the Advantech Card for Hardware Card %1").arg(card),
                                 DAQErrorText(code), mbSilent);
        board.reset();
        return false;
    }
    // Here the handle is just an open flag, 0 or 1. A port that can't be read below doesn't undo
    // the opening.
    slot.DriverHandle = 1;
    // The outputs start from what the board drives.
    for (int32_t p = 0; p < ports(slot.NumberOutputs); ++p) {
        uint8_t driven = 0;
        const int32_t read = board->ReadOutputPort(boardPort(card, p, false), driven);
        if (read != hardware::kDioSuccess) {
            qlGeneral::ReportProblem(
                QStringLiteral("reading data from the Advantech Card for Hardware Card %1").arg(card),
                DAQErrorText(read), mbSilent);
            // The lines of this port keep the states they had; the other ports are still read.
            continue;
        }
        for (int j = 1; j <= 8; ++j)
            if (HardwareLine *line = lineOf(card, slot.NumberInputs + p * 8 + j)) {
                // An active-low line is on when its bit is 0: bit 1 with ActiveLow gives false,
                // bit 0 with ActiveLow gives true.
                line->State = bool(driven & (1u << (j - 1))) != line->ActiveLow;
                // Both states agree after opening, so the adopted level does not stand as a
                // difference between them.
                line->PreviousState = line->State;
            }
    }
    return true;
}

void frmHardwareManager3::pollDriverCard(int16_t card, int32_t DoHardware)
{
    const HardwareCard &slot = HardwareCards()[size_t(card - 1)];
    hardware::DigitalIoBackend *board = m_driverBoards[size_t(card)].get();
    if (slot.DriverHandle == 0 || !board)
        return;
    if (DoHardware & 1) {
        for (int32_t p = 0; p < ports(slot.NumberInputs); ++p) {
            uint8_t levels = 0;
            const int32_t code = board->ReadPort(p, levels);
            pollingResult(card, QStringLiteral("reading data from the Advantech Card for Hardware Card %1").arg(card),
                          code);
            // Without this skip the zeros in `levels` would be taken as real input levels.
            if (code != hardware::kDioSuccess)
                continue;
            for (int b = 0; b < 8; ++b)
                if (lineOf(card, p * 8 + b + 1))
                    takeInput(card, int16_t(p * 8 + b + 1), levels & (1u << b));
        }
    }
    if (DoHardware & 2) {
        for (int32_t p = 0; p < ports(slot.NumberOutputs); ++p) {
            const int32_t q = boardPort(card, p, false);
            if (q < 0 || q >= kOutputPortsHeld)
                continue;
            uint8_t driven = 0;
            // A failed read-back isn't reported; the port then counts as driving 0.
            if (board->ReadOutputPort(q, driven) != hardware::kDioSuccess)
                driven = 0;
            const uint8_t byte = outputByte(card, p);
            int16_t &last = miLastOutput[size_t(card)][size_t(q)];
            // Comparing with the level read back as well as the last byte means a port is written
            // again when the board no longer drives what was sent, even if the lines have not
            // changed.
            if (driven != byte || last != byte)
                pollingResult(card,
                              QStringLiteral("updating the outputs on the Advantech Card for Hardware Card %1").arg(card),
                              board->WritePort(q, byte));
            last = byte;
        }
    }
}

void frmHardwareManager3::closeDriverCard(int16_t card)
{
    HardwareCard &slot = HardwareCards()[size_t(card - 1)];
    if (auto &board = m_driverBoards[size_t(card)]) {
        board->Release();
        board.reset();
    }
    // The slot may hold another kind of card, whose handle is left alone.
    if (slot.CardType == hctAdvantechDriver)
        slot.DriverHandle = 0;
}

// Probes the input and output sides separately and returns true when at least one probe succeeds,
// so a device with only one of them can still be used.
bool frmHardwareManager3::openDaqCard(int16_t card)
{
    const HardwareCard &slot = HardwareCards()[size_t(card - 1)];
    const int32_t device = slot.DeviceNumber;
    bool up = false;
    const struct {
        int32_t mode;
        int32_t accessMode;
        // A reference to the manager's own pointer, so an element made in the loop stays with the
        // manager.
        std::unique_ptr<hardware::DigitalIoBackend> &element;
        const char *side;
    } sides[] = {{1, hardware::kDioAccessRead, ctlDAQInput[size_t(card)], "input"},
                 {2, hardware::kDioAccessWrite, ctlDAQOutput[size_t(card)], "output"}};
    for (const auto &side : sides) {
        const int32_t tried = SelectDAQDevice(device, side.mode, mbSilent);
        if (tried != 0) {
            qlGeneral::WriteTrace(QStringLiteral("DAQNavi device %1 for %2 : %3")
                                      .arg(card)
                                      .arg(QString::fromLatin1(side.side), DAQErrorText(tried)),
                                  qlGeneral::kTraceStepLevel);
            continue;
        }
        // An element from an earlier opening is reused, since closeDaqCard releases it without
        // destroying it.
        if (!side.element)
            side.element = hardware::MakeDigitalIo();
        const int32_t code = side.element->SelectDevice(device, side.accessMode);
        if (code != hardware::kDioSuccess)
            qlGeneral::ReportProblem(QStringLiteral("initialising the Advantech DAQ Device (%1) for %2")
                                         .arg(device)
                                         .arg(QString::fromLatin1(side.side)),
                                     DAQErrorText(code), mbSilent);
        up = true;
    }
    return up;
}

// Unlike pollDriverCard, this takes no DoHardware and handles inputs and outputs in every call.
void frmHardwareManager3::pollDaqCard(int16_t card)
{
    const HardwareCard &slot = HardwareCards()[size_t(card - 1)];
    if (slot.DeviceNumber < 0)
        return;
    for (int32_t p = 0; p < ports(slot.NumberInputs); ++p) {
        uint8_t levels = 0;
        if (ReadDAQPort(card, p, levels) != hardware::kDioSuccess)
            continue;
        for (int b = 0; b < 8; ++b)
            if (lineOf(card, p * 8 + b + 1))
                takeInput(card, int16_t(p * 8 + b + 1), levels & (1u << b));
    }
    for (int32_t p = 0; p < ports(slot.NumberOutputs); ++p) {
        const int32_t q = boardPort(card, p, true);
        if (q < 0 || q >= kOutputPortsHeld)
            continue;
        const uint8_t byte = outputByte(card, p);
        int16_t &last = miLastOutput[size_t(card)][size_t(q)];
        // The only comparison is with the byte last handled here; the board's outputs are not read
        // back as they are for the driver card.
        if (last == byte)
            continue;
        const int32_t code = WriteDAQPort(card, q, byte);
        if (code != hardware::kDioSuccess && !mbSilent)
            services::msgBox(QStringLiteral("There was a problem updating the outputs on the Advantech DAQNavi card %1"
                                            ", and the error message was:\n\n")
                                     .arg(card) +
                                 DAQErrorText(code),
                             services::vbExclamation, QCoreApplication::applicationName());
        last = byte;
    }
}

void frmHardwareManager3::closeDaqCard(int16_t card)
{
    if (ctlDAQInput[size_t(card)])
        ctlDAQInput[size_t(card)]->Release();
    if (ctlDAQOutput[size_t(card)])
        ctlDAQOutput[size_t(card)]->Release();
}

} // namespace desk
