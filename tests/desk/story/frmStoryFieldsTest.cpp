// The story window's fields and editors: edits reach the story (never while
// loading), the reading time follows the body, the author list, the web
// versions and the short summary, links, destinations and the smallest size.
#include "StoryWindowFixture.h"
#include "WindowDriver.h"

#include "widgets/controls/uComboImageBox.h"
#include "widgets/windows/WindowPlacement.h"
#include "utility/DayAndTime.h"

#include "newscore/items/cStoryDestination.h"
#include "webbrowser/uWebBrowser.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

using namespace storytest;

namespace {

// --- Edits into the story ---

TEST_F(StoryWindowTest, TypingWhileLoadingChangesNeitherTheStoryNorItsFlag)
{
    // A fresh story with a known title and a clear edited flag is the baseline. The first check on
    // that flag matters, because otherwise the later check could not tell an edit blocked during
    // loading from a flag that was already set.
    auto held = story(QStringLiteral("Harbour fire"));
    desk::frmStory *window = open(held);
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(held->IsEdited());
    // Setting the texts from code raises the same change signals as typing, so the loading flag is
    // what keeps the three edits below away from the story.
    window->setbLoading(true);
    window->txtItemTitle->setText(QStringLiteral("Typed while loading"));
    window->txtWebTitle->setText(QStringLiteral("Web"));
    window->wbNotes->setDocumentHTML(QStringLiteral("<p>Note</p>"));
    window->setbLoading(false);
    EXPECT_EQ(held->Title(), QStringLiteral("Harbour fire"));
    EXPECT_TRUE(held->WebTitle().isEmpty());
    EXPECT_FALSE(held->IsEdited());
    // The caption follows the title all the same.
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("Typed while loading")));

    // The same field changed after loading is the counterpart: it shows that the handler is
    // connected and that the flag alone held the earlier edits back. This time the title, the
    // edited flag and the save button follow.
    window->txtItemTitle->setText(QStringLiteral("Harbour fire out"));
    EXPECT_EQ(held->Title(), QStringLiteral("Harbour fire out"));
    EXPECT_TRUE(held->IsEdited());
    EXPECT_TRUE(window->Button(QStringLiteral("save"))->isEnabled());
    held->setEdited(false);
}

// The reading time is worked out by a timer that starts again at each body change. The five
// changes come about 50 ms apart, so no gap is long enough for the quarter second to run out, and
// one update is expected after the last.
TEST_F(StoryWindowTest, ABurstOfBodyChangesSetsTheReadingTimeOnceAfterAQuarterSecond)
{
    auto held = story(QStringLiteral("Harbour fire"));
    desk::frmStory *window = open(held);
    ASSERT_NE(window, nullptr);
    QLabel *panel = window->Panel(QStringLiteral("readlength"));
    const QString before = panel->text();
    int changes = 0;
    QString last = before;
    // Polls the panel from the event loop, so it counts only while qWait lets events run.
    // Comparing with the last text seen counts real changes of the text, not repeated settings of
    // the same one.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (panel->text() != last) {
            ++changes;
            last = panel->text();
        }
    });
    watch.start(5);
    QString words;
    for (int i = 0; i < 5; ++i) {
        // The sentence has 14 words and the text grows by one sentence per pass, repeated eight
        // times: 112 words in the first body, 560 in the fifth. The bodies differ this much so
        // that an early update would show as a change of its own.
        words += QStringLiteral("Crews fought the fire through the night along the quay and the grain store. ");
        window->wbBody->setDocumentHTML(QStringLiteral("<p>") + words.repeated(8) + QStringLiteral("</p>"));
        QTest::qWait(50);
    }
    EXPECT_EQ(panel->text(), before); // not yet: the timer waits for the last change
    // Together with the 50 ms at the end of the loop this leaves about 450 ms after the last
    // change, well past the quarter second. The timer must then be stopped, not running on for
    // another round.
    QTest::qWait(400);
    EXPECT_EQ(changes, 1);
    EXPECT_NE(panel->text(), before);
    EXPECT_FALSE(window->tmrWordCount->isActive());
    held->setEdited(false);
}

