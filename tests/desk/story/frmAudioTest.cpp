// The audio item window in a running main window: a new item, saving, the
// caption, the cart field and the story list, the cart buttons on a test
// players engine, deleting, and the audio editor's call back.
#include "StoryWindowFixture.h"
#include "TestPlayers.h"

#include "AudioLayout.h"
#include "frmAudio.h"

#include "forms/Forms.h"
#include "frmMain/frmMain.h"
#include "players/AudioPlayer_FN.h"

#include "audiostore/StoredCart.h"
#include "services/Interaction.h"
#include "widgets/controls/uComboImageBox.h"

#include <QAction>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace storytest;

namespace {

// A player that tells what it was asked.
class RecordingPlayer : public playerstest::TestPlayer {
public:
    bool Cue(const audiostore::HDItem &item) override
    {
        loaded = item.Clone();
        calls << QStringLiteral("cue %1").arg(item.Reference());
        return TestPlayer::Cue(item);
    }
    bool Start() override
    {
        calls << QStringLiteral("start");
        return TestPlayer::Start();
    }
    bool CuePosition(double seconds) override
    {
        calls << QStringLiteral("position %1").arg(seconds);
        return true;
    }
    std::shared_ptr<audiostore::HDItem> HDItem() const override { return cart.isEmpty() ? nullptr : loaded; }

    std::shared_ptr<audiostore::HDItem> loaded;
    QStringList calls;
};

class frmAudioWindow : public StoryWindowTest {
protected:
    void SetUp() override
    {
        StoryWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        user().setCartRightsExempt(false);
        user().CartRights().setPersonalArea(9100, 9199);
    }

    QString n(const QString &cart) { return store().NormaliseCart(cart); }

    desk::frmAudio *open(const std::shared_ptr<newscore::cNewsAudio> &audio)
    {
        return dynamic_cast<desk::frmAudio *>(desk::Desk4_FN::OpenAudio(audio));
    }
    desk::frmAudio *openStored(int32_t reference) { return open(db().GetAudio(reference)); }
    // The stored item of a cart the store holds (the news database keeps one
    // for each saved cart), made when there is none.
    int32_t itemOf(const QString &cart)
    {
        const int32_t reference = db().GetAudioReferenceByHDRef(cart);
        return reference > 0 ? reference : audioItem(QStringLiteral("Item"), cart);
    }
    // A window with a new item, as NewsAudio with no item makes it.
    desk::frmAudio *openNew()
    {
        auto *window = open(db().GetNewAudio());
        std::shared_ptr<newscore::cNewsAudio> none;
        if (window)
            window->setNewsAudio(none);
        return window;
    }
    static bool isOpen(desk::frmAudio *window) { return desk::Forms::All().contains(window); }
    static QStringList rows(const desk::frmAudio &window)
    {
        QStringList texts;
        for (int i = 0; i < window.lvwStories->topLevelItemCount(); ++i)
            texts << window.lvwStories->topLevelItem(i)->text(0);
        return texts;
    }
    static void typeInto(QLineEdit *field, const QString &keys)
    {
        for (const QChar key : keys)
            QTest::keyClick(field, key.toLatin1());
    }
    static void loseFocus(QWidget *field)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field, &out);
    }
    std::shared_ptr<playerstest::TestPlayers> recordingPlayers(int count)
    {
        auto players = std::make_shared<playerstest::TestPlayers>();
        for (int i = 0; i < count; ++i)
            players->players.push_back(std::make_unique<RecordingPlayer>());
        return players;
    }
    static RecordingPlayer &recording(playerstest::TestPlayers &players, int number)
    {
        return static_cast<RecordingPlayer &>(players.player(number));
    }
    // A cart holding `seconds` of tone with its extro there.
    QString toneCart(const QString &cart, int seconds)
    {
        const QString wav = run.root() + QStringLiteral("/long-") + cart + QStringLiteral(".wav");
        EXPECT_TRUE(audiotest::writeWav(wav, {8000, 1, int64_t(8000) * seconds}));
        EXPECT_TRUE(store().ImportAudioFile(cart, wav, 0)) << store().LastError().toStdString();
        auto item = store().GetHDItem(cart, audiostore::kLoadEverything);
        item->setExtro(float(seconds));
        EXPECT_EQ(store().SaveHDItem(cart, *item, audiostore::cfgTiming), audiostore::srOK);
        return n(cart);
    }
    static void closeUnsaved(desk::frmAudio &window)
    {
        if (const auto shown = window.NewsAudio())
            shown->setEdited(false);
        window.Unload();
    }
};

