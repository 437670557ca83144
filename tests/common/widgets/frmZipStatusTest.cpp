/*
 * Checks the zip progress window that zipStatus hands out, which is the same object on each call.
 * Both bars must stay within 0 to 100, and a cancel click must set a flag that lasts until Unload.
 */
#include "widgets/windows/frmZipStatus.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(frmZipStatusTest, ProgressIsHeldWithinRangeAndCancelStaysEnabled)
{
    ql::frmZipStatus *form = ql::zipStatus();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(ql::zipStatus(), form);
    const std::pair<int16_t, int16_t> table[] = {{250, 100}, {-3, 0}, {42, 42}};
    for (const auto &[given, shown] : table) {
        form->setMinorProgress(given);
        form->setMajorProgress(given);
        EXPECT_EQ(form->MinorProgress(), shown) << given;
        EXPECT_EQ(form->prgMinor->value(), shown) << given;
        EXPECT_EQ(form->prgMajor->value(), shown) << given;
    }
    form->setWindowTitle(QStringLiteral("Zipping"));
    form->show();
    EXPECT_FALSE(form->CancelOption);
    QTest::mouseClick(form->cmdCancel, Qt::LeftButton);
    EXPECT_TRUE(form->CancelOption);
    EXPECT_TRUE(form->cmdCancel->isEnabled());
    // A second click must leave the flag set, not toggle it, which is why the button stays
    // enabled.
    QTest::mouseClick(form->cmdCancel, Qt::LeftButton);
    EXPECT_TRUE(form->CancelOption);
    form->Unload();
    EXPECT_FALSE(form->CancelOption);
    EXPECT_FALSE(form->isVisible());
}

} // namespace
