#include "services/GuiInteraction.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace services;

namespace {

// Presses the button of the open message box that carries `text` as soon as it shows.
void pressWhenShown(const QString &text)
{
    QTimer::singleShot(0, [text] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton *b : box->buttons())
            if (b->text().remove('&') == text) {
                b->click();
                return;
            }
        FAIL() << "no button " << text.toStdString();
    });
}

} // namespace

TEST(GuiInteraction, MessageBoxesAnswerWithTheButtonPressed)
{
    GuiInteraction gui;
    pressWhenShown("No");
    EXPECT_EQ(gui.messageBox("Save the story?", vbYesNoCancel | vbQuestion, "Story"), vbNo);
    pressWhenShown("Retry");
    EXPECT_EQ(gui.messageBox("Disk busy", vbRetryCancel | vbExclamation, "Copy"), vbRetry);

    // The box shows the prompt, caption and default button it was given.
    QTimer::singleShot(0, [] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "Delete it?");
        EXPECT_EQ(box->windowTitle(), "Story");
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        box->defaultButton()->click();
    });
    EXPECT_EQ(gui.messageBox("Delete it?", vbYesNo | vbQuestion | vbDefaultButton2, "Story"), vbNo);

    gui.setMousePointer(vbHourglass);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    gui.setMousePointer(vbDefault);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
