// The text editor dialog on its own, headless: what OK, Cancel, the close
// box and no answer at all give back, an empty text, and a click on a link
// inside the text.
#include "bulletins/frmHTMLEdit.h"

#include "forms/ModalShow.h"
#include "webbrowser/uWebBrowser.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using desk::frmHTMLEdit;

namespace {

// Runs `act` on the dialog in place of waiting for the person, then answers
// as the dialog was left.
class frmHTMLEditTest : public ::testing::Test {
protected:
    void TearDown() override { desk::setModalShower({}); }

    bool edit(QString &html, std::function<void(frmHTMLEdit &)> act)
    {
        desk::setModalShower([&](QDialog &dialog) {
            auto &editor = dynamic_cast<frmHTMLEdit &>(dialog);
            shownEditable = editor.wbBody->EditMode();
            shownCaret = editor.wbBody->editor()->textCursor().position();
            shownOwner = editor.parentWidget();
            act(editor);
            return dialog.result();
        });
        return frmHTMLEdit::EditHTML(html);
    }

    bool shownEditable = false;
    int shownCaret = -1;
    QWidget *shownOwner = reinterpret_cast<QWidget *>(1);
};

const QString kBody = QStringLiteral("<p>Fire crews spent the night at the old grain store.</p>");

TEST_F(frmHTMLEditTest, OkWithoutAChangeAnswersTrueAndTheControlsText)
{
    QString html = kBody;
    QString inControl;
    EXPECT_TRUE(edit(html, [&](frmHTMLEdit &dialog) {
        inControl = dialog.wbBody->DocumentHTML();
        dialog.cmdOK->click();
    }));
    EXPECT_EQ(html, inControl);
    EXPECT_TRUE(html.contains(QStringLiteral("old grain store")));
    EXPECT_TRUE(shownEditable);
    EXPECT_EQ(shownCaret, 0);
    EXPECT_EQ(shownOwner, nullptr);
}

TEST_F(frmHTMLEditTest, OkGivesBackTheEditedText)
{
    QString html = kBody;
    EXPECT_TRUE(edit(html, [](frmHTMLEdit &dialog) {
        QTest::keyClicks(dialog.wbBody->editor(), QStringLiteral("Update: "));
        dialog.cmdOK->click();
    }));
    EXPECT_TRUE(html.contains(QStringLiteral("Update: Fire crews"))) << qPrintable(html);
}

TEST_F(frmHTMLEditTest, CancelEscapeAndTheCloseBoxAnswerFalseAndLeaveTheText)
{
    const std::vector<std::pair<const char *, std::function<void(frmHTMLEdit &)>>> ways = {
        {"Cancel", [](frmHTMLEdit &dialog) { dialog.cmdCancel->click(); }},
        {"Escape", [](frmHTMLEdit &dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }},
        {"close box",
         [](frmHTMLEdit &dialog) {
             dialog.show();
             // The close box is refused and runs Cancel.
             EXPECT_FALSE(dialog.close());
             EXPECT_TRUE(dialog.Cancelled());
         }},
        // A modal show that comes back without OK or Cancel.
        {"no answer", [](frmHTMLEdit &) {}},
    };
    for (const auto &[name, act] : ways) {
        SCOPED_TRACE(name);
        QString html = kBody;
        EXPECT_FALSE(edit(html, [&](frmHTMLEdit &dialog) {
            QTest::keyClicks(dialog.wbBody->editor(), QStringLiteral("changed "));
            act(dialog);
        }));
        EXPECT_EQ(html, kBody);
    }
}

TEST_F(frmHTMLEditTest, AnEmptyTextOpensEditableWithTheCaretAtTheStart)
{
    QString html;
    EXPECT_TRUE(edit(html, [](frmHTMLEdit &dialog) {
        EXPECT_TRUE(dialog.wbBody->DocumentText().isEmpty());
        QTest::keyClicks(dialog.wbBody->editor(), QStringLiteral("New text"));
        dialog.cmdOK->click();
    }));
    EXPECT_TRUE(shownEditable);
    EXPECT_EQ(shownCaret, 0);
    EXPECT_TRUE(html.contains(QStringLiteral("New text")));
}

TEST_F(frmHTMLEditTest, AClickOnALinkKeepsTheTextAndOnlyPlainWebLinksAreHeldBack)
{
    frmHTMLEdit dialog;
    const QString linked = QStringLiteral("<p>See <a href=\"http://example.org/fire\">the pictures</a>.</p>");
    dialog.LoadText(linked);
    const QString before = dialog.wbBody->DocumentHTML();
    const struct {
        const char *address;
        bool held;
    } cases[] = {
        {"http://example.org/fire", true},
        {"HTTP://example.org/fire", false},
        {"https://example.org/fire", false},
        {"mailto:desk@example.org", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        bool cancel = false;
        emit dialog.wbBody->BeforeNavigate(QString::fromLatin1(c.address), cancel);
        EXPECT_EQ(cancel, c.held);
        EXPECT_EQ(dialog.wbBody->DocumentHTML(), before);
    }
    bool show = true;
    emit dialog.wbBody->ContextMenu(show);
    EXPECT_FALSE(show);
}

} // namespace
