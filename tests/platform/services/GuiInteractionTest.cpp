/*
 * Drives the real dialogs of `GuiInteraction` and checks both what they show and what they answer.
 * Each call blocks in a dialog's own event loop, so a test first queues a zero timer and then
 * makes the call; the timer fires once the dialog is up, finds it as the active modal widget,
 * inspects it and ends it. The order cannot be turned round, since nothing after the call runs
 * until the dialog has closed. Locals captured by reference stay alive for the same reason: the
 * test's function is still waiting in the call.
 */
#include "services/CredentialsDialog.h"
#include "services/GuiInteraction.h"
#include "services/TitleBarWidth.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace services;

namespace {

// Presses the button of the open message box that carries `text` as soon as it shows.
void pressWhenShown(const QString &text)
{
    // The text is captured by value, because this function has returned by the time the timer
    // fires.
    QTimer::singleShot(0, [text] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // Button texts may carry a mnemonic mark, so "&No" has to match "No".
        for (QAbstractButton *b : box->buttons())
            if (b->text().remove('&') == text) {
                b->click();
                // Leaves before the failure below, which is reached only when no button matched.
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
        // With Yes and No on the box, the second button is No, so `vbDefaultButton2` must make
        // that the default; clicking it gives the `vbNo` expected below.
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        box->defaultButton()->click();
    });
    EXPECT_EQ(gui.messageBox("Delete it?", vbYesNo | vbQuestion | vbDefaultButton2, "Story"), vbNo);

    gui.setMousePointer(vbHourglass);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Setting the default pointer must remove the override altogether, which also leaves no wait
    // cursor behind for the tests that follow.
    gui.setMousePointer(vbDefault);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The window a box belongs to goes while the box waits, taking the box
// along: the answer is the most careful one the box offers, and nothing of
// the box is touched afterwards (which the sanitizers check).
TEST(GuiInteraction, ABoxWhoseWindowGoesAnswersCarefully)
{
    GuiInteraction gui;
    const struct {
        int style;
        // Cancel where the box has it, otherwise No, and OK where that is the only button.
        int answer;
    } cases[] = {{vbYesNoCancel | vbQuestion, vbCancel}, {vbYesNo | vbQuestion, vbNo}, {vbOKOnly, vbOK}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.style);
        // Made with `new` because the timer deletes it while the box is still waiting.
        auto *window = new QWidget;
        window->show();
        // The box takes the active window as its parent, which the timer checks, so the window has
        // to be shown and active before the call.
        QApplication::setActiveWindow(window);
        // Turns null when the window is deleted, so it can be asked about afterwards without
        // touching freed memory.
        const QPointer<QWidget> alive(window);
        bool boxShown = false;
        QTimer::singleShot(0, [&boxShown, window] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // Noted before the delete, since the box is a child of the window and goes with it.
            boxShown = box && box->parentWidget() == window;
            delete window;
        });
        EXPECT_EQ(gui.messageBox("Save the story?", c.style, "Story"), c.answer);
        EXPECT_TRUE(boxShown);
        EXPECT_FALSE(alive);
    }
}

TEST(GuiInteraction, ABoxKeepsEachLineOfItsTextWholeAndItsTitleUncut)
{
    GuiInteraction gui;
    const QStringList lines = {
        "Warning: You have changed parts of the main story, but not the internet versions:", "",
        "\tThe main Story Body has changed, but not the Internet Main Body",
        "\tThe main Story Title has changed, but not the Internet Title", "Do you want to continue?"};
    const QString title = "Orvella News Emergency Recovery Utility";
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // The object name Qt itself gives the text label inside a message box.
        auto *label = box->findChild<QLabel *>("qt_msgbox_label");
        ASSERT_NE(label, nullptr);
        const QFontMetrics metrics(label->font());
        const int room = label->contentsRect().width();
        // Each line is taken as a copy, since `replace` changes it, and a tab is counted as eight
        // spaces. The height check then allows five and a half line spacings for the five lines: a
        // single wrapped sentence would make six and fail.
        for (QString line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line.replace('\t', "        ")), room) << line.toStdString();
        // Each line is one line of the label: no sentence wraps.
        EXPECT_LT(label->sizeHint().height(), metrics.lineSpacing() * int(lines.size()) + metrics.lineSpacing() / 2);
        // Checked apart from the text, because a title can need more width than the lines below
        // it.
        EXPECT_GE(box->width(), TitleBarWidth(*box, title));
        box->defaultButton()->click();
    });
    EXPECT_EQ(gui.messageBox(lines.join('\n'), vbYesNo | vbQuestion | vbDefaultButton2, title), vbNo);
}

TEST(GuiInteraction, TheCredentialsWindowShowsItsWholeTitle)
{
    GuiInteraction gui;
    const QString title = "Create the First Administrator";
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<CredentialsDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_GE(dialog->width(), TitleBarWidth(*dialog, title));
        // Closing the window counts as giving no answer, so the call returns an empty optional.
        dialog->close();
    });
    EXPECT_FALSE(gui.requestCredentials({CredentialsKind::NewPassword, title, {}, "ann", true}));
}

