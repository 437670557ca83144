// The HTML editor control: formatting commands and their states on a small
// story, text ranges counted as the spelling check counts them, the viewer
// that shows a local page without running or fetching anything, links that
// are handed to the host and never followed, and stored story bodies that
// come back from the editor unchanged once cleaned.

#include "webbrowser/uWebBrowser.h"

#include "TestEnvironment.h"
#include "utility/HTMLCleaner.h"

#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextList>
#include <QTimer>
#include <QClipboard>
#include <QImage>
#include <gtest/gtest.h>

using controls::uWebBrowser;

namespace {

// As plain text this is "Flooding closes the bridge", a break counted as one character, then
// "Crews work overnight". So "bridge" starts at offset 20 and "Crews" at 27, and only the first
// eight characters are bold.
const QString kTwoParagraphs =
    QStringLiteral("<p><b>Flooding</b> closes the bridge</p><p>Crews work overnight</p>");

// A visible editor holding one document, made afresh wherever a test needs a clean state. The
// helpers find places by searching the plain text, so a word that occurs twice is always taken at
// its first occurrence.
struct Shown {
    explicit Shown(const QString &html = kTwoParagraphs)
    {
        browser.resize(500, 300);
        browser.show();
        browser.setEditMode(true);
        browser.setDocumentHTML(html);
    }

    // Selects the first occurrence of `text` (to the end of `to` when given).
    void select(const QString &text, const QString &to = {})
    {
        // An offset in the plain text is also a cursor position here, because a paragraph break
        // takes one character in both. The hits from indexOf can therefore go straight into
        // setPosition.
        const QString plain = browser.Document()->toPlainText();
        const qsizetype start = plain.indexOf(text);
        // A failed ASSERT leaves only this helper. The test that called it runs on with whatever
        // selection the editor had before.
        ASSERT_GE(start, 0) << text.toStdString();
        // The search for `to` begins at the top of the document too, so its first occurrence has
        // to lie behind `text`. For "Flooding" to "closes" the selection runs from 0 to 9 + 6 =
        // 15.
        const qsizetype end = to.isEmpty() ? start + text.size() : plain.indexOf(to) + to.size();
        QTextCursor cursor(browser.Document());
        cursor.setPosition(int(start));
        // Keeping the anchor at the start is what makes a selection; a plain setPosition would
        // move both ends.
        cursor.setPosition(int(end), QTextCursor::KeepAnchor);
        // The cursor is a separate object on the same document, so the editor's own selection
        // changes only when it is handed over here.
        browser.editor()->setTextCursor(cursor);
    }

    // Puts the caret behind the first character of `text`, with nothing selected. caretAt("ridge")
    // finds offset 21 and sets 22, which is well inside "bridge".
    void caretAt(const QString &text)
    {
        QTextCursor cursor(browser.Document());
        cursor.setPosition(int(browser.Document()->toPlainText().indexOf(text)) + 1);
        browser.editor()->setTextCursor(cursor);
    }

    // QTextCursor::charFormat() describes the character before the position, hence the + 1: for
    // "bridge" at 20 the cursor stands at 21 and the format is that of the "b". The editor's own
    // caret and selection are not touched.
    QTextCharFormat formatAt(const QString &text) const
    {
        QTextCursor cursor(browser.Document());
        cursor.setPosition(int(browser.Document()->toPlainText().indexOf(text)) + 1);
        return cursor.charFormat();
    }

    // Where the first character of `text` stands in the editor's viewport.
    QPoint pointAt(const QString &text) const
    {
        QTextCursor cursor(browser.Document());
        cursor.setPosition(int(browser.Document()->toPlainText().indexOf(text)) + 1);
        // cursorRect() answers in viewport coordinates, which is why the mouse, menu and drop
        // events built from this point are sent to the viewport and not to the editor.
        return browser.editor()->cursorRect(cursor).center();
    }

    uWebBrowser browser;
};

// Runs a body through the cleaner and fails the test if it reports no success. EXPECT is used
// because an ASSERT cannot stand in a function that returns a value.
QString clean(const QString &html)
{
    bool ok = false;
    const QString out = ql::HTMLCleaner().Filter(html, true, true, ok);
    EXPECT_TRUE(ok);
    return out;
}

} // namespace