TEST_F(StoryWindowTest, APriorityOutOfRangeLeavesTheStorysPriority)
{
    // The priority is set before the window opens, so the window starts from a valid 3. Choosing
    // an entry with the value 10 must leave that 3 alone, neither storing the 10 nor moving it to
    // the nearest allowed value.
    auto held = story(QStringLiteral("Harbour fire"));
    held->setPriority(3);
    desk::frmStory *window = open(held);
    ASSERT_NE(window, nullptr);
    // The count before the insertion is the index of the new last entry.
    const int index = window->comboPriority->count();
    window->comboPriority->AddItem(QStringLiteral("Tenth"), 10);
    window->comboPriority->setCurrentIndex(index);
    EXPECT_EQ(held->Priority(), 3);
}

TEST_F(StoryWindowTest, TheAuthorListHoldsTheStoredAuthorsOnceEachAndKeepsTheTypedText)
{
    // One author is saved twice to test for duplicates. The saving order puts Mairi Ross before
    // Dan Kelly, the reverse of the order expected in the list, so a list in order of saving would
    // fail.
    for (const char *author : {"Mairi Ross", "Dan Kelly", "Mairi Ross"}) {
        auto held = story(QStringLiteral("Harbour fire"), {}, false);
        held->setAuthor(QString::fromLatin1(author));
        ASSERT_TRUE(db().SaveStory(held));
    }
    desk::frmStory *window = open(nullptr);
    ASSERT_NE(window, nullptr);
    // The text is typed before the list drops down, because refilling a combo box can replace what
    // stands in its edit field. The handler has to bring it back, although the typed name matches
    // none of the authors saved here.
    window->comboAuthor->setEditText(QStringLiteral("Typed name"));
    window->comboAuthor_DropDown();
    QStringList entries;
    for (int i = 0; i < window->comboAuthor->count(); ++i)
        entries << window->comboAuthor->itemText(i);
    // Each stored author once (the run's own stories are by its user), in
    // the database's order.
    EXPECT_EQ(entries.count(QStringLiteral("Mairi Ross")), 1) << entries.join('|').toStdString();
    EXPECT_EQ(entries.count(QStringLiteral("Dan Kelly")), 1) << entries.join('|').toStdString();
    // removeDuplicates returns how many entries it took out, so zero means that no author at all
    // is repeated, not just the two named above. As nothing is removed, the order checked next is
    // still that of the combo box.
    EXPECT_EQ(entries.removeDuplicates(), 0);
    EXPECT_LT(entries.indexOf(QStringLiteral("Dan Kelly")), entries.indexOf(QStringLiteral("Mairi Ross")));
    EXPECT_EQ(window->comboAuthor->currentText(), QStringLiteral("Typed name"));
    window->NewsStory()->setEdited(false);
}

// The body's text is "Bold plain", ten characters with the bold ones at 0 to 4. Positions 0 to 9
// therefore span both looks, and 5 to 10 cover the plain word alone. A mixed selection leaves the
// button unchecked and sets its "mixed" property instead.
TEST_F(StoryWindowTest, TheFormatButtonsFollowTheBodysSelectionWithAMixedLook)
{
    desk::frmStory *window = open(nullptr);
    ASSERT_NE(window, nullptr);
    window->wbBody->setDocumentHTML(QStringLiteral("<p><b>Bold</b> plain</p>"));
    QAction *bold = window->Button(QStringLiteral("bold"));
    ASSERT_NE(bold, nullptr);
    // Copies of an icon share its cache key, so this copy lets the loop tell whether the button
    // still shows its own picture or another one made for the mixed state.
    const QIcon own = bold->icon();
    struct Case {
        const char *name;
        int from;
        int to;
        bool checked;
        bool mixed;
    };
    const Case cases[] = {
        {"AllBold", 0, 4, true, false},
        {"Mixed", 0, 9, false, true},
        {"Plain", 5, 10, false, false},
    };
    // The order of the cases counts: the plain selection comes right after the mixed one, so it
    // also shows that the overlay and the property are taken back.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTextCursor cursor = window->wbBody->editor()->textCursor();
        // The first setPosition moves the anchor along with the cursor, and the second keeps the
        // anchor, which makes the range. Nothing runs the event loop between setTextCursor and the
        // checks, so the button has to follow at once.
        cursor.setPosition(c.from);
        cursor.setPosition(c.to, QTextCursor::KeepAnchor);
        window->wbBody->editor()->setTextCursor(cursor);
        EXPECT_TRUE(bold->isCheckable());
        EXPECT_EQ(bold->isChecked(), c.checked);
        EXPECT_EQ(bold->property("mixed").toBool(), c.mixed);
        // The partial mark is an overlay on the button's own picture, gone again after.
        EXPECT_EQ(bold->icon().cacheKey() == own.cacheKey(), !c.mixed);
    }
    window->NewsStory()->setEdited(false);
}

