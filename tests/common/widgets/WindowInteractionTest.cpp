#include "widgets/windows/WindowInteraction.h"

#include "WindowDriver.h"
#include "widgets/windows/frmGoodInputBox.h"
#include "widgets/windows/frmProgress.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using testwindows::whenShown;

TEST(WindowInteractionTest, ProgressShowsTheProgressWindowAndItsCancelStopsTheWork)
{
    ql::WindowInteraction answerer;
    answerer.progressBegin(QStringLiteral("Validating"), true);
    ql::frmProgress *window = answerer.progressWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->cmdCancel->isVisible());
    answerer.progressUpdate(40, QStringLiteral("Stories"));
    EXPECT_EQ(window->progOverallProcess->value(), 40);
    EXPECT_EQ(window->lblCurrentTask->text(), QStringLiteral("Stories"));
    EXPECT_FALSE(answerer.progressCancelRequested());
    QTest::mouseClick(window->cmdCancel, Qt::LeftButton);
    EXPECT_TRUE(answerer.progressCancelRequested());
    answerer.progressEnd();
    EXPECT_EQ(answerer.progressWindow(), nullptr);

    answerer.progressBegin(QStringLiteral("Publishing"), false);
    EXPECT_FALSE(answerer.progressWindow()->cmdCancel->isVisibleTo(answerer.progressWindow()));
    EXPECT_FALSE(answerer.progressCancelRequested());
    answerer.progressEnd();
}

TEST(WindowInteractionTest, TextInputShowsTheInputBox)
{
    ql::WindowInteraction answerer;
    whenShown<ql::frmGoodInputBox>([](ql::frmGoodInputBox *box) {
        EXPECT_EQ(box->windowTitle(), QStringLiteral("New Database"));
        EXPECT_EQ(box->lblCaption->text(), QStringLiteral("Station name:"));
        EXPECT_EQ(box->Text1->text(), QStringLiteral("Radio"));
        box->Text1->setText(QStringLiteral("Radio North"));
        QTest::mouseClick(box->cmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(answerer.inputText(QStringLiteral("Station name:"), QStringLiteral("New Database"), QStringLiteral("Radio")),
              std::optional<QString>(QStringLiteral("Radio North")));
    whenShown<ql::frmGoodInputBox>([](ql::frmGoodInputBox *box) { box->close(); });
    EXPECT_EQ(answerer.inputText(QStringLiteral("Station name:"), QString(), QString()), std::nullopt);
}

} // namespace