// Each row pairs a toggle with the getter of its state: 1 when the whole selection has the format,
// 0 when none of it has, -1 when it is mixed.
TEST(uWebBrowser, ToggledStatesFollowTheSelection)
{
    // "Flooding closes" is half bold, half not: mixed. A toggle makes the
    // whole selection carry the format, the next one takes it away.
    const struct {
        const char *name;
        void (uWebBrowser::*toggle)();
        int (uWebBrowser::*state)() const;
        int before;
    } cases[] = {
        {"bold", &uWebBrowser::ToggleBold, &uWebBrowser::Bold, -1},
        {"italic", &uWebBrowser::ToggleItalic, &uWebBrowser::Italic, 0},
        {"underline", &uWebBrowser::ToggleUnderline, &uWebBrowser::Underline, 0},
        {"strike-through", &uWebBrowser::ToggleStrikeThrough, &uWebBrowser::StrikeThrough, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new editor for each row, so that the formats set by one toggle cannot show up in the
        // states of the next.
        Shown shown;
        shown.select("Flooding", "closes");
        EXPECT_EQ((shown.browser.*c.state)(), c.before);
        (shown.browser.*c.toggle)();
        EXPECT_EQ((shown.browser.*c.state)(), 1);
        // Looks at the second word alone. It was plain before the toggle, so a 1 here shows that a
        // mixed selection was filled up and not merely inverted.
        shown.select("closes");
        EXPECT_EQ((shown.browser.*c.state)(), 1);
        shown.select("Flooding", "closes");
        (shown.browser.*c.toggle)();
        EXPECT_EQ((shown.browser.*c.state)(), 0);
        // The other paragraph is untouched.
        shown.select("Crews");
        EXPECT_EQ((shown.browser.*c.state)(), 0);
    }
}

// Sizes are the HTML steps 1 to 7, which the document holds as points: 7 is 36 pt, 1 is 8 pt. A
// value outside the steps is ignored, so after 8 and 0 the size still reads 7.
TEST(uWebBrowser, SizesFormatsListsAndTheFontDialog)
{
    services::ScriptedInteraction &answerer = testsupport::freshAnswerer();
    Shown shown;
    uWebBrowser &b = shown.browser;

    shown.select("bridge");
    b.setFontSize(7);
    EXPECT_EQ(shown.formatAt("bridge").fontPointSize(), 36);
    EXPECT_EQ(b.FontSize(), 7);
    b.setFontSize(8); // off the scale: nothing changes
    b.setFontSize(0);
    EXPECT_EQ(b.FontSize(), 7);
    b.setFontSize(1);
    EXPECT_EQ(shown.formatAt("bridge").fontPointSize(), 8);

    // RemoveFormat clears bold and size of the selection only; a link in
    // it stays a link.
    ASSERT_TRUE(b.SendBrowserCommand("CreateLink", false, "https://example.com/bridge"));
    shown.select("Flooding", "bridge");
    EXPECT_TRUE(b.ExecCommand("removeformat"));
    EXPECT_EQ(b.Bold(), 0);
    // Text that carries no size of its own reads as step 3, so 3 here means that the size was
    // removed.
    EXPECT_EQ(b.FontSize(), 3);
    EXPECT_EQ(shown.formatAt("bridge").anchorHref(), "https://example.com/bridge");
    // A command name that is not known gives false. Case does not matter for known ones, as
    // "removeformat" above shows.
    EXPECT_FALSE(b.ExecCommand("Bogus"));

    // Lists: both paragraphs go into a bulleted list, become numbered, and
    // come out again.
    shown.select("Flooding", "Crews");
    // The selection only has to touch a paragraph for the list command to take the whole of it, so
    // ending at "Crews" is enough to bring in the second one.
    ASSERT_TRUE(b.SendBrowserCommand("InsertUnOrderedList", false));
    QTextList *list = b.Document()->begin().textList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->format().style(), QTextListFormat::ListDisc);
    // The same selection goes through three states: bulleted, then numbered because the other kind
    // was asked for, then no list because the kind it already has was asked for again.
    ASSERT_TRUE(b.SendBrowserCommand("InsertOrderedList", false));
    EXPECT_EQ(b.Document()->begin().textList()->format().style(), QTextListFormat::ListDecimal);
    ASSERT_TRUE(b.SendBrowserCommand("InsertOrderedList", false));
    EXPECT_EQ(b.Document()->begin().textList(), nullptr);
    EXPECT_EQ(b.Document()->lastBlock().textList(), nullptr);
    EXPECT_FALSE(b.SendBrowserCommand("Bogus", false));

    // The font dialog: the chosen font goes to the selection; cancel
    // changes nothing.
    shown.select("Crews");
    // The answer has to be laid ready before the call, since FontDialog() returns only once its
    // question has been answered.
    answerer.answer(QFont("DejaVu Serif", 18));
    EXPECT_TRUE(b.FontDialog());
    EXPECT_EQ(shown.formatAt("Crews").fontFamilies().toStringList().value(0), "DejaVu Serif");
    EXPECT_EQ(shown.formatAt("Crews").fontPointSize(), 18);
    const QString before = b.DocumentHTML();
    // An invalid QVariant stands for a cancelled dialog. The question is still recorded, which is
    // why two font dialogs are counted at the end.
    answerer.answer(QVariant());
    EXPECT_FALSE(b.FontDialog());
    EXPECT_EQ(b.DocumentHTML(), before);
    EXPECT_EQ(answerer.shown("font").size(), 2);
}