TEST(frmAudioLayout, TheTabsStretchAndTheFirstColumnTakesWhatTheOthersLeaveButNeverLessThanNothing)
{
    using desk::audiolayout::LayOut;
    desk::audiolayout::AudioSizes sizes;
    sizes.general = {120, 420, 7845, 1875};
    sizes.titleLeft = 1620;
    sizes.categoryLeft = 5760;
    sizes.listLeft = 420;
    sizes.listTop = 120;
    sizes.pageTop = 300;
    struct Case {
        double innerWidth, innerHeight, otherColumns;
        double generalWidth, titleWidth, infoTop, infoHeight, listWidth, listHeight, firstColumn;
    };
    const Case cases[] = {
        {8085, 6915, 2880, 7845, 6105, 2295, 4500, 7335, 3990, 4140},
        {12000, 9000, 2880, 11760, 10020, 2295, 6585, 11250, 6075, 8055},
        // The other columns wider than the list: the first keeps 0.
        {8085, 6915, 9000, 7845, 6105, 2295, 4500, 7335, 3990, 0},
    };
    for (const Case &c : cases) {
        sizes.innerWidth = c.innerWidth;
        sizes.innerHeight = c.innerHeight;
        sizes.otherColumnsWidth = c.otherColumns;
        const auto l = LayOut(sizes);
        EXPECT_EQ(l.general, (desk::audiolayout::TwipsRect{120, 420, c.generalWidth, 1875}));
        EXPECT_EQ(l.titleWidth, c.titleWidth);
        EXPECT_EQ(l.categoryWidth, c.generalWidth - 120 - 5760);
        EXPECT_EQ(l.info, (desk::audiolayout::TwipsRect{120, c.infoTop, c.generalWidth, c.infoHeight}));
        EXPECT_EQ(l.list, (desk::audiolayout::TwipsRect{420, 120, c.listWidth, c.listHeight}));
        EXPECT_EQ(l.firstColumnWidth, c.firstColumn);
    }
}

TEST_F(frmAudioWindow, CtrlEnterInAFieldSavesAndClosesTheWindow)
{
    auto *window = openNew();
    ASSERT_NE(window, nullptr);
    window->txtItemTitle->setText(QStringLiteral("Ferry"));
    window->txtHDRef->setText(n(QStringLiteral("9170")));
    const auto item = window->NewsAudio();
    QTest::keyClick(window->txtAudioOut, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(isOpen(window));
    ASSERT_GT(item->Reference(), 0);
    EXPECT_EQ(db().GetAudio(item->Reference())->Title(), QStringLiteral("Ferry"));
}

TEST_F(frmAudioWindow, WithNoItemANewOneShowsForTheUserAndClosingAtOnceAsksToSaveIt)
{
    const int16_t category = audioCategory();
    auto *window = openNew();
    ASSERT_NE(window, nullptr);
    const auto item = window->NewsAudio();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Reference(), 0);
    EXPECT_EQ(window->comboAuthor->currentText(), kelvanetest::kAdmin);
    EXPECT_EQ(window->comboCategory->SelectedItemNumber(), category);
    EXPECT_TRUE(window->Button(QStringLiteral("save"))->isEnabled());
    EXPECT_FALSE(window->Button(QStringLiteral("delete"))->isEnabled());
    EXPECT_EQ(window->lvwStories->topLevelItemCount(), 0);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Database Information for:*Untitled Audio"));

    run.answerer().answer(int(services::vbCancel));
    EXPECT_FALSE(window->Unload(desk::vbFormControlMenu));
    EXPECT_EQ(prompts(),
              QStringList{QStringLiteral("Do you want to save the changes you made to this Audio Item '<Untitled>'?")});
    EXPECT_TRUE(run.window->bUnloadCancelled);
    run.window->bUnloadCancelled = false;
    run.answerer().answer(int(services::vbNo));
    EXPECT_TRUE(window->Unload(desk::vbFormControlMenu));
}

