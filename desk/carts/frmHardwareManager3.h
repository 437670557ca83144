#pragma once
// The hardware manager: connects the table of studio lines (Hardware3_FN) to
// the cards that carry them. For every card of the table it opens the device
// (a serial I/O card, an Advantech digital I/O board through the driver or
// the DAQNavi way, a joystick); then, every 100 ms, it reads the inputs into
// the line states, drives the outputs from them (flashing four times a second,
// pulses ending after a second), announces changed lines through the host's
// IHardware3Callback, and lists the cards and lines, a line switched by
// ticking its row. It lives in the notification area: after loading it is
// minimised and, where there is a notification area, hidden behind its icon;
// its close box and Escape minimise it again.
//
// One instance, made and loaded on first use; LoadSettings reads the table as
// it is, so whoever fills the table calls it afterwards.

#include "Hardware3_FN.h"

#include <QString>
#include <QTime>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QSerialPort;
class QSystemTrayIcon;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace hardware {
class DigitalIoBackend;
class JoystickDevice;
} // namespace hardware

namespace desk {

class frmHardwareManager3 : public QWidget {
    Q_OBJECT
public:
    // The instance, made and loaded when there is none.
    static frmHardwareManager3 &Instance();
    // The instance, or null while none was made.
    static frmHardwareManager3 *Existing();
    // The program's unload of the instance: closes every device.
    static void UnloadInstance();

    // Rebuilds the list and (re)opens every card's device from the table;
    // afterwards CheckingEnabled() is `EnableChecking`.
    void LoadSettings(bool EnableChecking);
    // Refreshes the line rows from the line states.
    void UpdateDisplay();
    // One polling cycle: bit 1 of `DoHardware` reads inputs, bit 2 writes
    // outputs; the timer passes 3.
    void UpdateHardware(int32_t DoHardware);
    void Form_KeyPress(int KeyAscii);

    bool ViewEnabled() const { return mbViewEnabled; }
    void setViewEnabled(bool enabled) { mbViewEnabled = enabled; }
    bool CheckingEnabled() const { return mbCheckingEnabled; }
    void setCheckingEnabled(bool enabled) { mbCheckingEnabled = enabled; }
    bool Silent() const { return mbSilent; }
    void setSilent(bool silent) { mbSilent = silent; }
    bool AnalogueHardware() const { return mbAnalogueHardware; }

    // Whether a flashing output is lit at this time of day: hundredths 0 to
    // 12, 25 to 37, 50 to 62 and 75 to 87 of every second.
    static bool FlashPhaseAt(const QTime &time);
    // A joystick axis position 0 to 65535 as the coarse value 0 to 4.
    static int16_t AnalogueValue(int32_t position);
    // The time of day the flash phase follows (the clock unless replaced).
    static void setTimeOfDaySource(std::function<QTime()> source);
    // The command line the window reads its switches from when it loads
    // (the program's arguments unless replaced).
    static void setCommandLine(std::optional<QString> commandLine);

    // Controls.
    QTreeWidget *lvwHardware = nullptr;
    QTimer *hwTimer = nullptr;
    QLabel *lblInput = nullptr;
    QLabel *lblOutput = nullptr;
    // Null where the desktop has no notification area.
    QSystemTrayIcon *trayIcon = nullptr;
    QMenu *mPopupSys = nullptr;
    QAction *mPopRestore = nullptr;
    // Element c serves card c (1 to 3).
    std::array<QSerialPort *, 4> commSerialPort{};
    // Element c serves card c; element 0 is the probe of SelectDAQDevice.
    std::array<std::unique_ptr<hardware::DigitalIoBackend>, 4> ctlDAQInput;
    std::array<std::unique_ptr<hardware::DigitalIoBackend>, 4> ctlDAQOutput;

    // What card c's serial port received and was not consumed yet.
    QString SerialBuffer(int16_t card) const { return msInBuffer[size_t(card)]; }
    // The receive step of card `Index`'s serial port.
    void commSerialPort_OnComm(int16_t Index);
    // A row's tick changed.
    void lvwHardware_ItemCheck(QTreeWidgetItem *row);
    // Brings the window back from the notification area or the task bar.
    void RestoreWindow();

    ~frmHardwareManager3() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    frmHardwareManager3();
    void Form_Load();
    void Form_Unload();
    void minimise();
    bool minimised() const;
    void layoutControls();
    void addColumns();
    void fitColumns();

    QTreeWidgetItem *addCardRow(int16_t card);
    void addLineRows(int16_t card);
    bool openCard(int16_t card, QTreeWidgetItem *cardRow);
    void closeCard(int16_t card);

    // The output and input rules shared by the card kinds.
    bool outputLevel(int16_t card, int16_t line);
    void takeInput(int16_t card, int16_t line, bool level);

    // Serial I/O card.
    bool openSerialCard(int16_t card);
    void pollSerialCard(int16_t card, int32_t DoHardware);
    void closeSerialCard(int16_t card);
    void parseSerialReply(int16_t card, const QString &message);

    // Advantech boards: the driver card and the DAQNavi device.
    bool openDriverCard(int16_t card);
    void pollDriverCard(int16_t card, int32_t DoHardware);
    void closeDriverCard(int16_t card);
    bool openDaqCard(int16_t card);
    void pollDaqCard(int16_t card);
    void closeDaqCard(int16_t card);
    int32_t boardPort(int16_t card, int32_t outputPort, bool daqNavi) const;
    uint8_t outputByte(int16_t card, int32_t outputPort);
    // Reports a failing call of a polling cycle once, traces it in every
    // cycle, and reports it again only after it succeeded in between.
    void pollingResult(int16_t card, const QString &action, int32_t code);

    // Joystick.
    bool openJoystick(int16_t card);
    void pollJoystick(int16_t card, int32_t DoHardware);

    bool mbViewEnabled = false;
    bool mbCheckingEnabled = false;
    bool mbSilent = false;
    bool mbAnalogueHardware = false;
    bool mbFlashPhase = false;
    bool mbLoadingRows = false;
    std::array<int, 4> miFirstRow{};
    std::array<std::array<int16_t, 6>, 4> miLastOutput{};
    std::array<QString, 5> msInBuffer;
    Qt::WindowStates mlPreviousWindowState = Qt::WindowNoState;
    // The driver card's board of card c.
    std::array<std::unique_ptr<hardware::DigitalIoBackend>, 4> m_driverBoards;
    std::array<std::unique_ptr<hardware::JoystickDevice>, 4> m_joysticks;
    // Polling calls failing now, by card and action.
    std::map<std::pair<int16_t, QString>, bool> m_failing;
};

// The start-up's studio hardware: fills the line table from the machine's
// configuration and, when a card is in use, loads the manager with checking
// on. False (nothing started) without a card in use.
bool StartStudioHardware();

} // namespace desk