// Formatting by code has to work while the control is a viewer; edit mode is switched off first
// for that reason. The settings are written to the selection, read back as one font, and then
// checked in both paragraphs.
TEST(uWebBrowser, ThePreviewFontIsReadAndGivenAsOneEvenInAViewer)
{
    Shown shown;
    uWebBrowser &b = shown.browser;
    b.setEditMode(false);
    b.setDocumentText(QStringLiteral("fire\nflood"));
    b.Update(); // the whole sample
    // QTextCursor::selectedText() gives a paragraph break as U+2029 and not as a newline, so the
    // expected text is put together with that character.
    EXPECT_EQ(b.editor()->textCursor().selectedText(), QStringLiteral("fire") + QChar::ParagraphSeparator + "flood");
    uWebBrowser::FontSettings font;
    font.Name = QStringLiteral("DejaVu Serif");
    font.Size = 5;
    font.Colour = QColor(255, 0, 0);
    font.Bold = 1;
    font.StrikeThru = 1;
    b.setSelectionFont(font);
    const uWebBrowser::FontSettings read = b.SelectionFont();
    EXPECT_EQ(read.Name, "DejaVu Serif");
    EXPECT_EQ(read.Size, 5);
    EXPECT_EQ(read.Colour, QColor(255, 0, 0));
    // Italic and Underline were left unset above and must read 0; the flags use the same numbers
    // as the toggle states.
    EXPECT_EQ((QList<int>{read.Bold, read.Italic, read.Underline, read.StrikeThru}), (QList<int>{1, 0, 0, 1}));
    EXPECT_EQ(shown.formatAt("fire").fontPointSize(), 18);
    EXPECT_EQ(shown.formatAt("flood").fontWeight(), QFont::Bold);

    // Body margins stay for documents written afterwards.
    b.setBodyMargins(0, 0, 0, 0);
    // The margins belong to the root frame of the document, which is built anew by a write.
    // Writing the document's own HTML back shows that they are applied again, and that the 18 pt
    // text survives the round trip.
    b.setDocumentHTML(b.DocumentHTML());
    const QTextFrameFormat body = b.Document()->rootFrame()->frameFormat();
    EXPECT_EQ((QList<qreal>{body.topMargin(), body.bottomMargin(), body.leftMargin(), body.rightMargin()}),
              (QList<qreal>{0, 0, 0, 0}));
    EXPECT_EQ(shown.formatAt("flood").fontPointSize(), 18);
}