TEST_F(frmAudioWindow, NewOnAWindowListingStoriesEmptiesTheList)
{
    const QString cart = cartWithAudio(QStringLiteral("9101"), QStringLiteral("Mayor"));
    story(QStringLiteral("Harbour fire"), {cart});
    auto *window = openStored(itemOf(cart));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(rows(*window), QStringList{QStringLiteral("Harbour fire")});
    window->Button(QStringLiteral("new"))->trigger();
    EXPECT_TRUE(prompts().isEmpty()) << "a stored, unchanged item goes without a question";
    EXPECT_EQ(window->NewsAudio()->Reference(), 0);
    EXPECT_EQ(window->lvwStories->topLevelItemCount(), 0);
    EXPECT_TRUE(window->txtHDRef->text().isEmpty());
    closeUnsaved(*window);
}

TEST_F(frmAudioWindow, SavingStoresTheTitleAsTypedAndRefusesAnInvalidCart)
{
    struct Case {
        const char *title;
        const char *stored;
        const char *cart; // free carts: no item is bound to them yet
    };
    for (const Case &c : {Case{"", "<Untitled Audio>", "9160"}, Case{"   ", "   ", "9161"}}) {
        SCOPED_TRACE(c.title);
        const QString cart = n(QString::fromLatin1(c.cart));
        auto *window = openNew();
        ASSERT_NE(window, nullptr);
        window->txtItemTitle->setText(QString::fromLatin1(c.title));
        window->txtHDRef->setText(cart);
        ASSERT_TRUE(window->SaveDetails()) << run.trace().toStdString();
        const auto stored = db().GetAudio(window->NewsAudio()->Reference());
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->Title(), QString::fromLatin1(c.stored));
        EXPECT_EQ(window->txtItemTitle->text(), QString::fromLatin1(c.stored));
        EXPECT_FALSE(window->Button(QStringLiteral("save"))->isEnabled());
        EXPECT_TRUE(window->Button(QStringLiteral("delete"))->isEnabled());
        window->Unload();
    }

    // An invalid cart: the warning, nothing stored, "save" still on; the
    // close that asked for the save stays open without stopping a shut-down.
    auto *window = openNew();
    ASSERT_NE(window, nullptr);
    window->txtItemTitle->setText(QStringLiteral("Ferry"));
    window->txtHDRef->setText(QStringLiteral("not a cart"));
    run.answerer().clear();
    run.answerer().answer(int(services::vbYes));
    EXPECT_FALSE(window->Unload(desk::vbFormControlMenu));
    EXPECT_EQ(prompts(), (QStringList{QStringLiteral("Do you want to save the changes you made to this Audio Item "
                                                     "'Ferry'?"),
                                      QStringLiteral("You must enter a valid Cart Number")}));
    EXPECT_TRUE(isOpen(window));
    EXPECT_FALSE(run.window->bUnloadCancelled);
    EXPECT_EQ(window->NewsAudio()->Reference(), 0);
    EXPECT_TRUE(window->Button(QStringLiteral("save"))->isEnabled());
    closeUnsaved(*window);
}

