// The story list's requests reaching a running main window: which window
// each request gives for each item type (the item window, the built-in
// editor, the send window, the players), the delete question and a delete
// the news database refuses, stories and audio items copied, an imported
// file opened in the editor, a story that may not be altered while it is
// open, and the ticker refreshed only for new stories. The list is a real
// story list control connected to the main window; the item windows are the
// test windows of DispatchTestWindows.h plus an audio item window, the test
// editor of TestVelourEdit.h and a cart browser window that answers at once.
#include "../players/TestPlayers.h"
#include "DispatchTestWindows.h"
#include "KelvaneRun.h"
#include "TestVelourEdit.h"

#include "AudioFixtures.h"

#include "carts/AudioManipulation_FN.h"
#include "dispatch/Desk4_FN.h"
#include "editors/AudioEditor_FN.h"
#include "frmMain/HTMLPrinter.h"
#include "interfaces/IfrmAudio.h"
#include "players/AudioPlayer_FN.h"
#include "sendto/frmSendItem.h"
#include "scroller/uHTMLScroller.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "audiostore/StoreFlags.h"
#include "directory/Directory.h"
#include "directory/DirectoryTree.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "newscore/controls/storylist/StoryListModel.h"
#include "newscore/controls/storylist/uStoryList.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/items/cSendTo.h"
#include "newscore/newsdb/cNewsDB.h"
#include "services/Interaction.h"
#include "trace/Trace.h"

#include <QComboBox>
#include <QSignalSpy>

using namespace kelvanetest;
using newscore::enNewsItemType;
using newscore::nitAudio;
using newscore::nitBulletin;
using newscore::nitStory;

namespace {

// A text that staleTicker puts into the ticker; as long as it is still there, no refresh has
// happened.
const QString kStale = QStringLiteral("<i>stale</i>");

// The requests that raise can send for an item. Deleting, playing and the story change signals are
// emitted directly by their tests.
enum class Request { New, Open, Edit, Copy, Print, Send, AddExisting, ImportNew };

// Runs the main window with a real story list connected to it. A test emits a signal of the list,
// the main window passes it on, and the test then looks at the outcome: windows, message boxes,
// trace, store and database.
class StoryListRequests : public KelvaneRunTest {
protected:
    void SetUp() override
    {
        // The start-up loads the cart browser window and the editor pool.
        auto &catalogue = desk::windowCatalogue();
        catalogue.Register(desk::WindowKinds::frmAudioBrowser,
                           [](QWidget *) -> desk::Form * { return new TestCartBrowser; });
        catalogue.Register(desk::WindowKinds::frmVelourEdit, [](QWidget *) -> desk::Form * { return new TestVelourEdit; });
        // The program gets the same players object that the tests read. The lambda holds this
        // fixture, so TearDown has to take it back.
        AudioPlayer_FN::setPlayersMaker([this] { return players; });
        KelvaneRunTest::SetUp();
        // A failed ASSERT in the base set-up leaves only that function. Without this check the
        // lines below would use a main window that may not have started.
        if (HasFatalFailure())
            return;
        catalogue.Register(desk::WindowKinds::frmAudio, [](QWidget *) -> desk::Form * { return new TestAudioWindow; });
        list = std::make_unique<newscore::uStoryList>();
        run.window->ConnectStoryList(list.get());
        // The ticker checks need the ticker on display, so the caption is clicked only when it is
        // not.
        if (!run.window->StoryTickerDisplayed())
            run.window->cmdTickerCaption_Click();
        sendTo->setItemType(nitAudio);
        sendTo->setDescription(QStringLiteral("Web desk"));
        // The browser gives this cart as soon as it is asked; the table rows with Cart::Chosen
        // expect to find it in the item.
        if (TestCartBrowser *browser = TestCartBrowser::loaded())
            browser->answer = QStringLiteral("9300"); // in the user's personal edit area
    }
    void TearDown() override
    {
        // The list goes while the main window it is connected to still exists. The players maker
        // is cleared last, after the base tear-down.
        list.reset();
        KelvaneRunTest::TearDown();
        AudioPlayer_FN::setPlayersMaker({});
    }