TEST(uWebBrowser, CreateLinkAsksWithTheLinkUnderTheCaretAndCancelChangesNothing)
{
    services::ScriptedInteraction &answerer = testsupport::freshAnswerer();
    Shown shown;
    uWebBrowser &b = shown.browser;

    shown.select("bridge");
    answerer.answer(QStringLiteral("https://example.com/bridge"));
    EXPECT_TRUE(b.SendBrowserCommand("CreateLink", true));
    EXPECT_EQ(shown.formatAt("bridge").anchorHref(), "https://example.com/bridge");
    EXPECT_EQ(shown.formatAt("closes").anchorHref(), "");

    // The caret inside the link: the question offers its address, and the
    // answer changes the whole link.
    shown.caretAt("ridge");
    answerer.answer(QStringLiteral("https://example.com/bridge-closed"));
    EXPECT_TRUE(b.SendBrowserCommand("createlink", true));
    EXPECT_EQ(answerer.shown("input").last().offered.toString(), "https://example.com/bridge");
    // The "b" lies before the caret, which stands behind "br". Its new address shows that the
    // change reached back to the start of the link and did not begin at the caret.
    EXPECT_EQ(shown.formatAt("bridge").anchorHref(), "https://example.com/bridge-closed");
    EXPECT_EQ(shown.formatAt("bridg").anchorHref(), "https://example.com/bridge-closed");

    const QString before = b.DocumentHTML();
    shown.caretAt("ridge");
    answerer.answer(QVariant());
    EXPECT_FALSE(b.SendBrowserCommand("CreateLink", true));
    EXPECT_EQ(b.DocumentHTML(), before);

    // An empty address takes the link away.
    shown.caretAt("ridge");
    // An empty QString is a valid answer and differs from the invalid QVariant used for cancel:
    // one removes the link, the other leaves it alone.
    answerer.answer(QString());
    EXPECT_TRUE(b.SendBrowserCommand("CreateLink", true));
    EXPECT_FALSE(shown.formatAt("bridge").isAnchor());
    // The underline that came with the link has to go with it, or the word would still look like
    // one.
    EXPECT_FALSE(shown.formatAt("bridge").fontUnderline());
}

// The status of a command is a set of bits. Supported alone means that the command is known but
// has nothing to do now; Enabled is added when it can run; 0 is the answer for an unknown number
// such as 999.
TEST(uWebBrowser, UndoRedoClearSelectionAndChangeEvents)
{
    Shown shown;
    uWebBrowser &b = shown.browser;
    QSignalSpy changed(&b, &uWebBrowser::ContentChanged);

    // The constructor of Shown wrote its document before the spy existed, so the text is written
    // once more to have a change that can be counted.
    b.setDocumentHTML(kTwoParagraphs);
    EXPECT_GE(changed.count(), 1);
    // A written document has no history.
    EXPECT_EQ(b.QueryStatusWB(uWebBrowser::CmdRedo), uWebBrowser::StatusSupported);
    EXPECT_EQ(b.QueryStatusWB(uWebBrowser::CmdUndo), uWebBrowser::StatusSupported);

    shown.caretAt("Crews");
    changed.clear();
    // The caret stands between "C" and "r", so the typed letter gives "Cxrews", a word that occurs
    // nowhere else and shows plainly whether undo and redo worked.
    QTest::keyClicks(b.editor(), "x");
    EXPECT_GE(changed.count(), 1);
    EXPECT_TRUE(b.DocumentText().contains("Cxrews"));
    EXPECT_TRUE(b.SendBrowserCommand("undo", true));
    EXPECT_FALSE(b.DocumentText().contains("Cxrews"));
    EXPECT_EQ(b.QueryStatusWB(uWebBrowser::CmdRedo), uWebBrowser::StatusSupported | uWebBrowser::StatusEnabled);
    EXPECT_TRUE(b.SendBrowserCommand("Redo", true));
    EXPECT_TRUE(b.DocumentText().contains("Cxrews"));
    EXPECT_EQ(b.QueryStatusWB(uWebBrowser::CmdRedo) & uWebBrowser::StatusEnabled, 0);

    shown.select("bridge");
    EXPECT_TRUE(b.ExecWB(uWebBrowser::CmdClearSelection, 0));
    EXPECT_FALSE(b.editor()->textCursor().hasSelection());
    EXPECT_EQ(b.QueryStatusWB(999), 0);
    EXPECT_FALSE(b.ExecWB(999, 0));

    // A new blank document: nothing in it, no styles, no history.
    b.Document()->setDefaultStyleSheet(".default{color:red}");
    b.NewBlankDocument();
    EXPECT_TRUE(b.DocumentText().isEmpty());
    EXPECT_TRUE(b.Document()->defaultStyleSheet().isEmpty());
    EXPECT_EQ(b.QueryStatusWB(uWebBrowser::CmdUndo), uWebBrowser::StatusSupported);

    // The follow-up of a write puts the caret at the start.
    b.setDocumentHTML(kTwoParagraphs);
    shown.caretAt("Crews");
    b.ScrollToStart();
    EXPECT_EQ(b.editor()->textCursor().position(), 0);
}