// --- Web versions and the short summary ---

TEST_F(StoryWindowTest, CopyingTheBodyDropsItsAudioMarkersFromTheWebBody)
{
    desk::frmStory *window = open(nullptr);
    ASSERT_NE(window, nullptr);
    // The markers are escaped, so they are visible text in the body and not tags. One fills a
    // paragraph in capitals and the other stands in lower case inside a sentence, whose remaining
    // words must survive.
    window->wbBody->setDocumentHTML(
        QStringLiteral("<p>Crews at the quay.</p><p>&lt;AUDIO&gt;</p><p>More &lt;audio&gt; later.</p>"));
    window->cmdCopyBodyToWebBody_Click();
    const QString text = window->wbWebBody->DocumentText();
    EXPECT_FALSE(text.contains(QStringLiteral("<AUDIO>"), Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("More")));
    // The story holds HTML while the control's DocumentText is plain text, so the same marker has
    // to be looked for here in its escaped form.
    EXPECT_FALSE(window->NewsStory()->WebBody().contains(QStringLiteral("&lt;AUDIO&gt;"), Qt::CaseInsensitive));
    EXPECT_TRUE(window->NewsStory()->WebBody().contains(QStringLiteral("Crews at the quay.")));
    EXPECT_TRUE(window->cmdSummariseWebBody->isEnabled());
    window->cmdCopyTitleToWebTitle_Click();
    window->NewsStory()->setEdited(false);
}

TEST_F(StoryWindowTest, TheSummaryChoicesAreCutAndCountedAndTheChosenParagraphBecomesTheShortBody)
{
    desk::frmStory *window = open(nullptr);
    ASSERT_NE(window, nullptr);
    struct Case {
        const char *name;
        QString html;
        QStringList expected; // empty: only the count matters
        int count;
    };
    QString thirty;
    for (int i = 1; i <= 30; ++i)
        thirty += QStringLiteral("<p>Paragraph %1</p>").arg(i);
    // The first 40 characters end in the middle of "to", which makes the entry "The harbour fire
    // spread along the quay t...". The second paragraph of that case differs only in capitals and
    // in a word far beyond the cut, so it counts as the same entry and the first spelling stays.
    const QString long40 = QStringLiteral("The harbour fire spread along the quay to the grain store overnight.");
    const Case cases[] = {
        {"ThirtyGiveTwentyOne", thirty, {}, 21},
        {"EqualFirstFortyOnce",
         QStringLiteral("<p>") + long40 + QStringLiteral("</p><p>") + long40.toUpper() + QStringLiteral(" Again</p>"),
         {long40.left(40) + QStringLiteral("...")}, 1},
        {"NoVisibleParagraph", QStringLiteral("<p>   </p><p></p>"), {}, 0},
    };
    // Each pass replaces the web body. The last case leaves it without a visible paragraph, and
    // the click after the loop relies on that, so a new case belongs before it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window->wbWebBody->setDocumentHTML(c.html);
        const QStringList entries = window->SummaryEntries();
        EXPECT_EQ(entries.size(), c.count);
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(entries, c.expected);
        }
    }
    // No entry: no menu, nothing changes.
    window->wbWebBodyShort->setDocumentHTML(QStringLiteral("<p>Kept</p>"));
    // No timer is waiting to answer a menu here, so one that opened would hold the test up.
    window->cmdSummariseWebBody_Click();
    EXPECT_TRUE(window->wbWebBodyShort->DocumentText().contains(QStringLiteral("Kept")));

    // The second entry picked from the main window's options menu.
    window->wbWebBody->setDocumentHTML(QStringLiteral("<p>First paragraph.</p><p>Second <b>paragraph</b>.</p>"));
    // The timer is set before the click because the click returns only after the menu has closed.
    // The choice is made from inside the menu's own event loop, and the result can be checked
    // straight after the call.
    QTimer::singleShot(200, qApp, [] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        const QList<QAction *> items = menu->actions();
        // The dots are added even to a paragraph shorter than the cut: "Second paragraph." and
        // "..." give four dots. Hidden actions are passed over, so that a match is one the user
        // could pick.
        QAction *second = nullptr;
        for (QAction *item : items)
            if (item->isVisible() && item->text() == QStringLiteral("Second paragraph...."))
                second = item;
        // Gathered for the failure message alone, to show what the menu offered.
        QStringList shown;
        for (QAction *item : items)
            shown << item->text() + (item->isVisible() ? QString() : QStringLiteral("(hidden)"));
        ASSERT_NE(second, nullptr) << menu->objectName().toStdString() << ": " << shown.join('|').toStdString();
        second->trigger();
        menu->close();
    });
    window->cmdSummariseWebBody_Click();
    EXPECT_EQ(window->wbWebBodyShort->DocumentText().trimmed(), QStringLiteral("Second paragraph."));
    // The chosen paragraph must keep its formatting and not arrive as the menu's plain text. Bold
    // may be written as a tag or as a font-weight style, so either form will do.
    EXPECT_TRUE(window->NewsStory()->WebBodyShort().contains(QStringLiteral("<b>paragraph</b>"), Qt::CaseInsensitive) ||
                window->NewsStory()->WebBodyShort().contains(QStringLiteral("font-weight")));
    window->NewsStory()->setEdited(false);
}

