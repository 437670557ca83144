/*
 * Drives a progress window through its public widgets and checks three things: the cancel button
 * with its flag and signal, the limits on the bar, and the Escape key. Each test builds its own
 * windows, so no state passes between tests. The windows are shown first wherever visibility,
 * clicks or keys matter.
 */
#include "widgets/windows/frmProgress.h"

#include "vb/Twips.h"

#include <QProgressBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using ql::frmProgress;

double innerWidthTwips(const frmProgress &form)
{
    // Twips are 1440 to the inch, so dividing out the window's own DPI keeps the width check
    // independent of the screen.
    return ql::pixelsToTwips(form.width(), form.logicalDpiX());
}

TEST(frmProgressTest, CancelButtonWidensTheWindowAndReenablesAfterACancel)
{
    frmProgress fresh;
    fresh.show();
    EXPECT_FALSE(fresh.ShowCancel());
    EXPECT_FALSE(fresh.cmdCancel->isVisible());
    frmProgress withCancel;
    withCancel.setShowCancel(true);
    withCancel.show();
    EXPECT_TRUE(withCancel.cmdCancel->isVisible());
    // At 96 DPI 540 twips are 36 pixels, and the tolerance of 15 is one pixel for rounding.
    EXPECT_NEAR(innerWidthTwips(withCancel) - innerWidthTwips(fresh), 540, 15);
    EXPECT_TRUE(fresh.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(fresh.testAttribute(Qt::WA_ShowWithoutActivating));

    int cancelled = 0;
    QObject::connect(&withCancel, &frmProgress::Cancelled, [&] { ++cancelled; });
    QTest::mouseClick(withCancel.cmdCancel, Qt::LeftButton);
    EXPECT_TRUE(withCancel.BeenCancelled);
    EXPECT_FALSE(withCancel.cmdCancel->isEnabled());
    EXPECT_EQ(cancelled, 1);
    // The value is already true here, so the setter must rearm the button even when nothing
    // changes.
    withCancel.setShowCancel(true);
    EXPECT_FALSE(withCancel.BeenCancelled);
    EXPECT_TRUE(withCancel.cmdCancel->isEnabled());
}

TEST(frmProgressTest, ProgressIsHeldWithinTheBarAndTakenFromTheHiddenLabel)
{
    frmProgress form;
    form.SetProgress(150);
    EXPECT_EQ(form.progOverallProcess->value(), 100);
    form.SetProgress(-5);
    EXPECT_EQ(form.progOverallProcess->value(), 0);

    // A leading number is read and text without one counts as 0. Halves go to the even neighbour,
    // so 12.5 gives 12 and 13.5 gives 14. The last two rows lie outside 16 bits and must still be
    // clamped.
    const std::pair<const char *, int> hidden[] = {
        {"42", 42}, {"abc", 0}, {"12.5", 12}, {"13.5", 14}, {" 7 apples", 7}, {"99999", 100}, {"-70000", 0}};
    for (const auto &[text, value] : hidden) {
        // No row expects 50, so a label change that failed to reach the bar would show.
        form.SetProgress(50);
        form.lblHiddenProgress->setText(QString::fromLatin1(text));
        EXPECT_EQ(form.progOverallProcess->value(), value) << text;
    }
    EXPECT_FALSE(form.lblHiddenProgress->isVisibleTo(&form));

    form.SetCurrentTaskCaption(QStringLiteral("Scanning peaks"));
    EXPECT_EQ(form.lblCurrentTask->text(), QStringLiteral("Scanning peaks"));
    form.SetWindowCaption(QStringLiteral("Audio"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Audio"));
}

TEST(frmProgressTest, EscapeCancelsOnlyWhileTheButtonIsShownAndUnloadClearsTheFlag)
{
    frmProgress form;
    form.show();
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.BeenCancelled);
    form.setShowCancel(true);
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.BeenCancelled);
    form.Unload();
    EXPECT_FALSE(form.BeenCancelled);
    EXPECT_FALSE(form.ShowCancel());
    EXPECT_FALSE(form.isVisible());
}

} // namespace