TEST(uWebBrowser, WordsAreFoundFromThePlainTextOffsets)
{
    // "hal" is misspelled in the third paragraph and occurs before only
    // inside "shall"; a line break counts as one character like a
    // paragraph break.
    Shown shown(QStringLiteral("<p>Rain shall fall.</p><p><b>Crews</b> are<br>busy.</p><p>The town hal is shut.</p>"));
    uWebBrowser &b = shown.browser;
    const QString text = b.RangeText();
    // The line break stays U+2028 here, whereas toPlainText() would turn it into a newline. Either
    // way it is one character, so offsets still match cursor positions.
    EXPECT_EQ(text, QStringLiteral("Rain shall fall.\nCrews are\u2028busy.\nThe town hal is shut."));

    // The third paragraph begins at 33 and "hal" stands 9 characters into it, so the offset is 42.
    // The "hal" inside "shall" is at 6.
    const int offset = int(text.indexOf("hal is"));
    ASSERT_TRUE(b.SelectWord(offset, "hal"));
    QTextCursor selected = b.editor()->textCursor();
    EXPECT_EQ(selected.selectedText(), "hal");
    EXPECT_EQ(selected.block().blockNumber(), 2);
    EXPECT_EQ(selected.selectionStart() - selected.block().position(), 9);
    // From the start as well: whole words only, so "shall" is passed by.
    EXPECT_EQ(b.FindWord(0, "hal").selectionStart(), selected.selectionStart());
    // Upper and lower case are treated alike when looking for a word.
    EXPECT_EQ(b.FindWord(0, "HAL").selectionStart(), selected.selectionStart());

    ASSERT_TRUE(b.SelectWord(0, "rain"));
    EXPECT_EQ(b.editor()->textCursor().selectionStart(), 0);
    EXPECT_EQ(b.editor()->textCursor().selectedText(), "Rain");
    // The search only goes forward from the offset. "Rain" at 0 lies before 42, so the cursor is
    // null, and selecting or replacing it gives false.
    EXPECT_TRUE(b.FindWord(offset, "Rain").isNull());
    EXPECT_FALSE(b.SelectWord(offset, "Rain"));
    EXPECT_FALSE(b.ReplaceWord(offset, "Rain", "Snow"));

    const QString html = b.DocumentHTML();
    ASSERT_TRUE(b.ReplaceWord(offset, "hal", "hall"));
    QString expected = text;
    expected.replace(offset, 3, "hall");
    EXPECT_EQ(b.RangeText(), expected);
    EXPECT_EQ(b.Bold(), 0);
    // Turning the one word back in a copy of the new HTML must give the old HTML exactly, which
    // shows that the replacement disturbed nothing else.
    EXPECT_EQ(b.DocumentHTML().replace("town hall", "town hal"), html);

    const QList<uWebBrowser::Paragraph> paragraphs = b.Paragraphs();
    // The line break does not start a paragraph, so there are three and not four.
    ASSERT_EQ(paragraphs.size(), 3);
    EXPECT_EQ(paragraphs[0].text, "Rain shall fall.");
    EXPECT_EQ(paragraphs[2].text, "The town hall is shut.");
    EXPECT_TRUE(paragraphs[1].html.contains("font-weight:700")) << paragraphs[1].html.toStdString();
    EXPECT_FALSE(paragraphs[1].html.contains("Rain"));
    EXPECT_FALSE(paragraphs[1].listItem);
}

