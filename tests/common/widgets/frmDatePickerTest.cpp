#include "widgets/windows/frmDatePicker.h"

#include "TestEnvironment.h"
#include "WindowDriver.h"
#include "services/Clock.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using ql::DayAndTime;
using ql::frmDatePicker;
using testwindows::whenShown;

class frmDatePickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = services::installClock(std::make_shared<services::FakeClock>(
            QDateTime(QDate(2026, 3, 14), QTime(9, 41, 30), Qt::UTC)));
        testsupport::freshAnswerer();
    }
    void TearDown() override { services::installClock(m_previous); }

    // Shows the picker, runs `action` on it, and gives back the result.
    DayAndTime pick(const DayAndTime &start, int32_t fields, std::function<void(frmDatePicker *)> action)
    {
        whenShown<frmDatePicker>(std::move(action));
        DayAndTime result{-5, -5.0f};
        m_picker.SelectDate(start, fields, result);
        return result;
    }

    frmDatePicker m_picker;
    const int32_t m_may1 = ql::dayNumberOf(QDate(2026, 5, 1));

private:
    std::shared_ptr<services::Clock> m_previous;
};

TEST_F(frmDatePickerTest, NoStartDayOpensOnTheClocksDayHourAndMinute)
{
    const DayAndTime result = pick({0, 0.0f}, 7, [](frmDatePicker *w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Select Date"));
        EXPECT_EQ(w->dtMonth->selectedDate(), QDate(2026, 3, 14));
        EXPECT_EQ(w->txtDate->text(), QStringLiteral("14 Mar 2026"));
        EXPECT_EQ(w->lblDay->text(), QStringLiteral("Sat"));
        EXPECT_EQ(w->txtHours->text(), QStringLiteral("09"));
        EXPECT_EQ(w->txtMinutes->text(), QStringLiteral("41"));
        EXPECT_EQ(w->scrollHours->value(), 9);
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    });
    EXPECT_FALSE(m_picker.bCancelled);
    EXPECT_EQ(result, (DayAndTime{ql::dayNumberOf(QDate(2026, 3, 14)), 9 * 3600 + 41 * 60}));
}

TEST_F(frmDatePickerTest, StartSecondsAreRoundedAndSplitIntoHoursAndMinutes)
{
    const struct {
        float seconds;
        const char *hours;
        const char *minutes;
    } cases[] = {{45000.0f, "12", "30"}, {59.6f, "00", "01"}, {86340.0f, "23", "59"}};
    for (const auto &c : cases) {
        const DayAndTime result = pick({m_may1, c.seconds}, 7, [&](frmDatePicker *w) {
            EXPECT_EQ(w->txtDate->text(), QStringLiteral("01 May 2026"));
            EXPECT_EQ(w->lblDay->text(), QStringLiteral("Fri"));
            EXPECT_EQ(w->txtHours->text(), QLatin1String(c.hours)) << c.seconds;
            EXPECT_EQ(w->txtMinutes->text(), QLatin1String(c.minutes)) << c.seconds;
            QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        });
        EXPECT_EQ(result.Day, m_may1);
        EXPECT_EQ(result.Seconds, QString::fromLatin1(c.hours).toInt() * 3600 + QString::fromLatin1(c.minutes).toInt() * 60);
    }
}

