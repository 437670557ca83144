// Shows the hardware manager with a serial I/O card on a pseudo-terminal and
// its eight studio lines, two of them on, and a DAQNavi board not fitted, on
// a real X server, and saves it as <folder>/frmHardwareManager3.png for a
// person to look at.
//   xvfb-run -a desk_hardware_manager_screenshots <folder>
#include "carts/Hardware3_FN.h"
#include "carts/frmHardwareManager3.h"

#include "ScopedConfigFolders.h"
#include "SerialPair.h"
#include "TestEnvironment.h"
#include "WindowPicture.h"

#include "hardware/FakeDigitalIo.h"

#include <QApplication>

// Builds a two-card table, loads the manager on it, puts lines into different states and saves a
// picture of the window. The serial card talks to a pseudo-terminal and the DAQNavi card to the
// fake backend, so no real hardware is needed. Table, backend and serial port must be ready before
// LoadSettings, and the window must be restored before the cycle, since only a normal window has
// its rows refreshed. The exit code is 0 only when the picture was saved.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;
    testsupport::ScopedConfigFolders config;
    hardware::FakeDigitalIo::Install();
    // The constructor records the terminal's name as port 1 in the configuration, which is why the
    // serial card below has device number 1 and why the configuration folders come first.
    hardwaretest::SerialPair unit(1);
    if (!unit.valid())
        return 1;

    using namespace Hardware3_FN;
    HardwareCard &serial = HardwareCards()[0];
    serial.CardType = hctSerialIO;
    serial.DeviceNumber = 1;
    serial.NumberLines = 8;
    const struct {
        int32_t type;
        const char *description;
        int32_t itemKey;
    } lines[] = {
        {hltInput, "Studio 1 microphone live", 0},  {hltOutput, "Player 1 on air light", 4},
        {hltInput, "Studio 2 fader start", 0},      {hltOutput, "Player 2 on air light", 4},
        {hltOutput, "Newsbooth red light", 0},      {hltOutput, "Transmitter changeover", 0},
        {hltOutput, "Player 3 cue light", 4},       {hltOutput, "Spare relay", 0},
    };
    // The table has eight entries to match NumberLines above. An item key other than 0 makes a row
    // show as assigned.
    for (size_t n = 0; n < std::size(lines); ++n) {
        serial.Lines[n].LineType = lines[n].type;
        serial.Lines[n].Description = QString::fromLatin1(lines[n].description);
        serial.Lines[n].ItemKey = lines[n].itemKey;
    }
    HardwareCard &board = HardwareCards()[1];
    board.CardType = hctDAQNavi;
    board.DeviceNumber = 0;
    board.NumberLines = 8;
    board.NumberOutputs = 8;
    for (int n = 0; n < 8; ++n) {
        board.Lines[size_t(n)].LineType = hltOutput;
        board.Lines[size_t(n)].Description = QStringLiteral("Studio 2 cue light %1").arg(n + 1);
    }
    hardware::FakeDigitalIo::Board(0);

    desk::frmHardwareManager3 &manager = desk::frmHardwareManager3::Instance();
    manager.setSilent(true);
    manager.LoadSettings(true);
    SetHardware(2, hlsOn);
    SetHardware(5, hlsFlash);
    SetHardware(102, hlsPulse);
    manager.RestoreWindow();
    manager.resize(620, 420);
    unit.send("!I1\r");
    manager.UpdateHardware(3);
    const bool saved = testsupport::saveWindowPicture(&manager, folder, QStringLiteral("frmHardwareManager3"));
    desk::frmHardwareManager3::UnloadInstance();
    hardware::SetDigitalIoMaker({});
    return saved ? 0 : 1;
}