// A local server that never accepts stands in for the outside world: any attempt to fetch the
// style sheet or the picture would be left as a pending connection.
TEST(uWebBrowser, TheViewerShowsALocalPageRunsNothingAndFetchesNothing)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QString address = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
    QTemporaryDir dir;
    const QString page = dir.filePath("flood.htm");
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("<html><head><link rel=stylesheet href=\"%1/style.css\"><script>document.write('ran')"
                              "</script></head><body onload=\"go()\"><p>River <a href=\"http://example.com/map\">map"
                              "</a> at noon</p><img src=\"%1/picture.png\"></body></html>")
                   .arg(address)
                   .toUtf8());
    // Closing writes the buffered text to disk, so Navigate() finds the whole page.
    file.close();

    Shown shown;
    uWebBrowser &b = shown.browser;
    ASSERT_TRUE(b.Navigate(QUrl::fromLocalFile(page).toString()));
    // Shown had switched edit mode on; opening a page turns the control into a viewer.
    EXPECT_FALSE(b.EditMode());
    EXPECT_TRUE(b.DocumentText().contains("River map at noon")) << b.DocumentText().toStdString();
    EXPECT_FALSE(b.DocumentText().contains("ran"));
    // Painting now and then running the event loop for a while gives a fetch the chance to start
    // and reach the server before its absence is checked.
    b.editor()->viewport()->repaint();
    QTest::qWait(200);
    EXPECT_FALSE(server.hasPendingConnections());
    EXPECT_FALSE(b.Document()->resource(QTextDocument::ImageResource, QUrl(address + "/picture.png")).isValid());

    // A path does as well as a file address; "about:blank" and an outside
    // address show nothing.
    EXPECT_TRUE(b.Navigate(page));
    EXPECT_TRUE(b.Navigate("about:blank"));
    EXPECT_TRUE(b.DocumentText().isEmpty());
    EXPECT_FALSE(b.Navigate(address + "/page.htm"));
    EXPECT_TRUE(b.DocumentText().isEmpty());
    EXPECT_FALSE(b.Navigate(dir.filePath("missing.htm")));
    EXPECT_FALSE(server.hasPendingConnections());
}

