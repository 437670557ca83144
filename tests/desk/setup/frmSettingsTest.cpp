// The program settings dialog: OK waits for a change, the zoom and bulletin
// lists, the clock minutes with their correction, and Cancel in its three
// forms storing nothing.

#include "setup/cSettings.h"
#include "setup/frmSettings.h"

#include "listsettings/uListSettings.h"

#include "TestEnvironment.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

using setup::cSettings;
using setup::frmSettings;

// Both lists start from a value they do not show as such, and they treat it differently. Zoom 110
// appears as 125% and is stored as 125 on OK although nobody touched it; 12 bulletins select no
// entry, and the 12 survives.
TEST(frmSettings, OkWaitsForAChangeAndStoresTheListsAndOptions)
{
    auto &answerer = testsupport::freshAnswerer();
    cSettings settings;
    settings.BulletinReaderZoom = 110;
    settings.BulletinManagerNumberBulletins = 12;
    frmSettings dialog(settings);
    dialog.show();
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
    // Return would press a default OK button; while OK is disabled it must leave the dialog open.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.comboBulletinZoom->currentText(), "125%");
    EXPECT_EQ(dialog.comboBulletinManagerNumberBulletins->currentIndex(), -1);

    // A change in the option tree enables OK. It has to come before the click, because click() on
    // a disabled button does nothing.
    dialog.ctlSettings->setItemState("BulletinsSpeakToFile", 1);
    EXPECT_TRUE(dialog.cmdOK->isEnabled());
    dialog.cmdOK->click();
    EXPECT_FALSE(dialog.Cancelled);
    EXPECT_TRUE(settings.BulletinsSpeakToFile);
    EXPECT_EQ(settings.BulletinReaderZoom, 125);
    EXPECT_EQ(settings.BulletinManagerNumberBulletins, 12); // no entry chosen: kept
    EXPECT_TRUE(answerer.shown().isEmpty());
}

// The boxes hold minutes and the settings hold seconds, so 50 becomes 3000 and 55 becomes 3300.
// The comparison is strict: 55 against 55 is refused just like 55 against 50.
TEST(frmSettings, TheClockMinutesAreCorrectedAndMustWarnBeforeUrgent)
{
    const QString refused = "The 'Clock warning time' must be before the 'Urgent' time";
    // The zeros in the refused rows are not compared. 75 is brought down to 59 and stored as 59 *
    // 60 = 3540; an empty box counts as 0, which is before 5 and so passes.
    const struct {
        const char *warning;
        const char *urgent;
        bool stored;
        int warningSeconds, urgentSeconds;
    } cases[] = {{"55", "50", false, 0, 0},
                 {"55", "55", false, 0, 0},
                 {"50", "55", true, 3000, 3300},
                 {"10", "75", true, 600, 3540}, // Enter in the box: corrected as leaving it would
                 {"", "5", true, 0, 300}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.warning) + " / " + c.urgent);
        auto &answerer = testsupport::freshAnswerer();
        cSettings settings;
        frmSettings dialog(settings);
        dialog.chkDisplayClock->click();
        dialog.txtClockWarning->setText(QString::fromLatin1(c.warning));
        dialog.txtClockUrgent->setText(QString::fromLatin1(c.urgent));
        dialog.cmdOK->click();
        EXPECT_EQ(dialog.Cancelled, !c.stored);
        if (c.stored) {
            EXPECT_EQ(settings.ClockWarningSeconds, c.warningSeconds);
            EXPECT_EQ(settings.ClockUrgentWarningSeconds, c.urgentSeconds);
            EXPECT_TRUE(answerer.shown().isEmpty());
        } else {
            ASSERT_EQ(answerer.shown("msgbox").size(), 1);
            EXPECT_EQ(answerer.shown("msgbox").first().prompt, refused);
            // A fresh cSettings holds 3000 here; had the refused 55 been stored, this would read
            // 3300.
            EXPECT_EQ(settings.ClockWarningSeconds, 3000);
        }
    }
}

TEST(frmSettings, LeavingAMinutesBoxCorrectsItAndTheClockBoxGreysThem)
{
    testsupport::freshAnswerer();
    cSettings settings;
    // 3030 / 60 gives 50.5: loading shows the fraction as it is, and the rounding waits until the
    // box is left.
    settings.ClockWarningSeconds = 3030;
    frmSettings dialog(settings);
    dialog.show();
    EXPECT_EQ(dialog.txtClockWarning->text(), "50.5");
    EXPECT_FALSE(dialog.txtClockWarning->isEnabled()); // the clock is off
    dialog.chkDisplayClock->click();
    ASSERT_TRUE(dialog.txtClockWarning->isEnabled());
    // Sends the event straight to the box, so the correction does not depend on the window having
    // real focus, and it is finished when sendEvent returns.
    const auto leave = [](QLineEdit *box) {
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(box, &out);
    };
    leave(dialog.txtClockWarning);
    EXPECT_EQ(dialog.txtClockWarning->text(), "50");
    dialog.txtClockUrgent->clear();
    // Typed key by key, as the letter has to be refused while typing. The 'a' is dropped, and the
    // 75 that remains is cut to 59 on leaving.
    QTest::keyClicks(dialog.txtClockUrgent, "7a5");
    EXPECT_EQ(dialog.txtClockUrgent->text(), "75");
    leave(dialog.txtClockUrgent);
    EXPECT_EQ(dialog.txtClockUrgent->text(), "59");
    EXPECT_EQ(frmSettings::CorrectedMinutes(""), 0);
    // Halves go to the even neighbour: 12.5 falls to 12 while 13.5 rises to 14. The 50.5 above
    // became 50 by the same rule.
    EXPECT_EQ(frmSettings::CorrectedMinutes("12.5"), 12);
    EXPECT_EQ(frmSettings::CorrectedMinutes("13.5"), 14);

    // Off again, the minutes are still stored.
    dialog.chkDisplayClock->click();
    dialog.cmdOK->click();
    EXPECT_FALSE(settings.ShowStoryListClock);
    EXPECT_EQ(settings.ClockWarningSeconds, 3000);
    EXPECT_EQ(settings.ClockUrgentWarningSeconds, 3540);
}

TEST(frmSettings, CancelEscapeAndTheCloseBoxStoreNothing)
{
    testsupport::freshAnswerer();
    const std::vector<std::function<void(frmSettings &)>> ways{
        [](frmSettings &d) { d.cmdCancel->click(); },
        [](frmSettings &d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](frmSettings &d) {
            QCloseEvent close;
            QCoreApplication::sendEvent(&d, &close);
        },
    };
    for (const auto &way : ways) {
        cSettings settings;
        frmSettings dialog(settings);
        dialog.show();
        // Preset to false so that the true expected below must come from the way out under test
        // and not from an earlier value.
        dialog.Cancelled = false;
        dialog.chkDisplayClock->click();
        dialog.ctlSettings->setItemState("Startup.OpenLatestBulletin", 1);
        way(dialog);
        EXPECT_TRUE(dialog.Cancelled);
        EXPECT_FALSE(settings.ShowStoryListClock);
        EXPECT_FALSE(settings.StartupOpenLatestBulletin);
    }
}

// On this system the automatic login uses the account one logged on to the
// computer with.
TEST(frmSettings, TheAutomaticLoginOptionNamesTheComputersLoginName)
{
    testsupport::freshAnswerer();
    cSettings settings;
    frmSettings dialog(settings);
    const QTreeWidgetItem *option = dialog.ctlSettings->FindItem("Startup.AttemptAutoLogin");
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->text(0), "Attempt to Login to the 'Directory' with the computer's login name");
}