TEST_F(frmAudioWindow, ASecondItemForACartNamesTheFirstAndOffersToOpenIt)
{
    const QString cart = n(QStringLiteral("9162"));
    auto *first = openNew();
    ASSERT_NE(first, nullptr);
    first->txtItemTitle->setText(QStringLiteral("Council vote"));
    first->txtHDRef->setText(cart);
    ASSERT_TRUE(first->SaveDetails());
    const int32_t firstReference = first->NewsAudio()->Reference();
    first->Unload();

    const QString told = QStringLiteral("Cart %1 already has the audio item 'Council vote', so this one cannot be "
                                        "saved for it.\n\nDo you want to open 'Council vote'?")
                             .arg(cart);
    for (const int answer : {int(services::vbNo), int(services::vbYes)}) {
        SCOPED_TRACE(answer);
        auto *second = openNew();
        ASSERT_NE(second, nullptr);
        second->txtItemTitle->setText(QStringLiteral("Council vote again"));
        second->txtHDRef->setText(cart);
        run.answerer().clear();
        run.answerer().answer(answer);
        const int windows = int(desk::Forms::All().size());
        EXPECT_FALSE(second->SaveDetails());
        EXPECT_EQ(prompts(), QStringList{told});
        EXPECT_EQ(second->NewsAudio()->Reference(), 0) << "nothing was stored";
        EXPECT_EQ(db().GetAudioReferenceByHDRef(cart), firstReference);
        bool opened = false;
        for (desk::Form *form : desk::Forms::All())
            if (auto *window = dynamic_cast<desk::frmAudio *>(form); window && window != second &&
                                                                     window->NewsAudio() &&
                                                                     window->NewsAudio()->Reference() == firstReference)
                opened = true;
        EXPECT_EQ(opened, answer == int(services::vbYes));
        EXPECT_EQ(int(desk::Forms::All().size()), windows + (opened ? 1 : 0));
        closeUnsaved(*second);
    }

    // Two saves that both passed the check (two workstations): the database
    // refuses the second, told in plain words.
    auto late = db().GetNewAudio();
    late->setTitle(QStringLiteral("Late"));
    late->setHDReference(cart);
    run.answerer().clear();
    EXPECT_FALSE(db().SaveAudio(late, true));
    ASSERT_EQ(prompts().size(), 1);
    EXPECT_EQ(prompts().first(), QStringLiteral("The audio item could not be saved: cart %1 already has the audio "
                                                "item 'Council vote'.")
                                     .arg(cart));
}