    // This and store() look their object up at each call, so the fixture keeps no reference beyond
    // the program's end.
    newscore::cNewsDB &db() { return *desk::newsProgram().NewsDB; }
    audiostore::DuzoRazAudio &store() { return *desk::programObjects().DuzoRazAudio; }

    // Makes an item with a title but does not save it. Any type other than story and audio gives a
    // bulletin.
    std::shared_ptr<newscore::iNewsItem> newItem(enNewsItemType type, const QString &title)
    {
        std::shared_ptr<newscore::iNewsItem> item;
        if (type == nitStory)
            item = db().GetNewStory();
        else if (type == nitAudio) {
            auto audio = db().GetNewAudio();
            audio->setHDReference(QStringLiteral("9234")); // in the user's personal edit area
            item = audio;
        } else
            item = db().GetNewBulletin();
        item->setTitle(title);
        return item;
    }
    // Emits the list's signal for the request. The connected slots run before emit returns, so a
    // test can check the outcome on the next line. The item comes by reference, so the caller goes
    // on with whatever the pointer holds after the signal.
    void raise(Request request, std::shared_ptr<newscore::iNewsItem> &item)
    {
        switch (request) {
        case Request::New: emit list->NewItem(item); break;
        case Request::Open: emit list->OpenItem(item); break;
        case Request::Edit: emit list->EditItem(item); break;
        case Request::Copy: emit list->CopyItem(item); break;
        case Request::Print: emit list->PrintItem(item); break;
        case Request::Send: emit list->SendItem(item, sendTo); break;
        case Request::AddExisting: emit list->AddExistingItem(item); break;
        case Request::ImportNew: emit list->ImportNewItem(item); break;
        }
    }
    // The built-in editor window showing the cart (in its stored form), or null.
    desk::Form *editorShowing(const QString &cart)
    {
        // Slots count from 1. A slot that is empty or holds another kind of editor gives null in
        // the cast and is passed over, and so is a hidden editor, since the editors stay loaded
        // when they show nothing. Only the editor's cart is normalised here, so the caller has to
        // pass its cart in that form already.
        for (int slot = 1; slot <= desk::AudioEditor_FN::kEditorSlots; ++slot) {
            const auto *editor = dynamic_cast<TestVelourEdit *>(desk::AudioEditor_FN::EditorSlot(slot).Editor);
            if (editor && editor->isVisible() && store().NormaliseCart(editor->cart) == cart)
                return desk::AudioEditor_FN::EditorSlot(slot).Editor;
        }
        return nullptr;
    }
    // The send windows shown for the test's location.
    QList<desk::frmSendItem *> sendWindows() const
    {
        // Send windows are not among the forms, so they are looked up as children of the main
        // window. Comparing the location pointer leaves out a window opened for any other
        // location.
        QList<desk::frmSendItem *> shown;
        for (auto *window : run.window->findChildren<desk::frmSendItem *>())
            if (window->isVisible() && window->SendTo() == sendTo)
                shown << window;
        return shown;
    }
    // The window of the main program showing exactly this item, or null.
    desk::Form *windowShowing(const std::shared_ptr<newscore::iNewsItem> &item)
    {
        // Compares pointers, not references: an unsaved item has reference 0, so two of them could
        // not be told apart by number. A window holding a second copy loaded from the database
        // does not count.
        for (desk::Form *form : desk::Forms::All()) {
            if (auto *story = dynamic_cast<TestStoryWindow *>(form); story && story->NewsStory() == item)
                return form;
            if (auto *audio = dynamic_cast<TestAudioWindow *>(form); audio && audio->audio == item)
                return form;
            if (auto *editor = dynamic_cast<TestBulletinEditor *>(form); editor && editor->bulletin == item)
                return form;
        }
        return nullptr;
    }
    // The texts of the message boxes in the order they were shown. Tests compare the whole list,
    // so an unexpected box fails them too.
    QStringList prompts()
    {
        QStringList texts;
        for (const auto &box : run.answerer().shown(QStringLiteral("msgbox")))
            texts << box.prompt;
        return texts;
    }
    // The ticker's text is marked stale; a refresh replaces it.
    void staleTicker() { run.window->StoryTicker->setHTML(kStale); }
    // Means something only after staleTicker has been called in the same test.
    bool tickerRefreshed() const { return run.window->StoryTicker->HTML() != kStale; }
    // The trace written after the last mark.
    void markTrace() { qlGeneral::WriteTrace(QStringLiteral("--- mark %1 ---").arg(++m_mark), qlGeneral::kTraceStepLevel); }
    QString traceSinceMark()
    {
        // The number makes each mark different, so the search finds the latest one. If the mark is
        // not in the trace, lastIndexOf gives -1 and mid returns the whole text.
        const QString text = run.trace();
        const QString mark = QStringLiteral("--- mark %1 ---").arg(m_mark);
        return text.mid(text.lastIndexOf(mark));
    }