TEST(GuiInteraction, ANewPasswordMustBeTypedTheSameTwice)
{
    GuiInteraction gui;
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<CredentialsDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "First administrator");
        EXPECT_EQ(dialog->findChild<QLineEdit *>("name")->text(), "ann");
        auto *password = dialog->findChild<QLineEdit *>("password");
        auto *confirm = dialog->findChild<QLineEdit *>("confirm");
        auto *problem = dialog->findChild<QLabel *>("problem");
        // `accept` is called directly and checks the fields itself: when it refuses, it names the
        // problem and leaves the window open, so all three attempts fit into one timer call.
        dialog->accept(); // nothing typed
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(problem->text(), "A password cannot be empty.");
        password->setText("one");
        confirm->setText("two");
        dialog->accept();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(problem->text(), "The two passwords you typed do not match.");
        // After a mismatch the second field is emptied and has to be typed again, which is why
        // both are filled once more below.
        EXPECT_TRUE(confirm->text().isEmpty());
        password->setText("same");
        confirm->setText("same");
        dialog->accept();
    });
    const std::optional<Credentials> answer =
        gui.requestCredentials({CredentialsKind::NewPassword, "First administrator", {}, "ann", true});
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->name, "ann");
    EXPECT_EQ(answer->password, "same");

    // A login that is closed without an answer gives an empty optional too.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_FALSE(gui.requestCredentials({CredentialsKind::Login, "Login", {}, "ann", true}));
}

// After a run of wrong passwords the login window counts the wait down by
// a timer: the window lives on (it could be cancelled), says how long is
// left, and takes no answer until the wait has passed.
TEST(GuiInteraction, TheLoginWindowCountsAWaitDownBeforeItTakesAnAnswer)
{
    GuiInteraction gui;
    CredentialsRequest request{CredentialsKind::Login, "Login", {}, "bob", true};
    // Long enough to see the text change once, from "2 seconds" to "1 second".
    request.waitSeconds = 2;
    QStringList seen;
    bool refusedEarly = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<CredentialsDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto *ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        // Read before the countdown can move on, so the first entry is the full wait.
        seen << dialog->findChild<QLabel *>("problem")->text();
        EXPECT_FALSE(ok->isEnabled());
        dialog->findChild<QLineEdit *>("password")->setText("bob-pw");
        // Goes past the disabled button on purpose: the dialog itself must refuse while the wait
        // runs, not just its OK button.
        dialog->accept();
        refusedEarly = dialog->isVisible();
        // Each second the window says what is left; once it has passed, OK.
        auto *watch = new QTimer(dialog);
        // Ten looks a second, so a text that stands for one second is not missed. The timer
        // belongs to the dialog and ends with it.
        watch->setInterval(100);
        QObject::connect(watch, &QTimer::timeout, dialog, [dialog, ok, &seen] {
            const QString text = dialog->findChild<QLabel *>("problem")->text();
            // Only a changed text is added, so the repeated looks leave one entry for each text.
            if (seen.last() != text)
                seen << text;
            if (ok->isEnabled())
                dialog->accept();
        });
        watch->start();
    });
    const std::optional<Credentials> answer = gui.requestCredentials(request);
    EXPECT_TRUE(refusedEarly);
    ASSERT_TRUE(answer);
    // The password typed during the wait was refused then but kept in its field, and it is the
    // answer once the wait is over.
    EXPECT_EQ(answer->password, "bob-pw");
    const QString wait = "There have been too many wrong passwords for this name: you can try again in %1.";
    // Only the first two texts are compared, since another may be noted once the wait has passed.
    ASSERT_GE(seen.size(), 2);
    EXPECT_EQ(seen.mid(0, 2), QStringList({wait.arg("2 seconds"), wait.arg("1 second")}));
}

TEST(GuiInteraction, ListAndColourChoices)
{
    GuiInteraction gui;
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->textValue(), "Archive"); // the preselected entry
        dialog->accept();
    });
    // The choice goes in and comes back as an index from zero: 1 preselects "Archive", and
    // accepting it unchanged returns 1.
    EXPECT_EQ(gui.chooseFromList("Which database?", "Databases", {"Kelvane", "Archive"}, 1), 1);

    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->currentColor(), QColor(Qt::blue));
        // A colour other than the one passed in, so the answer must come from the dialog and not
        // from the initial value.
        dialog->setCurrentColor(Qt::green);
        dialog->accept();
    });
    EXPECT_EQ(gui.chooseColour("Canvas colour", Qt::blue), QColor(Qt::green));
    // Turning the dialog down gives an empty optional, not the initial colour, so a caller can
    // tell a cancel from choosing the same colour again.
    QTimer::singleShot(0, [] { qobject_cast<QDialog *>(QApplication::activeModalWidget())->reject(); });
    EXPECT_FALSE(gui.chooseColour("Canvas colour", Qt::blue));
}

TEST(GuiInteraction, FontChoice)
{
    GuiInteraction gui;
    const QFont initial(QStringLiteral("DejaVu Sans"), 12);
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<QFontDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Starts from the dialog's current font, so only the size changes, from 12 to 24.
        QFont bigger = dialog->currentFont();
        bigger.setPointSize(24);
        dialog->setCurrentFont(bigger);
        dialog->accept();
    });
    const std::optional<QFont> chosen = gui.chooseFont("Font", initial);
    ASSERT_TRUE(chosen);
    // Only the size is compared, so the result does not depend on which font family the machine
    // provides.
    EXPECT_EQ(chosen->pointSize(), 24);
    QTimer::singleShot(0, [] { qobject_cast<QDialog *>(QApplication::activeModalWidget())->reject(); });
    EXPECT_FALSE(gui.chooseFont("Font", initial));
}
