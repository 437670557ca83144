// The task list editor: only OK hands the text back, exactly as typed with
// CR LF line ends; templates are inserted at the caret; Enter in the list
// starts a line rather than closing the dialog.

#include "frmEditTasks.h"

#include "../../common/widgets/WindowDriver.h"
#include "widgets/windows/frmGoodInputBox.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

using desk::frmEditTasks;
using testwindows::whenShown;

const QStringList kTemplates{
    QStringLiteral("ProcessAudio AutoTopLevel=<LevelTrigger> NormaliseLevel=<Percentage> NormaliseMode=<Peak|RMS> "
                   "AutoExtroLevel=<ExtroLevel>"),
    QStringLiteral("SendTo Description=<Send-To Location Description>")};

// Puts the caret at `position`, selecting `length` characters after it.
void placeCaret(frmEditTasks *dialog, int position, int length = 0)
{
    QTextCursor cursor = dialog->txtTaskList->textCursor();
    cursor.setPosition(position);
    cursor.setPosition(position + length, QTextCursor::KeepAnchor);
    dialog->txtTaskList->setTextCursor(cursor);
}

// Adds the template at `row` through the list choice.
void addTemplate(frmEditTasks *dialog, int row)
{
    whenShown<ql::frmGoodInputBox>([row](ql::frmGoodInputBox *box) {
        EXPECT_EQ(box->lblCaption->text(), "Select Task");
        EXPECT_EQ(box->listMultiNonSel->currentRow(), 0); // the first template offered first
        if (row < 0) {
            QTest::mouseClick(box->cmdCancel, Qt::LeftButton);
            return;
        }
        box->listMultiNonSel->setCurrentRow(row);
        QTest::mouseClick(box->cmdOK, Qt::LeftButton);
    });
    dialog->cmdAddTask_Click();
}

TEST(frmEditTasks, CancelAndTheCloseBoxLeaveTheCallersText)
{
    for (const bool closeBox : {false, true}) {
        QString tasks = QStringLiteral("SendTo Description=Archive\r\n");
        whenShown<frmEditTasks>([closeBox](frmEditTasks *dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Edit Tasks");
            EXPECT_EQ(dialog->tbsTasks->tabText(0), "Post Recording Tasks:");
            EXPECT_FALSE(dialog->cmdOK->isEnabled());
            dialog->txtTaskList->insertPlainText("ProcessAudio Normalise\n");
            EXPECT_TRUE(dialog->cmdOK->isEnabled());
            if (closeBox)
                dialog->close();
            else
                QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
            EXPECT_FALSE(dialog->isVisible()) << closeBox;
        });
        EXPECT_FALSE(frmEditTasks::DisplayTasks("Post Recording Tasks", tasks, kTemplates, nullptr)) << closeBox;
        EXPECT_EQ(tasks, "SendTo Description=Archive\r\n") << closeBox;
    }
}

TEST(frmEditTasks, TemplatesGoInAtTheCaretAndTheTextComesBackAsTyped)
{
    struct Case {
        const char *name;
        int position, length, row;
        QString expected;
    };
    const QString start = QStringLiteral("SendTo  Description=\"Web Desk\"\r\nProcessAudio Normalise");
    const Case cases[] = {
        // The caret after "SendTo  ": the line splits around the template.
        {"middle of a line", 8, 0, 1,
         "SendTo  " + kTemplates[1] + "\r\nDescription=\"Web Desk\"\r\nProcessAudio Normalise"},
        // "ProcessAudio" selected: replaced by the template and its line end.
        {"over a selection", 31, 12, 0,
         "SendTo  Description=\"Web Desk\"\r\n" + kTemplates[0] + "\r\n Normalise"},
        {"list cancelled", 8, 0, -1, start},
    };
    for (const Case &c : cases) {
        QString tasks = start;
        whenShown<frmEditTasks>([&c](frmEditTasks *dialog) {
            placeCaret(dialog, c.position, c.length);
            addTemplate(dialog, c.row);
            EXPECT_EQ(dialog->cmdOK->isEnabled(), c.row >= 0) << c.name;
            dialog->cmdOK->setEnabled(true); // so the unchanged text can be confirmed too
            QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        });
        EXPECT_TRUE(frmEditTasks::DisplayTasks("Post Recording Tasks", tasks, kTemplates, nullptr)) << c.name;
        EXPECT_EQ(tasks, c.expected) << c.name;
    }
}

TEST(frmEditTasks, EnterInTheListStartsALineAndDoesNotClose)
{
    QString tasks = QStringLiteral("ProcessAudio   AutoTop");
    whenShown<frmEditTasks>([](frmEditTasks *dialog) {
        dialog->txtTaskList->setFocus();
        dialog->activateWindow();
        placeCaret(dialog, dialog->txtTaskList->toPlainText().size());
        EXPECT_FALSE(dialog->cmdOK->isDefault());
        QTest::keyClick(dialog->txtTaskList, Qt::Key_Return);
        QTest::keyClicks(dialog->txtTaskList, "  sendto Reference=4 ");
        EXPECT_TRUE(dialog->isVisible());
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    });
    EXPECT_TRUE(frmEditTasks::DisplayTasks("Post Recording Tasks", tasks, kTemplates, nullptr));
    EXPECT_EQ(tasks, "ProcessAudio   AutoTop\r\n  sendto Reference=4 ");
}

} // namespace