    // A cart of the store holding a second of 16-bit mono tone, titled.
    QString cartWithAudio(const QString &cart, const QString &title)
    {
        const QString wav = run.root() + QStringLiteral("/tone-") + cart + QStringLiteral(".wav");
        // EXPECT is used because an ASSERT cannot stand in a function that returns a value. The
        // length follows from 22050 samples at 22050 a second.
        EXPECT_TRUE(audiotest::writeWav(wav, {22050, 1, 22050}));
        EXPECT_TRUE(store().ImportAudioFile(cart, wav, 0)) << store().LastError().toStdString();
        auto item = store().GetHDItem(cart, audiostore::kLoadEverything);
        item->setTitle(title);
        EXPECT_EQ(store().SaveHDItem(cart, *item, audiostore::cfgDescription), audiostore::srOK);
        // The stored form is returned because editorShowing and the players' cart are compared in
        // that form.
        return store().NormaliseCart(cart);
    }
    // Counts the rows in the database itself, so a story saved by mistake shows up whatever the
    // list displays. A query without a row gives -1, which no real count can be.
    int storyCount()
    {
        auto count = db().ADOConnection()->query(QStringLiteral("SELECT COUNT(*) FROM \"Stories\""));
        return count.next() ? count.value(0).toInt() : -1;
    }