// The host learns the address through BeforeNavigate, where `cancel` arrives as false. Leaving it
// false must not make the control follow the link, so the HTML is compared in every case.
TEST(uWebBrowser, ALinkClickGoesToTheHostAndTheDocumentStays)
{
    const QString html = QStringLiteral("<p>River <a href=\"http://example.com/map\">map</a> at noon</p>");
    const struct {
        const char *name;
        bool editMode;
        Qt::KeyboardModifiers modifiers;
        bool raised;
    } cases[] = {
        {"viewer", false, Qt::NoModifier, true},
        {"editor, plain click places the caret", true, Qt::NoModifier, false},
        {"editor, Ctrl and click", true, Qt::ControlModifier, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Shown shown(html);
        uWebBrowser &b = shown.browser;
        b.setEditMode(c.editMode);
        const QString before = b.DocumentHTML();
        QStringList addresses;
        QObject::connect(&b, &uWebBrowser::BeforeNavigate, [&](const QString &url, bool &cancel) {
            EXPECT_FALSE(cancel);
            addresses.append(url);
            // A host that lets the navigation go on changes nothing either.
        });
        QTest::mouseClick(b.editor()->viewport(), Qt::LeftButton, c.modifiers, shown.pointAt("map"));
        EXPECT_EQ(addresses, c.raised ? QStringList{"http://example.com/map"} : QStringList{});
        EXPECT_EQ(b.DocumentHTML(), before);
    }
}

TEST(uWebBrowser, ContextMenuFocusAndDrops)
{
    Shown shown;
    uWebBrowser &b = shown.browser;
    QWidget *viewport = b.editor()->viewport();
    const QPoint point = shown.pointAt("Crews");

    // No menu of its own unless asked; the host hears of it either way and
    // may show its own.
    QList<bool> offered;
    QObject::connect(&b, &uWebBrowser::ContextMenu, [&](bool &show) { offered.append(show); });
    QContextMenuEvent plain(QContextMenuEvent::Mouse, point, viewport->mapToGlobal(point));
    QApplication::sendEvent(viewport, &plain);
    EXPECT_EQ(offered, QList<bool>{false});

    b.setDisplaycontextmenu(true);
    b.setSimplecontextmenu(true);
    QStringList entries;
    bool submenu = false;
    // The menu runs its own event loop inside sendEvent(), so the look at it has to be queued
    // beforehand. Closing it there lets sendEvent() return; the entries are copied out first
    // because the menu may be gone afterwards.
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction *action : menu->actions()) {
            entries.append(action->text());
            submenu = submenu || action->menu();
        }
        menu->close();
    });
    QContextMenuEvent standard(QContextMenuEvent::Mouse, point, viewport->mapToGlobal(point));
    QApplication::sendEvent(viewport, &standard);
    EXPECT_EQ(offered, (QList<bool>{false, true}));
    EXPECT_TRUE(entries.join(' ').contains("Copy")) << entries.join(' ').toStdString();
    EXPECT_FALSE(submenu);

    QSignalSpy got(&b, &uWebBrowser::GotFocus);
    QSignalSpy lost(&b, &uWebBrowser::LostFocus);
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(b.editor(), &in);
    // Losing the focus to a popup, such as the context menu, does not count as leaving the editor.
    // Two FocusOut events are sent and one LostFocus is expected.
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(b.editor(), &popup);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(b.editor(), &out);
    EXPECT_EQ(got.count(), 1);
    EXPECT_EQ(lost.count(), 1);

    // A drop brings the words only.
    QMimeData data;
    data.setHtml(QStringLiteral("<b style=\"color:red\">Dropped</b> words"));
    data.setText(QStringLiteral("Dropped words"));
    // A drop is played as Qt delivers it: enter, move, drop, all with the same data. The HTML
    // offers bold red text, so plain black words show that only the text part was used.
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    ASSERT_TRUE(b.DocumentText().contains("Dropped words")) << b.DocumentText().toStdString();
    EXPECT_FALSE(shown.formatAt("Dropped").fontWeight() > QFont::Normal);
    EXPECT_FALSE(shown.formatAt("Dropped").foreground().color() == QColor(Qt::red));
}

TEST(uWebBrowser, StoredBodiesComeBackFromTheEditorCleanedTheSame)
{
    // What a save stores, written into the editor and read back, cleans to
    // the same text: the save's comparison sees no change where there was
    // none.
    const char *bodies[] = {
        "<p>Fire at <b>the mill</b>.</p><p>Crews <i>called</i> <u>early</u> and <s>late</s>.</p>",
        "<h1>Flood</h1><p>River rising</p><h3>Roads</h3>",
        R"(<p>See <a href="https://example.com/map">the map</a> or <a href="mailto:desk@example.com">mail</a></p>)",
        R"(<p><font size="5" color="#ff0000">big red</font> and <font size="1">small</font></p>)",
        "<ul><li>one</li><li>two<ul><li>two and a half</li></ul></li><li>three</li></ul><ol><li>first</li></ol>",
        "<p>Read this, then &lt;AUDIO&gt; &amp; the cue&nbsp; twice</p>",
        "<p>Line one<br>line two</p><p></p><p>After an empty one</p>",
        "<p>Name<span style=\"white-space:pre\">\t</span>Time<span style=\"white-space:pre\">\t\t</span>End</p>",
    };
    Shown shown;
    for (const char *body : bodies) {
        SCOPED_TRACE(body);
        // The body is cleaned before it goes in, so cleaned text is compared with cleaned text and
        // differences in how the editor writes its HTML do not count.
        const QString stored = clean(QString::fromUtf8(body));
        shown.browser.setDocumentHTML(stored);
        const QString back = clean(shown.browser.DocumentHTML());
        EXPECT_EQ(back, stored) << stored.toStdString() << "\n" << shown.browser.DocumentHTML().toStdString();
        // And once more round, as a story opened and saved again.
        shown.browser.setDocumentHTML(back);
        EXPECT_EQ(clean(shown.browser.DocumentHTML()), stored);
    }
}