// --- Links ---

TEST_F(StoryWindowTest, OnlyWebLinksInTheBodyLeaveForAWebSiteWindow)
{
    desk::frmStory *window = open(nullptr);
    ASSERT_NE(window, nullptr);
    window->wbBody->setDocumentHTML(QStringLiteral("<p>See the page.</p>"));
    // Read back from the control, since an editor can rewrite the HTML it was given and the
    // comparison needs its own form.
    const QString body = window->wbBody->DocumentHTML();
    for (const auto &[address, opens] : {std::pair{"HTTPS://news.example/fire", true},
                                         std::pair{"http://news.example/fire", true},
                                         std::pair{"file:///etc/passwd", false},
                                         std::pair{"javascript:alert(1)", false}}) {
        SCOPED_TRACE(address);
        // Starts as false in every pass, so true can come only from the handler. True means that
        // the editor must not follow the link itself. The scheme is matched without regard to
        // case, and whatever the address, the body stays as it was.
        bool cancel = false;
        window->wbBody_BeforeNavigate(QString::fromLatin1(address), cancel);
        EXPECT_EQ(cancel, opens);
        EXPECT_EQ(window->wbBody->DocumentHTML(), body);
    }
    window->NewsStory()->setEdited(false);
}

// --- Destinations ---

class StoryDestinations : public StoryWindowTest {
protected:
    void SetUp() override
    {
        // The tree is in place before the window builds its rows.
        StoryWindowTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // asked for here before the database is used.
        if (HasFatalFailure())
            return;
        const auto tree = db().Destinations();
        // Returns the new item so that it can serve as the parent of the next ones: 902 holds 903
        // and 904.
        const auto add = [](const directory::DirectoryTree::Ptr &parent, int16_t number, const char *name) {
            auto item = directory::DirectoryTree::create(number, QString::fromLatin1(name));
            parent->AddChild(item);
            return item;
        };
        const auto social = add(tree, 902, "Social media");
        add(social, 903, "Twitter");
        add(social, 904, "Facebook");
    }
    static QTreeWidgetItem *row(desk::frmStory *window, int number)
    {
        // Rows are found by a text key, the letter c and the number, as in "c902".
        return desk::frmStory::FindRow(window->lvwDestinations, QStringLiteral("c") + QString::number(number));
    }
    static QList<int> numbers(const newscore::cNewsStory &story)
    {
        QList<int> list;
        // The story counts its destinations from 1, so the loop includes the last number.
        for (int16_t i = 1; i <= story.NumberDestinations(); ++i)
            list << story.Destination(i)->DestinationItemNumber;
        return list;
    }
    // A user's click on the row's check box.
    static void click(QTreeWidgetItem *item, bool checked)
    {
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }
};