TEST_F(frmAudioWindow, TheCaptionShowsTheEditedStateFromBeforeEachTitleChange)
{
    const QString cart = cartWithAudio(QStringLiteral("9103"), QStringLiteral("Mayor"));
    auto *window = openStored(itemOf(cart));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Database Information for:Mayor"));
    window->txtItemTitle->setFocus();
    window->txtItemTitle->end(false);
    typeInto(window->txtItemTitle, QStringLiteral("s"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Database Information for:Mayors"));
    typeInto(window->txtItemTitle, QStringLiteral("t"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Database Information for:*Mayorst"));
    window->txtItemTitle->clear();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Database Information for:*Untitled Audio"));
    // The questions name an empty title otherwise.
    run.answerer().clear();
    run.answerer().answer(int(services::vbCancel));
    window->Button(QStringLiteral("new"))->trigger();
    EXPECT_EQ(prompts(),
              QStringList{QStringLiteral("Do you want to save the changes you made to the Audio '<Untitled>'?")});
    EXPECT_EQ(window->NewsAudio()->Reference(), db().GetAudioReferenceByHDRef(cart));
    run.window->bUnloadCancelled = false;
    closeUnsaved(*window);
}

TEST_F(frmAudioWindow, ATypedOrBrowsedCartRefreshesTheListOnlyWhenTheFieldLosesTheFocus)
{
    const QString first = cartWithAudio(QStringLiteral("9104"), QStringLiteral("Mayor"));
    const QString second = cartWithAudio(QStringLiteral("9105"), QStringLiteral("Council"));
    story(QStringLiteral("Harbour fire"), {first});
    story(QStringLiteral("Budget vote"), {second});
    auto *window = openStored(itemOf(first));
    ASSERT_NE(window, nullptr);
    window->txtHDRef->setText(second);
    EXPECT_TRUE(window->cmdPlayCart->isEnabled());
    EXPECT_EQ(rows(*window), QStringList{QStringLiteral("Harbour fire")});
    // The right button on Browse takes the first free personal cart.
    QTest::mouseClick(window->cmdBrowseCart, Qt::RightButton);
    EXPECT_EQ(window->txtHDRef->text(), n(QStringLiteral("9100")));
    EXPECT_EQ(rows(*window), QStringList{QStringLiteral("Harbour fire")});
    // Typed as the person would, without the leading zero.
    window->txtHDRef->setText(QStringLiteral(" 9105"));
    loseFocus(window->txtHDRef);
    EXPECT_EQ(rows(*window), QStringList{QStringLiteral("Budget vote")});
    closeUnsaved(*window);
}

TEST_F(frmAudioWindow, AWindowClosedWhileTheCartBrowserIsOpenIsLeftAlone)
{
    const QString first = cartWithAudio(QStringLiteral("9104"), QStringLiteral("Mayor"));
    const QString second = cartWithAudio(QStringLiteral("9105"), QStringLiteral("Council"));
    auto audio = db().GetAudio(itemOf(first));
    auto *window = open(audio);
    ASSERT_NE(window, nullptr);
    const QPointer<desk::frmAudio> alive(window);
    kelvanetest::TestCartBrowser *browser = browserWaitingFor(*window, second);
    closeSoon(*window, [audio] { audio->setEdited(false); });
    window->cmdBrowseCart->click();
    EXPECT_FALSE(alive);
    EXPECT_EQ(browser->shown, 1);
    EXPECT_EQ(n(audio->HDReference()), first) << "the closed window's item kept its cart";
}

TEST_F(frmAudioWindow, EditWithoutAFreePersonalCartLeavesTheCartField)
{
    cartWithAudio(QStringLiteral("9300"), QStringLiteral("Used"));
    user().CartRights().setPersonalArea(9300, 9300);
    auto *window = openNew();
    ASSERT_NE(window, nullptr);
    window->txtHDRef->setText(QStringLiteral("nine"));
    run.answerer().clear();
    window->cmdEditCart->click();
    EXPECT_EQ(window->txtHDRef->text(), QStringLiteral("nine"));
    EXPECT_EQ(window->NewsAudio()->HDReference(), QStringLiteral("nine"));
    EXPECT_EQ(prompts().size(), 1) << "the cart routine's own message";
    closeUnsaved(*window);
}

TEST_F(frmAudioWindow, PlayHandsAHeldCartOverAgainAndPreviewOutStartsFiveSecondsBeforeTheExtro)
{
    const QString cart = toneCart(QStringLiteral("9106"), 30);
    auto players = recordingPlayers(2);
    players->player(2).cart = cart;
    players->player(2).state = audiostore::kPlayerCued;
    auto *window = openStored(itemOf(cart));
    ASSERT_NE(window, nullptr);
    window->setPlayers(players);
    window->cmdPlayCart->click();
    QStringList calls = recording(*players, 1).calls + recording(*players, 2).calls;
    EXPECT_TRUE(calls.contains(QStringLiteral("start"))) << calls.join(QLatin1Char(',')).toStdString();

    auto fresh = recordingPlayers(1);
    window->setPlayers(fresh);
    window->cmdPreviewOut->click();
    EXPECT_EQ(recording(*fresh, 1).calls, (QStringList{QStringLiteral("cue %1").arg(cart), QStringLiteral("position 25"),
                                                       QStringLiteral("start")}));
    EXPECT_EQ(services::interaction().mousePointer(), services::vbDefault);
    closeUnsaved(*window);
}

TEST_F(frmAudioWindow, DeleteAsksChecksTheCartsRightsAndTheStoriesThenClosesWithoutAQuestion)
{
    // Carts of this range are the news system's own: it keeps an item for
    // each, and deleting the item deletes its cart.
    settings().setAlterAudioRangeStart(9000);
    settings().setAlterAudioRangeEnd(9999);
    const QString cart = cartWithAudio(QStringLiteral("9107"), QStringLiteral("Mayor"));
    const int32_t reference = db().GetAudioReferenceByHDRef(cart);
    ASSERT_GT(reference, 0);
    auto *window = openStored(reference);
    ASSERT_NE(window, nullptr);
    const QString question = QStringLiteral("Are you sure you want to delete this Audio Item?");

    // No.
    run.answerer().answer(int(services::vbNo));
    window->Button(QStringLiteral("delete"))->trigger();
    EXPECT_EQ(prompts(), QStringList{question});
    EXPECT_TRUE(db().GetAudio(reference));

    // A cart the person may not edit: refused, nothing deleted.
    user().CartRights().setPersonalArea(9200, 9299);
    run.answerer().clear();
    run.answerer().answer(int(services::vbYes));
    window->Button(QStringLiteral("delete"))->trigger();
    EXPECT_EQ(prompts(), (QStringList{question, QStringLiteral("You are not allowed to edit cart ") + cart}));
    EXPECT_TRUE(db().GetAudio(reference));
    EXPECT_TRUE(audiostore::GetStoredCart(&store(), cart));
    EXPECT_TRUE(isOpen(window));

    // Two stories use the cart: the news database's warning, the window stays.
    user().CartRights().setPersonalArea(9100, 9199);
    story(QStringLiteral("Harbour fire"), {cart});
    story(QStringLiteral("Budget vote"), {cart});
    run.answerer().clear();
    run.answerer().answer(int(services::vbYes));
    window->Button(QStringLiteral("delete"))->trigger();
    ASSERT_EQ(prompts().size(), 2);
    EXPECT_TRUE(prompts()[1].contains(QStringLiteral("still in use by 2 stories"))) << prompts()[1].toStdString();
    EXPECT_TRUE(isOpen(window));
    EXPECT_TRUE(db().GetAudio(reference));

    // Unused, with unsaved changes: deleted with its cart, closed at once.
    auto *unused = openStored(db().GetAudioReferenceByHDRef(cartWithAudio(QStringLiteral("9108"), QStringLiteral("Ferry"))));
    ASSERT_NE(unused, nullptr);
    const int32_t unusedReference = unused->NewsAudio()->Reference();
    unused->txtAudioOut->setText(QStringLiteral("...and that was that"));
    run.answerer().clear();
    run.answerer().answer(int(services::vbYes));
    unused->Button(QStringLiteral("delete"))->trigger();
    EXPECT_EQ(prompts(), QStringList{question});
    EXPECT_FALSE(isOpen(unused));
    EXPECT_FALSE(db().GetAudio(unusedReference));
    EXPECT_FALSE(audiostore::GetStoredCart(&store(), n(QStringLiteral("9108"))));
    closeUnsaved(*window);
}

TEST_F(frmAudioWindow, TheEditorsCallBackForTheWindowsCartShowsTheStoredItem)
{
    const QString cart = cartWithAudio(QStringLiteral("9109"), QStringLiteral("Mayor"));
    const int32_t reference = itemOf(cart);
    struct Case {
        const char *name;
        int32_t code;
        QString cart;
        bool refreshed;
    };
    const Case cases[] = {{"the same cart", 2, cart, true},
                          {"another cart", 2, n(QStringLiteral("9110")), false},
                          {"another code", 6, cart, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *window = openStored(reference);
        ASSERT_NE(window, nullptr);
        window->txtHDRef->setText(QStringLiteral(" ") + cart + QStringLiteral(" "));
        window->txtAudioOut->setText(QStringLiteral("unsaved out-cue"));
        QString one = c.cart, two;
        bool cancel = false;
        window->Callback(c.code, one, two, 0, cancel);
        EXPECT_EQ(window->txtAudioOut->text(), c.refreshed ? QString() : QStringLiteral("unsaved out-cue"));
        EXPECT_EQ(window->NewsAudio()->IsEdited(), !c.refreshed);
        closeUnsaved(*window);
    }

    // A new item never saved, for a cart no item is bound to, keeps what the
    // person entered.
    const QString unbound = n(QStringLiteral("9150"));
    ASSERT_EQ(db().GetAudioReferenceByHDRef(unbound), 0);
    auto *window = openNew();
    ASSERT_NE(window, nullptr);
    const auto item = window->NewsAudio();
    window->txtHDRef->setText(unbound);
    window->txtItemTitle->setText(QStringLiteral("Draft"));
    QString one = unbound, two;
    bool cancel = false;
    window->Callback(2, one, two, 0, cancel);
    EXPECT_EQ(window->NewsAudio(), item);
    EXPECT_EQ(window->txtItemTitle->text(), QStringLiteral("Draft"));
    closeUnsaved(*window);
}

} // namespace
