/*
 * Gives the hardware tests a common fixture that swaps the manager's surroundings for ones a test
 * controls. SetUp installs the recording callback, a hand-moved clock, a fixed time of day and the
 * fake boards, and TearDown takes them out again after unloading the window. Between the two, a
 * test fills the global card table, loads the manager, runs cycles and reads the results from the
 * callback, the row list or the message boxes. The card table and the manager's instance are
 * shared by the whole process, so what a test leaves behind would reach the next one.
 */
#pragma once
// What the hardware manager's tests share: an empty line table and the
// in-memory boards before each test, a host callback that writes down what it
// hears, a clock the test moves, and the manager unloaded afterwards.

#include "carts/Hardware3_FN.h"
#include "carts/frmHardwareManager3.h"

#include "ScopedConfigFolders.h"
#include "TestEnvironment.h"

#include "hardware/DigitalIoBackend.h"
#include "hardware/FakeDigitalIo.h"

#include <QStringList>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <chrono>

namespace hardwaretest {

// Keeps calls in the order they came, so tests can compare the exact sequence. Nothing empties the
// list but the test itself.
class RecordingCallback : public IHardware3Callback {
public:
    void ProcessHardware(int16_t card, int16_t line) override
    {
        calls << QStringLiteral("Process %1 %2").arg(card).arg(line);
    }
    void ProcessAnalogueLine(int16_t card, int16_t axis) override
    {
        calls << QStringLiteral("Analogue %1 %2").arg(card).arg(axis);
    }
    QStringList calls;
};

class HardwareManagerRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        Hardware3_FN::ResetHardwareCards();
        Hardware3_FN::RegisterHardwareCallback(&callback);
        // The lambda holds this fixture's address, so TearDown has to replace the clock before the
        // fixture is destroyed.
        Hardware3_FN::SetHardwareClock([this] { return now; });
        // A whole second falls in a lit part of the flash, so flashing lines are lit unless a test
        // moves the time.
        desk::frmHardwareManager3::setTimeOfDaySource([] { return QTime(10, 0, 0); });
        hardware::FakeDigitalIo::Reset();
        hardware::FakeDigitalIo::Install();
        testsupport::freshAnswerer();
    }
    void TearDown() override
    {
        // The window goes first, while the clock, callback and boards it ran with are still in
        // place.
        desk::frmHardwareManager3::UnloadInstance();
        desk::frmHardwareManager3::setTimeOfDaySource({});
        desk::frmHardwareManager3::setCommandLine(std::nullopt);
        hardware::SetDigitalIoMaker({});
        hardware::FakeDigitalIo::Reset();
        Hardware3_FN::SetHardwareClock({});
        Hardware3_FN::RegisterHardwareCallback(nullptr);
        Hardware3_FN::ResetHardwareCards();
    }

    // Cards and lines are counted from 1 in the tests and from 0 in the table. Neither helper
    // checks its range, so 0 would wrap to a huge index.
    static Hardware3_FN::HardwareCard &card(int c) { return Hardware3_FN::HardwareCards()[size_t(c - 1)]; }
    static Hardware3_FN::HardwareLine &line(int c, int n) { return card(c).Lines[size_t(n - 1)]; }
    // Card c of a kind with `lines` lines of the given type.
    static void setCard(int c, int32_t kind, int lines, int32_t lineType = Hardware3_FN::hltOutput)
    {
        // Only the kind, the line count and the first `lines` lines are set. Input and output
        // counts, board and device numbers stay as they were, and tests that need them set them
        // afterwards.
        card(c).CardType = kind;
        card(c).NumberLines = int16_t(lines);
        for (int n = 1; n <= lines; ++n) {
            line(c, n).LineType = lineType;
            line(c, n).Description = QStringLiteral("Line %1").arg(n);
        }
    }
    static desk::frmHardwareManager3 &manager() { return desk::frmHardwareManager3::Instance(); }
    // The manager's list as "key|ref|status|description|assigned" per row.
    static QStringList rows()
    {
        QStringList out;
        QTreeWidget *list = manager().lvwHardware;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = list->topLevelItem(i);
            out << QStringList{row->data(0, Qt::UserRole).toString(), row->text(0), row->text(1), row->text(2),
                               row->text(3)}
                       .join(QLatin1Char('|'));
        }
        return out;
    }
    static QTreeWidgetItem *row(const QString &key)
    {
        QTreeWidget *list = manager().lvwHardware;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->data(0, Qt::UserRole).toString() == key)
                return list->topLevelItem(i);
        return nullptr;
    }
    static void showNormal()
    {
        manager().showNormal();
        manager().setWindowState(Qt::WindowNoState);
    }
    // The prompts of the message boxes shown since the last call.
    static QStringList boxes()
    {
        QStringList prompts;
        for (const auto &shown : testsupport::TestEnvironment::instance().answerer().shown(QStringLiteral("msgbox")))
            prompts << shown.prompt;
        // Emptying the record makes each call a fresh count, so a test that needs the prompts
        // twice must keep the returned list.
        testsupport::TestEnvironment::instance().answerer().clear();
        return prompts;
    }

    // As a member of the base it is constructed before the members of derived fixtures, such as a
    // SerialPair, whose constructor writes its port name into the hardware configuration.
    testsupport::ScopedConfigFolders config;
    RecordingCallback callback;
    // Stands still until a test adds to it, so a pulse lasts exactly as long as the test says.
    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
};

} // namespace hardwaretest