TEST(uWebBrowser, ATypedTabIsStoredAndShownAsATab)
{
    Shown shown;
    uWebBrowser &b = shown.browser;
    b.setDocumentHTML(QStringLiteral("<p>Crews</p>"));
    QTextCursor end(b.Document());
    end.movePosition(QTextCursor::End);
    b.editor()->setTextCursor(end);
    // As the key that types a tab puts it in (which key that is, is the
    // story window's keyboard's business).
    b.editor()->insertPlainText(QStringLiteral("\t"));
    QTest::keyClicks(b.editor(), QStringLiteral("09:15"));
    ASSERT_EQ(b.DocumentText(), QStringLiteral("Crews\t09:15")) << "typed into the text";
    const QString stored = clean(b.DocumentHTML());
    // HTML folds a bare tab into a space, so the stored text has to wrap it in a span that keeps
    // white space.
    EXPECT_TRUE(stored.contains(QStringLiteral("Crews<span style=\"white-space:pre\">\t</span>09:15")))
        << stored.toStdString();
    // Read back, by the editor and by any reader of the stored text, it is
    // still a tab.
    b.setDocumentHTML(stored);
    EXPECT_EQ(b.DocumentText(), QStringLiteral("Crews\t09:15"));
    // A plain QTextDocument knows nothing of the control, so it shows that the tab is kept by the
    // stored HTML itself and not by the editor's reading of it.
    QTextDocument reader;
    reader.setHtml(stored);
    EXPECT_EQ(reader.toPlainText(), QStringLiteral("Crews\t09:15"));
}

TEST(uWebBrowser, APicturePastedOrDroppedGoesToTheHostOrIsRefusedInWords)
{
    services::ScriptedInteraction &answerer = testsupport::freshAnswerer();
    Shown shown;
    uWebBrowser &b = shown.browser;
    const QString before = b.DocumentHTML();
    QWidget *viewport = b.editor()->viewport();
    const QPoint point = shown.pointAt("Crews");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("crew.png"));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(file));

    const auto dropped = [&](QMimeData &data) {
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
    };
    QMimeData fileDrop;
    fileDrop.setUrls({QUrl::fromLocalFile(file)});
    QMimeData imageData;
    imageData.setImageData(picture);
    EXPECT_TRUE(uWebBrowser::HoldsPictures(&fileDrop));
    EXPECT_TRUE(uWebBrowser::HoldsPictures(&imageData));
    QMimeData words;
    words.setText(QStringLiteral("words"));
    EXPECT_FALSE(uWebBrowser::HoldsPictures(&words));

    // Nobody takes it: the person is told, and the text stays.
    dropped(fileDrop);
    // The clipboard takes ownership of the data object, so it is made with new and not deleted
    // here.
    auto *clip = new QMimeData;
    clip->setImageData(picture);
    QApplication::clipboard()->setMimeData(clip);
    b.Paste();
    const auto told = answerer.shown(QStringLiteral("msgbox"));
    // One message for the dropped file and one for the pasted image.
    ASSERT_EQ(told.size(), 2);
    EXPECT_TRUE(told.first().prompt.contains(QStringLiteral("not added"))) << told.first().prompt.toStdString();
    EXPECT_EQ(b.DocumentHTML(), before);
    EXPECT_FALSE(b.DocumentText().contains(QStringLiteral("crew.png")));

    // A host that takes pictures gets each offer, and says nothing more.
    QList<bool> offers;
    QObject::connect(&b, &uWebBrowser::PicturesOffered, [&](const QMimeData *data, bool &taken) {
        offers << data->hasImage();
        taken = true;
    });
    // Forgets the two messages from before, so that the empty list below speaks only for the
    // offers the host took.
    answerer.clear();
    dropped(imageData);
    // The clipboard still holds the picture set above, so this is the second offer.
    b.Paste();
    EXPECT_EQ(offers, (QList<bool>{true, true}));
    EXPECT_TRUE(answerer.shown(QStringLiteral("msgbox")).isEmpty());
    EXPECT_EQ(b.DocumentHTML(), before);
}