TEST_F(StoryDestinations, CheckingAParentChecksItsChildrenAndAddsThemFirst)
{
    auto held = story(QStringLiteral("Harbour fire"), {}, false);
    desk::frmStory *window = open(held);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(row(window, 902), nullptr);
    // The story may already have destinations, so the test looks only at what comes after this
    // count and expects to return to it.
    const int before = held->NumberDestinations();
    click(row(window, 902), true);
    for (int number : {902, 903, 904}) {
        EXPECT_EQ(row(window, number)->checkState(0), Qt::Checked);
        EXPECT_EQ(row(window, number)->text(1), QStringLiteral("Pending"));
    }
    // The children enter the story before their parent, in the order of the tree.
    EXPECT_EQ(numbers(*held).mid(before), (QList<int>{903, 904, 902}));
    EXPECT_TRUE(held->IsEdited());

    click(row(window, 902), false);
    for (int number : {902, 903, 904}) {
        EXPECT_EQ(row(window, number)->checkState(0), Qt::Unchecked);
        EXPECT_TRUE(row(window, number)->text(1).isEmpty());
    }
    EXPECT_EQ(held->NumberDestinations(), before);
    held->setEdited(false);
}

TEST_F(StoryDestinations, ASentChildKeepsItsDateWhenItsParentIsChecked)
{
    auto held = story(QStringLiteral("Harbour fire"), {}, false);
    held->AddDestinationByNumber(903);
    const QDateTime sent(QDate(2026, 12, 16), QTime(14, 5));
    // The destination just added is the last one, and with counting from 1 the number of
    // destinations is its index. The date is in OLE form, days with the time as a fraction, so
    // 14:05 adds about 0.587. It is set before the window opens so that the row is built with it.
    held->Destination(held->NumberDestinations())->DateSent = ql::dateTimeToOle(sent);
    desk::frmStory *window = open(held);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(row(window, 903)->text(1).contains(QStringLiteral("14:05"))) << row(window, 903)->text(1).toStdString();
    click(row(window, 902), true);
    // Checking the parent changes the child's row to "Pending", but the story's own entry keeps
    // its date. The row's text is therefore no sign of whether a date is stored.
    EXPECT_EQ(row(window, 903)->text(1), QStringLiteral("Pending"));
    for (int16_t i = 1; i <= held->NumberDestinations(); ++i) {
        if (held->Destination(i)->DestinationItemNumber == 903) {
            EXPECT_GT(held->Destination(i)->DateSent, 0.0);
        }
    }
    // Unchecking the parent takes the sent child out with it.
    click(row(window, 902), false);
    EXPECT_FALSE(numbers(*held).contains(902));
    EXPECT_FALSE(numbers(*held).contains(903));
    EXPECT_TRUE(row(window, 903)->text(1).isEmpty());
    held->setEdited(false);
}

// --- The smallest size ---

TEST_F(StoryWindowTest, ANormalWindowGrowsToItsSmallestWidthBeforeItsHeight)
{
    desk::frmStory *window = open(nullptr);
    ASSERT_NE(window, nullptr);
    auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    ASSERT_NE(frame, nullptr);
    // The smallest size holds for a normal window; a maximised one is laid out at smaller sizes
    // too.
    frame->showNormal();
    const int minWidth = ql::twips(window, 6180);
    const int minHeight = ql::twips(window, 4000);
    // The difference between frame and window is the border, so the window itself is brought to
    // half its smallest width and height. At 96 dots per inch 6180 twips are 412 pixels, which
    // gives a start at 206.
    frame->resize(frame->width() - window->width() + minWidth / 2,
                  frame->height() - window->height() + minHeight / 2);
    // Width and height grow in separate steps, the second answering the resize made by the first,
    // so the events are processed twice before measuring.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_GE(window->width(), minWidth);
    EXPECT_GE(window->height(), minHeight);
    window->NewsStory()->setEdited(false);
}

} // namespace