    // Exists before SetUp runs. The local variable of the same name in SetUp is the program's own
    // catalogue, not this object.
    TestWindowCatalogue catalogue;
    std::unique_ptr<newscore::uStoryList> list;
    std::shared_ptr<playerstest::TestPlayers> players = std::make_shared<playerstest::TestPlayers>(2);
    // Sent with each Send request; sendWindows recognises its windows by this very object.
    std::shared_ptr<newscore::cSendTo> sendTo = std::make_shared<newscore::cSendTo>();

private:
    // Number of the last mark written, raised by markTrace before each use.
    int m_mark = 0;
};

// --- What each request does, by item type ---

// ItsWindow: an item window of the program showing the item; Editor: the
// built-in editor showing the cart; SendWindow: the send window for the
// cart and the location; Message: `message` is the one box shown.
enum class Shows { Nothing, ItsWindow, Editor, SendWindow, Message };
// Items is the cart the item refers to, NextFree the personal cart that was free before the
// request, and Chosen the cart browser's answer. None is for rows where no cart matters.
enum class Cart { None, Items, NextFree, Chosen }; // the cart the request acts on

// One row of the table: a request for one item type and everything it should cause. The message is
// compared only when shows is Message.
struct RequestCase {
    const char *name;
    Request request;
    enNewsItemType type;
    Shows shows;
    const char *message;
    Cart cart;
    bool ticker; // the story ticker is refreshed afterwards
};

// GoogleTest finds this by its parameter type and prints the row's name in a failure instead of
// the raw bytes of the struct.
void PrintTo(const RequestCase &c, std::ostream *os) { *os << c.name; }

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RequestTable : public StoryListRequests, public ::testing::WithParamInterface<RequestCase> {};

// Raises one request and checks each possible effect, also those the row does not expect, so a
// request that opens one window too many fails as well.
TEST_P(RequestTable, EachRequestMakesItsDispatcherCall)
{
    const RequestCase &c = GetParam();
    auto item = newItem(c.type, QStringLiteral("Harbour fire"));
    // Read before the request, because a new audio item takes this cart and the next call would
    // name another one.
    const QString nextFree = AudioManipulation_FN::FindNextFreePersonalCart();
    ASSERT_FALSE(nextFree.isEmpty());
    // The number of forms before the request; an item window has to add exactly one and every
    // other outcome none.
    const int loaded = desk::Forms::Count();
    markTrace();
    staleTicker();

    // A workstation without printers, whatever this machine has.
    desk::printerSeams().printerCount = [] { return 0; };
    raise(c.request, item);
    // Put back straight after the request, before a failed ASSERT can leave the test and carry the
    // empty printer list into the next one.
    desk::resetPrinterSeams();

    const QString trace = traceSinceMark();
    EXPECT_EQ(prompts(), c.shows == Shows::Message ? QStringList{QString::fromLatin1(c.message)} : QStringList{});
    desk::Form *window = windowShowing(item);
    EXPECT_EQ(window != nullptr, c.shows == Shows::ItsWindow);
    // The editors are loaded at start-up, and the send window is no form.
    EXPECT_EQ(desk::Forms::Count(), loaded + (c.shows == Shows::ItsWindow ? 1 : 0));
    // Null for stories and bulletins. Only rows with Cart::Items or Cart::Chosen read it below,
    // and those are all audio rows.
    const auto audio = std::dynamic_pointer_cast<newscore::cNewsAudio>(item);
    // A row without a cart falls through to the next free one, so the check that no editor opened
    // still has a cart to look for.
    const QString asked = c.cart == Cart::Items    ? audio->HDReference()
                          : c.cart == Cart::Chosen ? QStringLiteral("9300")
                                                   : nextFree;
    const QString cart = store().NormaliseCart(asked);
    EXPECT_EQ(editorShowing(cart) != nullptr, c.shows == Shows::Editor) << cart.toStdString();
    // The trace names the cart as it was asked for, while the editor is compared by the stored
    // form; that is why both asked and cart are kept.
    if (c.shows == Shows::Editor)
        EXPECT_TRUE(trace.contains("Audio HD Reference " + asked)) << trace.toStdString();
    else
        EXPECT_FALSE(trace.contains("Start Desk4_FN:OpenAudioEditor"));
    const QList<desk::frmSendItem *> sending = sendWindows();
    // Has to be an ASSERT, since first() below needs a window in the list.
    ASSERT_EQ(sending.size(), c.shows == Shows::SendWindow ? 1 : 0);
    if (c.shows == Shows::SendWindow) {
        const auto *sent = dynamic_cast<const newscore::cNewsAudio *>(sending.first()->Item());
        ASSERT_TRUE(sent);
        EXPECT_EQ(store().NormaliseCart(sent->HDReference()), cart);
    }
    // Adding an existing cart also changes the item: its reference 9234 gives way to the 9300
    // chosen in the browser.
    if (c.cart == Cart::Chosen)
        EXPECT_EQ(store().NormaliseCart(audio->HDReference()), cart);
    EXPECT_EQ(tickerRefreshed(), c.ticker);
    // The title changes in the item that was passed in, the same one its window shows.
    if (c.request == Request::Copy)
        EXPECT_EQ(item->Title(), "Copy of Harbour fire");
}

// New and Open refresh the ticker for every type, and the other requests for none. Audio differs
// by request: Open shows the cart in the editor, while Edit shows the item window. Copying a story
// or an audio item has more effects than a row can hold, so each has a test of its own further
// down. The last argument names each test after its row, so names have to be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, RequestTable,
    ::testing::Values(
        RequestCase{"NewStory", Request::New, nitStory, Shows::ItsWindow, "", Cart::None, true},
        RequestCase{"NewAudio", Request::New, nitAudio, Shows::Editor, "", Cart::NextFree, true},
        RequestCase{"NewBulletin", Request::New, nitBulletin, Shows::ItsWindow, "", Cart::None, true},
        RequestCase{"OpenStory", Request::Open, nitStory, Shows::ItsWindow, "", Cart::None, true},
        RequestCase{"OpenAudio", Request::Open, nitAudio, Shows::Editor, "", Cart::Items, true},
        RequestCase{"OpenBulletin", Request::Open, nitBulletin, Shows::ItsWindow, "", Cart::None, true},
        RequestCase{"EditStory", Request::Edit, nitStory, Shows::ItsWindow, "", Cart::None, false},
        RequestCase{"EditAudio", Request::Edit, nitAudio, Shows::ItsWindow, "", Cart::None, false},
        RequestCase{"EditBulletin", Request::Edit, nitBulletin, Shows::ItsWindow, "", Cart::None, false},
        RequestCase{"CopyBulletin", Request::Copy, nitBulletin, Shows::ItsWindow, "", Cart::None, false},
        RequestCase{"PrintStory", Request::Print, nitStory, Shows::Message,
                    "You do not have any printers installed on your computer", Cart::None, false},
        RequestCase{"PrintAudio", Request::Print, nitAudio, Shows::Nothing, "", Cart::None, false},
        RequestCase{"PrintBulletin", Request::Print, nitBulletin, Shows::Nothing, "", Cart::None, false},
        RequestCase{"SendAudio", Request::Send, nitAudio, Shows::SendWindow, "", Cart::Items, false},
        RequestCase{"SendStory", Request::Send, nitStory, Shows::Nothing, "", Cart::None, false},
        RequestCase{"AddExistingAudio", Request::AddExisting, nitAudio, Shows::ItsWindow, "", Cart::Chosen, false},
        RequestCase{"AddExistingStory", Request::AddExisting, nitStory, Shows::Nothing, "", Cart::None, false},
        RequestCase{"ImportNewBulletin", Request::ImportNew, nitBulletin, Shows::Nothing, "", Cart::None, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StoryListRequests, AnEmptyRequestDoesNothing)
{
    const int loaded = desk::Forms::Count();
    staleTicker();
    for (Request request : {Request::New, Request::Open, Request::Edit, Request::Copy, Request::AddExisting}) {
        // A new null pointer for each request, so nothing one handler might put into it reaches
        // the next.
        std::shared_ptr<newscore::iNewsItem> none;
        raise(request, none);
    }
    std::shared_ptr<newscore::iNewsItem> none;
    emit list->DeleteItem(none);
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_EQ(desk::Forms::Count(), loaded);
    EXPECT_FALSE(tickerRefreshed());
}

// --- Delete ---

TEST_F(StoryListRequests, ADeleteAnsweredNoKeepsTheStory)
{
    auto story = db().GetNewStory();
    story->setTitle(QStringLiteral("Harbour fire"));
    ASSERT_TRUE(db().SaveStory(story));
    // Loaded again from the database, so the request works on a stored item and not on the object
    // just saved.
    std::shared_ptr<newscore::iNewsItem> item = db().GetStory(story->Reference());
    // The answer is queued before the signal, because the box is shown and answered while emit is
    // still running.
    run.answerer().answer(int(services::vbNo));

    emit list->DeleteItem(item);

    const auto shown = run.answerer().shown(QStringLiteral("msgbox"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].prompt, "Are you sure you want to delete \"Harbour fire\"? ");
    // The second button, No, is the default, so pressing Enter at once keeps the story.
    EXPECT_EQ(shown[0].style, services::vbYesNo | services::vbQuestion | services::vbDefaultButton2);
    EXPECT_TRUE(db().GetStory(story->Reference()));
    // The mouse pointer has to be back to normal after a No as well as after the deletion below.
    EXPECT_EQ(services::interaction().mousePointer(), services::vbDefault);

    // Yes deletes it.
    run.answerer().answer(int(services::vbYes));
    // The same item is used again: a refused delete leaves it fit for a second request.
    emit list->DeleteItem(item);
    EXPECT_FALSE(db().GetStory(story->Reference()));
    EXPECT_EQ(services::interaction().mousePointer(), services::vbDefault);
}

// The question is answered Yes, and the delete still fails because a story holds the cart. Item,
// audio and list all have to stay as they were.
TEST_F(StoryListRequests, AnAudioItemWhoseCartAStoryUsesIsNotDeleted)
{
    // A cart of the person's edit area, which the news system may delete.
    const QString cart = cartWithAudio(QStringLiteral("9500"), QStringLiteral("Mayor interview"));
    // The news database follows the store: the cart may have its audio item already.
    auto audio = db().GetAudio(db().GetAudioReferenceByHDRef(cart));
    if (!audio) {
        audio = db().GetNewAudio();
        audio->setHDReference(cart);
        audio->setTitle(QStringLiteral("Mayor interview"));
        ASSERT_TRUE(db().SaveAudio(audio, false));
    }
    auto story = db().GetNewStory();
    story->setTitle(QStringLiteral("Council vote"));
    // This link is what puts the cart in use; the refusal below counts it as 1 story.
    story->HDItems()->Add(store().GetHDItem(cart));
    ASSERT_TRUE(db().SaveStory(story));

    // The list is set up to show audio from this database, so that a refresh after the delete
    // would change its model and be noticed.
    list->InitProperties();
    list->setDisplayAudio(true);
    list->setNewsDatabase(&db());
    list->comboDateRange->setCurrentIndex(2);
    ASSERT_TRUE(list->SetCategory(nitAudio, 0, true));
    // Both spies start after SetCategory, whose own filling of the list would otherwise be
    // counted.
    QSignalSpy resets(list->model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(list->model(), &QAbstractItemModel::rowsInserted);
    // Boxes from the preparation are dropped, because the prompts are compared as a whole below.
    run.answerer().clear();
    run.answerer().answer(int(services::vbYes));

    std::shared_ptr<newscore::iNewsItem> item = db().GetAudio(audio->Reference());
    emit list->DeleteItem(item);

    EXPECT_EQ(prompts(), (QStringList{"Are you sure you want to delete \"Mayor interview\"? ",
                                      "Cart " + cart + " cannot be deleted as it is still in use by 1 story,"}));
    EXPECT_TRUE(db().GetAudio(audio->Reference()));
    bool holdsAudio = false;
    store().GetHDItem(cart, audiostore::kLoadForReading, &holdsAudio);
    EXPECT_TRUE(holdsAudio);
    // A refresh would reset the model or insert rows, so the sum has to be 0 for both.
    EXPECT_EQ(resets.count() + inserts.count(), 0) << "the list is not refreshed";
}

// --- Copy ---

TEST_F(StoryListRequests, ACopiedStoryOpensUnsavedWithNewDatesAndTheDefaultDestinations)
{
    // A destination every new story is given.
    auto tree = db().Destinations();
    ASSERT_TRUE(tree);
    auto destination = directory::DirectoryTree::create(7, QStringLiteral("Web site"));
    destination->setUserLong(1);
    tree->AddChild(destination);
    auto original = db().GetNewStory();
    original->setTitle(QStringLiteral("Harbour fire"));
    ASSERT_TRUE(db().SaveStory(original));
    // Taken after the original is saved, so the count at the end may not be higher by even one.
    const int stories = storyCount();
    std::shared_ptr<newscore::iNewsItem> item = db().GetStory(original->Reference());
    // Makes sure the item has a creation date before it is copied; otherwise the 0.0 expected of
    // the copy would prove nothing.
    ASSERT_NE(std::static_pointer_cast<newscore::cNewsStory>(item)->Created(), 0.0);

    emit list->CopyItem(item);

    // After the request the item is the copy, so its window is found by the same pointer.
    auto *window = dynamic_cast<TestStoryWindow *>(windowShowing(item));
    ASSERT_TRUE(window);
    const auto copy = window->NewsStory();
    EXPECT_EQ(copy->Title(), "Copy of Harbour fire");
    EXPECT_EQ(copy->Reference(), 0);
    EXPECT_EQ(copy->Created(), 0.0);
    EXPECT_EQ(copy->LastModified(), 0.0);
    // Destinations count from 1, and the number is asserted before the first one is read.
    ASSERT_EQ(copy->NumberDestinations(), 1);
    EXPECT_EQ(copy->Destination(1)->DestinationItemNumber, destination->ItemNumber());
    EXPECT_TRUE(prompts().isEmpty());

    // Closed unsaved, the database is as it was.
    ASSERT_TRUE(window->Unload(desk::vbFormCode));
    EXPECT_EQ(storyCount(), stories);
    // The new title stayed in the copy; the stored original still has its own.
    EXPECT_EQ(db().GetStory(original->Reference())->Title(), "Harbour fire");
}

TEST_F(StoryListRequests, AnAudioItemIsCopiedIntoTheNextFreePersonalCart)
{
    const QString source = cartWithAudio(QStringLiteral("500"), QStringLiteral("Mayor interview"));
    // Read before the copy, which takes this cart; afterwards the same call would name another.
    const QString target = AudioManipulation_FN::FindNextFreePersonalCart();
    auto audio = db().GetNewAudio();
    audio->setHDReference(source);
    audio->setTitle(QStringLiteral("Mayor interview"));
    ASSERT_TRUE(db().SaveAudio(audio, false));
    std::shared_ptr<newscore::iNewsItem> item = db().GetAudio(audio->Reference());
    markTrace();

    emit list->CopyItem(item);

    bool holdsAudio = false;
    const auto copied = store().GetHDItem(target, audiostore::kLoadForReading, &holdsAudio);
    ASSERT_TRUE(copied);
    EXPECT_TRUE(holdsAudio);
    // The audio in the store keeps the title of its source. Only the news item is retitled with
    // Copy of.
    EXPECT_EQ(copied->Title(), "Mayor interview");
    EXPECT_TRUE(traceSinceMark().contains("Audio HD Reference " + target));
    EXPECT_TRUE(editorShowing(store().NormaliseCart(target)));
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join('\n').toStdString();
    // The retitled item itself is neither saved nor shown.
    EXPECT_EQ(item->Title(), "Copy of Mayor interview");
    // Reference 0 marks the item as unsaved, and the database still has the original title under
    // the old reference.
    EXPECT_EQ(item->Reference(), 0);
    EXPECT_EQ(db().GetAudio(audio->Reference())->Title(), "Mayor interview");
    EXPECT_FALSE(windowShowing(item));

    // With nobody logged on there is no right to create carts.
    const QString nextTarget = AudioManipulation_FN::FindNextFreePersonalCart();
    // The next free cart is read before this logout, so the check at the end knows which cart has
    // to stay empty.
    desk::programObjects().Directory->LogoutUser();
    run.answerer().clear();
    std::shared_ptr<newscore::iNewsItem> again = db().GetAudio(audio->Reference());
    emit list->CopyItem(again);
    EXPECT_EQ(prompts(), QStringList{"You have not been given the correct security permissions to create new carts"});
    store().GetHDItem(nextTarget, audiostore::kLoadForReading, &holdsAudio);
    // The variable was true after the first copy, so false here is the store's answer for this
    // cart.
    EXPECT_FALSE(holdsAudio);
}

// --- Import and play ---

TEST_F(StoryListRequests, AnImportedFileOpensItsCartInTheBuiltInEditorWhateverTheEditorPreference)
{
    // The preference asks for an external editor, and the import has to open the built-in one all
    // the same.
    run.window->CurrentUser()->Preferences().SetValue(QStringLiteral("AudioAlwaysUseExternalEditor"), true);
    const QString wav = run.root() + QStringLiteral("/interview.wav");
    ASSERT_TRUE(audiotest::writeWav(wav, {22050, 1, 22050}));
    // The request takes its own cart from the store: the test only looks
    // which one is free next, taking none.
    const QString first = store().NormaliseCart(AudioManipulation_FN::FindNextFreePersonalCart());
    auto item = newItem(nitAudio, QStringLiteral("Harbour fire"));

    // Cancelled at the file chooser: nothing is imported, no editor opens
    // and the cart the request took is free again.
    emit list->ImportNewItem(item);
    EXPECT_FALSE(editorShowing(first));
    const QString cart = store().NormaliseCart(AudioManipulation_FN::FindNextFreePersonalCart());
    // If the cancelled import had kept its cart, the next free one would now be another.
    EXPECT_EQ(cart, first);

    // With a file name queued the chooser is answered this time, and the import goes into the cart
    // that was free before.
    run.answerer().answer(wav);
    emit list->ImportNewItem(item);
    bool holdsAudio = false;
    store().GetHDItem(cart, audiostore::kLoadForReading, &holdsAudio);
    EXPECT_TRUE(holdsAudio) << prompts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(editorShowing(cart));
    EXPECT_FALSE(run.window->duZip) << "the unzip object goes with the import";
}

TEST_F(StoryListRequests, APlayRequestPlaysTheCartInAFreePlayerAndAnEmptyCartPlaysNothing)
{
    // Nothing was ever put into cart 9400, so player 1 stays closed. The last check shows that no
    // box reports it either.
    emit list->PlayHDRef(QStringLiteral("9400"));
    EXPECT_EQ(players->player(1).state, audiostore::kPlayerClosed);
    const QString cart = cartWithAudio(QStringLiteral("9401"), QStringLiteral("Mayor interview"));
    emit list->PlayHDRef(QStringLiteral("9401"));
    // The request names the cart in its short form and the player holds the stored form, which
    // cartWithAudio returned.
    EXPECT_EQ(players->player(1).cart, cart);
    EXPECT_EQ(players->player(1).state, audiostore::kPlayerPlaying);
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join('\n').toStdString();
}

// --- Story changes and the ticker ---

TEST_F(StoryListRequests, AStoryOpenInAWindowMayNotBeAltered)
{
    auto story = db().GetNewStory();
    story->setTitle(QStringLiteral("Harbour fire"));
    ASSERT_TRUE(db().SaveStory(story));
    // The answer comes back through this argument. It starts as true, and the first two calls have
    // to leave it so.
    bool allowed = true;
    emit list->CanAlterStory(story->Reference(), allowed);
    EXPECT_TRUE(allowed) << "no story window open";
    EXPECT_TRUE(prompts().isEmpty());

    ASSERT_TRUE(desk::Desk4_FN::OpenStory(story));
    // Asked before the open story, while the variable is still true; after a refusal an untouched
    // false could not be told from a new one.
    emit list->CanAlterStory(story->Reference() + 1, allowed);
    EXPECT_TRUE(allowed) << "another story";
    emit list->CanAlterStory(story->Reference(), allowed);
    EXPECT_FALSE(allowed);
    // One box for three questions: only the refusal tells the user anything.
    EXPECT_EQ(prompts(), QStringList{"You cannot alter the Story 'Harbour fire' because it is currently open for editing"});
}

TEST_F(StoryListRequests, OnlyNewStoriesRefreshTheTicker)
{
    // The first three fields are the arguments of the signal, the last is whether the ticker has
    // to be refreshed.
    struct Case {
        bool stories, audio, bulletins, ticker;
    };
    for (const Case c : {Case{false, true, false, false}, Case{false, false, true, false}, Case{false, true, true, false},
                         Case{true, false, false, true}}) {
        // Marked again for each case, so a refresh in one cannot count for the next.
        staleTicker();
        // Copies that can be changed, since the case itself is const and the signal is given
        // variables.
        bool stories = c.stories, audio = c.audio, bulletins = c.bulletins;
        emit list->NewContentAvailable(stories, audio, bulletins);
        EXPECT_EQ(tickerRefreshed(), c.ticker) << c.stories << c.audio << c.bulletins;
    }
    staleTicker();
    auto story = db().GetNewStory();
    // A changed read status refreshes the ticker too, although no new content was announced.
    emit list->StoryReadStatusChanged(story, true);
    EXPECT_TRUE(tickerRefreshed());
}

} // namespace