TEST_F(frmDatePickerTest, DisplayFieldsChooseWhatIsShownAndWhatIsAnswered)
{
    int fullWidth = 0;
    pick({m_may1, 45000.0f}, 7, [&](frmDatePicker *w) {
        fullWidth = w->width();
        EXPECT_TRUE(w->picTime->isVisible());
        EXPECT_TRUE(w->cmdMinuteUp->isVisible());
        EXPECT_FALSE(w->txtMinutes->isReadOnly());
        QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
    });

    // Date only: narrower, no time area, a double-click on a day accepts it.
    DayAndTime result = pick({m_may1, 45000.0f}, 1, [&](frmDatePicker *w) {
        EXPECT_FALSE(w->picTime->isVisible());
        EXPECT_LT(w->width(), fullWidth);
        EXPECT_GE(w->cmdOK->x(), 0);
        emit w->dtMonth->activated(QDate(2026, 5, 4));
    });
    EXPECT_FALSE(m_picker.bCancelled);
    EXPECT_EQ(result, (DayAndTime{ql::dayNumberOf(QDate(2026, 5, 4)), 0.0f}));

    // Hours without minutes: the minutes are locked and left out.
    result = pick({m_may1, 45000.0f}, 3, [&](frmDatePicker *w) {
        EXPECT_TRUE(w->picTime->isVisible());
        EXPECT_FALSE(w->cmdMinuteUp->isVisible());
        EXPECT_FALSE(w->cmdMinuteDown->isVisible());
        EXPECT_TRUE(w->txtMinutes->isReadOnly());
        emit w->dtMonth->activated(QDate(2026, 5, 4)); // not accepted: more than the date is shown
        EXPECT_TRUE(w->isVisible());
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(result, (DayAndTime{m_may1, 12 * 3600.0f}));
}

TEST_F(frmDatePickerTest, StepButtonsTypedHoursAndTheScrollBarStayInStep)
{
    const DayAndTime result = pick({m_may1, 23 * 3600.0f}, 7, [](frmDatePicker *w) {
        QTest::mouseClick(w->cmdHourUp, Qt::LeftButton);
        EXPECT_EQ(w->txtHours->text(), QStringLiteral("23"));
        QTest::mouseClick(w->cmdMinuteDown, Qt::LeftButton);
        EXPECT_EQ(w->txtMinutes->text(), QStringLiteral("00"));
        QTest::mouseClick(w->cmdMinuteUp, Qt::LeftButton);
        EXPECT_EQ(w->txtMinutes->text(), QStringLiteral("01"));
        w->txtHours->setFocus();
        w->txtHours->clear();
        QTest::keyClicks(w->txtHours, QStringLiteral("a7"));
        EXPECT_EQ(w->txtHours->text(), QStringLiteral("7"));
        EXPECT_EQ(w->scrollHours->value(), 7);
        QFocusEvent leave(QEvent::FocusOut);
        QApplication::sendEvent(w->txtHours, &leave);
        EXPECT_EQ(w->txtHours->text(), QStringLiteral("07"));
        w->scrollHours->setValue(0);
        EXPECT_EQ(w->txtHours->text(), QStringLiteral("00"));
        QTest::mouseClick(w->cmdHourDown, Qt::LeftButton);
        EXPECT_EQ(w->txtHours->text(), QStringLiteral("00"));
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(result, (DayAndTime{m_may1, 60.0f}));
}

TEST_F(frmDatePickerTest, OKRefusesHoursOutOfRangeAndHoldsTheMinutes)
{
    auto &answerer = testsupport::freshAnswerer();
    const DayAndTime result = pick({m_may1, 0.0f}, 7, [&](frmDatePicker *w) {
        w->txtHours->setText(QStringLiteral("99"));
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        EXPECT_TRUE(w->isVisible());
        ASSERT_EQ(answerer.shown(QStringLiteral("msgbox")).size(), 1);
        EXPECT_EQ(answerer.shown(QStringLiteral("msgbox")).first().prompt,
                  QStringLiteral("You must enter a time from 0 to 23"));
        // 75 minutes at OK: held at 59, never carried into the next hour.
        w->txtHours->setText(QStringLiteral("10"));
        w->txtMinutes->setText(QStringLiteral("75"));
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(result, (DayAndTime{m_may1, 10 * 3600 + 59 * 60.0f}));
}

TEST_F(frmDatePickerTest, CancelEscapeAndTheCloseBoxAnswerNothing)
{
    const std::function<void(frmDatePicker *)> ways[] = {
        [](frmDatePicker *w) { QTest::mouseClick(w->cmdCancel, Qt::LeftButton); },
        [](frmDatePicker *w) { QTest::keyClick(w, Qt::Key_Escape); },
        [](frmDatePicker *w) { w->close(); },
    };
    for (const auto &way : ways) {
        const DayAndTime result = pick({m_may1, 45000.0f}, 7, way);
        EXPECT_TRUE(m_picker.bCancelled);
        EXPECT_EQ(result, (DayAndTime{0, 0.0f}));
    }
    pick({m_may1, 45000.0f}, 7, [](frmDatePicker *w) { QTest::mouseClick(w->cmdOK, Qt::LeftButton); });
    EXPECT_FALSE(m_picker.bCancelled);
}

} // namespace
