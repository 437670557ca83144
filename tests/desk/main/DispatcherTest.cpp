// The item-window dispatcher in a running main window: the window limits,
// the story-window slots and placement, the bulletin editor's guard, and
// contact and web-site windows found again, all with the test windows of
// DispatchTestWindows.h.
#include "DispatchTestWindows.h"
#include "KelvaneRun.h"

#include "dispatch/Desk4_FN.h"
#include "dispatch/WindowPlacement.h"
#include "forms/Forms.h"

#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "directory/Website.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "services/Interaction.h"

#include <QMdiArea>
#include <QMdiSubWindow>

using namespace kelvanetest;
using desk::Desk4_FN::NewStory;
using desk::Desk4_FN::OpenStory;

namespace {

template <class Interface> QList<desk::Form *> ItemWindowsOf()
{
    QList<desk::Form *> found;
    for (desk::Form *form : desk::Forms::All())
        if (form->Loaded() && dynamic_cast<Interface *>(form))
            found << form;
    return found;
}

class Dispatcher : public KelvaneRunTest {
protected:
    std::shared_ptr<newscore::cNewsStory> savedStory(const QString &title)
    {
        auto story = desk::newsProgram().NewsDB->GetNewStory();
        story->setTitle(title);
        EXPECT_TRUE(desk::newsProgram().NewsDB->SaveStory(story));
        return story;
    }
    // A story object of a stored reference, as a list hands one over.
    std::shared_ptr<newscore::cNewsStory> storyObject(int32_t reference)
    {
        auto story = std::make_shared<newscore::cNewsStory>();
        story->setReference(reference);
        story->setTitle(QStringLiteral("Story %1").arg(reference));
        return story;
    }
    // A window of the kind in the client area, visible or hidden, outside
    // the dispatcher.
    template <class Window, class... Args> Window *extraWindow(bool visible, Args... args)
    {
        auto *window = new Window(args...);
        QMdiSubWindow *sub = run.window->MdiArea()->addSubWindow(window);
        sub->setVisible(visible);
        return window;
    }
    QMdiSubWindow *subOf(desk::Form *form) { return qobject_cast<QMdiSubWindow *>(form->window().parentWidget()); }
    QStringList prompts()
    {
        QStringList texts;
        for (const auto &box : run.answerer().shown(QStringLiteral("msgbox")))
            texts << box.prompt;
        return texts;
    }
    std::shared_ptr<directory::DirectoryUser> user() { return desk::programObjects().Directory->CurrentUser(); }

    TestWindowCatalogue catalogue;
};

} // namespace

// --- Placement in twips ---

TEST(WindowPlacement, TiledWindowsTakeTheRightAndLeftHalvesInTurn)
{
    int16_t leftNext = 0;
    EXPECT_EQ(desk::PlaceItemWindow(15045, 9000, false, leftNext), (desk::TwipsRect{0, 0, 15045, 9000}));
    EXPECT_EQ(leftNext, 0); // an untiled window leaves the turn
    EXPECT_EQ(desk::PlaceItemWindow(15045, 9000, true, leftNext), (desk::TwipsRect{7523, 0, 7522, 9000}));
    EXPECT_EQ(desk::PlaceItemWindow(15045, 9000, true, leftNext), (desk::TwipsRect{0, 0, 7522, 9000}));
    EXPECT_EQ(desk::PlaceItemWindow(15045, 9000, true, leftNext), (desk::TwipsRect{7523, 0, 7522, 9000}));
    EXPECT_EQ(desk::PlaceItemWindow(15047, 9000, true, leftNext),
              (desk::TwipsRect{0, 0, 7524, 9000})); // 7523.5 -> 7524
}

// --- Limits ---

struct LimitCase {
    const char *name;
    int visibleStories;
    int hiddenStories;
    int loadedForms;     // all loaded windows before the open, the main window included
    const char *refusal; // "" when the story window opens
};

class StoryLimits : public Dispatcher, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(StoryLimits, KindLimitFirstThenFormLimit)
{
    const LimitCase &c = GetParam();
    for (int i = 0; i < c.visibleStories; ++i)
        extraWindow<TestStoryWindow>(true);
    for (int i = 0; i < c.hiddenStories; ++i)
        extraWindow<TestStoryWindow>(false);
    while (desk::Forms::Count() < c.loadedForms)
        extraWindow<TestWindowBase>(false, "frmOther");
    ASSERT_EQ(desk::Forms::Count(), c.loadedForms);

    desk::Form *window = OpenStory(savedStory(QStringLiteral("Council vote")));
    if (QString::fromLatin1(c.refusal).isEmpty()) {
        EXPECT_TRUE(window);
        EXPECT_TRUE(prompts().isEmpty());
    } else {
        EXPECT_FALSE(window);
        EXPECT_EQ(prompts(), QStringList{QString::fromLatin1(c.refusal)});
        EXPECT_EQ(desk::Forms::Count(), c.loadedForms);
        EXPECT_FALSE(desk::Desk4_FN::StoryWindowsOpen());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, StoryLimits,
    ::testing::Values(LimitCase{"TenVisibleStories", 10, 0, 12,
                                "You cannot have more than 10 Story windows open simultaneously"},
                      LimitCase{"NineVisible41Loaded", 9, 0, 41, "You must close some windows first"},
                      LimitCase{"NineVisible40Loaded", 9, 0, 40, ""},
                      LimitCase{"HiddenStoriesCountOnlyAsForms", 9, 5, 40, ""},
                      LimitCase{"HiddenStoriesAtTheFormLimit", 9, 31, 41, "You must close some windows first"}),
    [](const auto &info) { return std::string(info.param.name); });

// --- Story slots ---

TEST_F(Dispatcher, AnOpenStoryIsBroughtBackAndFreedSlotsAreReused)
{
    const auto harbour = savedStory(QStringLiteral("Harbour fire"));
    const auto council = savedStory(QStringLiteral("Council vote"));
    const auto weather = savedStory(QStringLiteral("Storm warning"));
    desk::Form *first = OpenStory(harbour);
    desk::Form *second = OpenStory(council);
    desk::Form *third = OpenStory(weather);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ((QStringList{first->Tag, second->Tag, third->Tag}), (QStringList{"1", "2", "3"}));
    EXPECT_TRUE(
        run.traceHoldsInOrder({"Start Desk4_FN:OpenStory", "Story Reference " + QString::number(weather->Reference()),
                               "Finish Desk4_FN:OpenStory"}));

    // Minimised, then asked for again: restored and brought forward, no
    // second window, first in the recent list and marked read.
    subOf(first)->showMinimized();
    const int loaded = desk::Forms::Count();
    EXPECT_EQ(OpenStory(storyObject(harbour->Reference())), first);
    EXPECT_EQ(desk::Forms::Count(), loaded);
    EXPECT_FALSE(subOf(first)->isMinimized());
    EXPECT_EQ(run.window->MdiArea()->activeSubWindow(), subOf(first));
    EXPECT_TRUE(user()
                    ->Preferences()
                    .GetValue("MRUStories", QString())
                    .toString()
                    .startsWith(QString::number(harbour->Reference()) + "|"));
    EXPECT_TRUE(user()->Preferences().StoryIsRead(harbour->Reference()));
    EXPECT_TRUE(run.traceHoldsInOrder({"Exit Desk4_FN:OpenStory - Story window already open"}));

    // Slot 2 closes: the next story takes slot 2.
    ASSERT_TRUE(second->Unload(desk::vbFormCode));
    desk::Form *fourth = OpenStory(savedStory(QStringLiteral("Road closed")));
    ASSERT_TRUE(fourth);
    EXPECT_EQ(fourth->Tag, "2");
    EXPECT_EQ(OpenStory(savedStory(QStringLiteral("Late news")))->Tag, "4"); // every slot in use: a new one
    EXPECT_TRUE(prompts().isEmpty());
}

TEST_F(Dispatcher, ALoadingStoryWindowTurnsAwayEveryOtherStory)
{
    desk::Form *window = OpenStory(savedStory(QStringLiteral("Harbour fire")));
    ASSERT_TRUE(window);
    dynamic_cast<TestStoryWindow *>(window)->loading = true;
    EXPECT_FALSE(OpenStory(savedStory(QStringLiteral("Council vote"))));
    EXPECT_FALSE(NewStory(-1));
    EXPECT_EQ(prompts(), (QStringList{"You must wait for the other story to finish opening before opening this one",
                                      "You must wait for the other story to finish opening before opening a new one"}));
    dynamic_cast<TestStoryWindow *>(window)->loading = false;
    EXPECT_TRUE(NewStory(-1));
}

TEST_F(Dispatcher, ANewStorySavedUnderItsReferenceIsFoundAgain)
{
    desk::Form *window = NewStory(-1);
    ASSERT_TRUE(window);
    auto story = dynamic_cast<desk::IfrmStory *>(window)->NewsStory();
    ASSERT_TRUE(story);
    EXPECT_EQ(story->Reference(), 0);
    EXPECT_EQ(story->Author(), kAdmin);
    const int16_t ownCategory = desk::newsProgram().NewsDB->GetNewStory()->Category();
    EXPECT_EQ(story->Category(), ownCategory); // -1 keeps the new story's category

    story->setReference(57); // as its first save gives it
    const int loaded = desk::Forms::Count();
    EXPECT_EQ(OpenStory(storyObject(57)), window);
    EXPECT_EQ(desk::Forms::Count(), loaded);

    desk::Form *zero = NewStory(0);
    ASSERT_TRUE(zero);
    EXPECT_EQ(dynamic_cast<desk::IfrmStory *>(zero)->NewsStory()->Category(), 0);
    EXPECT_EQ(zero->Tag, "2");
}

TEST_F(Dispatcher, TiledWindowsAlternateAndBulletinsFillTheArea)
{
    ASSERT_TRUE(user()->Preferences().SetValue("OpenWindowsTiled", true));
    QWidget *client = run.window->MdiArea()->viewport();
    desk::Form *right = OpenStory(savedStory(QStringLiteral("Harbour fire")));
    desk::Form *left = OpenStory(savedStory(QStringLiteral("Council vote")));
    desk::Form *rightAgain = desk::Desk4_FN::NewWebsite();
    ASSERT_TRUE(right && left && rightAgain);
    const int half = client->width() / 2;
    EXPECT_NEAR(subOf(right)->x(), client->width() - half, 1);
    EXPECT_NEAR(subOf(right)->width(), half, 1);
    EXPECT_EQ(subOf(left)->x(), 0);
    EXPECT_NEAR(subOf(left)->width(), half, 1);
    EXPECT_NEAR(subOf(rightAgain)->x(), client->width() - half, 1);
    EXPECT_EQ(subOf(right)->height(), client->height());

    desk::Form *editor = desk::Desk4_FN::NewBulletin(0);
    ASSERT_TRUE(editor);
    EXPECT_EQ(subOf(editor)->geometry(), QRect(QPoint(0, 0), client->size()));
}

// --- Bulletin editor ---

TEST_F(Dispatcher, AnErrorWhileFillingTheBulletinEditorDoesNotBlockTheNextOpen)
{
    auto bulletin = desk::newsProgram().NewsDB->GetNewBulletin();
    TestBulletinEditor::failNext = true;
    EXPECT_THROW(desk::Desk4_FN::OpenBulletinEditor(bulletin), std::runtime_error);
    EXPECT_EQ(services::interaction().mousePointer(), services::vbDefault);
    desk::Form *editor = desk::Desk4_FN::OpenBulletinEditor(bulletin);
    ASSERT_TRUE(editor);
    EXPECT_EQ(dynamic_cast<TestBulletinEditor *>(editor)->bulletin, bulletin);
    EXPECT_EQ(desk::Desk4_FN::OpenBulletinEditor(desk::newsProgram().NewsDB->GetNewBulletin()), editor); // one editor
}

// --- Rights with nobody logged on ---

TEST_F(Dispatcher, NothingIsCreatedWithNobodyLoggedOn)
{
    desk::programObjects().Directory->LogoutUser();
    QString cart = QStringLiteral("1001");
    EXPECT_FALSE(NewStory(-1));
    EXPECT_FALSE(desk::Desk4_FN::NewAudio(nullptr, -1, cart));
    EXPECT_FALSE(desk::Desk4_FN::NewBulletin(0));
    EXPECT_FALSE(desk::Desk4_FN::NewContact(0));
    EXPECT_EQ(prompts(),
              (QStringList{"You have not been given the correct security permissions to create new Stories",
                           "You have not been given the correct security permissions to create new carts",
                           "You have not been given the correct security permissions to create new bulletins",
                           "You have not been given the correct security permissions to create new Contacts"}));
}

// --- Contacts and web sites ---

TEST_F(Dispatcher, TheSameContactTwiceGivesOneWindowEvenWithTenOpen)
{
    auto &directory = *desk::programObjects().Directory;
    QList<std::shared_ptr<directory::DirectoryUser>> contacts;
    for (int i = 1; i <= 11; ++i) {
        auto contact = directory.NewEntry(0);
        contact->setFullName(QStringLiteral("Contact %1").arg(i));
        ASSERT_TRUE(directory.SaveContact(*contact)) << directory.LastError().toStdString();
        contacts << directory.Entry(contact->Reference(), true, true);
    }
    QList<desk::Form *> windows;
    for (int i = 0; i < 10; ++i)
        windows << desk::Desk4_FN::OpenContact(contacts[i]);
    ASSERT_FALSE(windows.contains(nullptr));
    const int loaded = desk::Forms::Count();
    EXPECT_EQ(desk::Desk4_FN::OpenContact(directory.Entry(contacts[0]->Reference(), true, true)), windows[0]);
    EXPECT_EQ(desk::Forms::Count(), loaded);
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_TRUE(user()
                    ->Preferences()
                    .GetValue("MRUContacts", QString())
                    .toString()
                    .startsWith(QString::number(contacts[0]->Reference()) + "|"));

    // Hidden windows count for the open but not for a new contact.
    for (desk::Form *window : windows)
        subOf(window)->hide();
    EXPECT_FALSE(desk::Desk4_FN::OpenContact(contacts[10]));
    EXPECT_EQ(prompts(), QStringList{"You cannot have more than 10 Contact windows open simultaneously"});
    desk::Form *fresh = desk::Desk4_FN::NewContact(3);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(dynamic_cast<desk::IfrmContact *>(fresh)->Contact()->Category(), 3);
    EXPECT_EQ(dynamic_cast<desk::IfrmContact *>(fresh)->Contact()->Reference(), 0);
}

TEST_F(Dispatcher, WebSitesAreFoundByTheirAddressAndLinksAtTheLimitOpenNothing)
{
    directory::Website site(QStringLiteral("HTTP://News.Example.org"), QStringLiteral("Example news"));
    desk::Form *first = desk::Desk4_FN::OpenWebsite(&site);
    ASSERT_TRUE(first);
    EXPECT_EQ(dynamic_cast<desk::IfrmWebBrowser *>(first)->CurrentURL(), site.Address());
    for (const char *same : {"news.example.org/", "http://NEWS.example.ORG"}) {
        directory::Website again(QString::fromLatin1(same), QStringLiteral("Example news"));
        EXPECT_EQ(desk::Desk4_FN::OpenWebsite(&again), first) << same;
    }
    EXPECT_TRUE(run.traceHoldsInOrder({"Exit Desk4_FN:OpenWebsite - Website already open"}));
    directory::Website secure(QStringLiteral("https://news.example.org/"), QStringLiteral("Example news"));
    desk::Form *other = desk::Desk4_FN::OpenWebsite(&secure);
    ASSERT_TRUE(other);
    EXPECT_NE(other, first);

    // Ten loaded, eight of them hidden: a site not open is refused, a new
    // window is not.
    QList<desk::Form *> windows{first, other};
    for (int i = 0; i < 8; ++i)
        windows << desk::Desk4_FN::NewWebsite();
    ASSERT_FALSE(windows.contains(nullptr));
    for (int i = 2; i < 10; ++i)
        subOf(windows[i])->hide();
    directory::Website third(QStringLiteral("radio.example.org"), QStringLiteral("Radio"));
    EXPECT_FALSE(desk::Desk4_FN::OpenWebsite(&third));
    EXPECT_EQ(prompts(), QStringList{"You cannot have more than 10 website windows open simultaneously"});
    EXPECT_TRUE(run.traceHoldsInOrder({"Exit Desk4_FN:OpenWebsite - Too manyy websites open"}));
    ASSERT_TRUE(desk::Desk4_FN::NewWebsite());

    // Ten visible: a followed link warns, stays cancelled and opens nothing.
    for (int i = 2; i < 10; ++i)
        subOf(windows[i])->show();
    run.answerer().clear();
    const int loaded = desk::Forms::Count();
    bool cancel = false;
    desk::Desk4_FN::OpenURL(QStringLiteral("http://elsewhere.example.org/"), cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(desk::Forms::Count(), loaded);
    EXPECT_EQ(prompts(), QStringList{"You cannot have more than 10 Website windows open simultaneously"});
    EXPECT_TRUE(
        run.traceHoldsInOrder({"Start Desk4_FN:OpenURL http://elsewhere.example.org/", "Finish Desk4_FN:OpenURL"}));
}

// --- Recent items opened again ---

TEST_F(Dispatcher, RecentEntriesOpenTheirWindowsAgain)
{
    auto &directory = *desk::programObjects().Directory;
    auto contact = directory.NewEntry(0);
    contact->setFullName(QStringLiteral("Mara Quill"));
    ASSERT_TRUE(directory.SaveContact(*contact));
    directory::Website site(QStringLiteral("http://weather.example.org/"), QStringLiteral("Weather service"));
    ASSERT_TRUE(directory.SaveWebsite(site));
    const auto story = savedStory(QStringLiteral("Harbour fire"));

    // Opening puts each first in its list, and the menus show their names.
    desk::Form *contactWindow = desk::Desk4_FN::OpenContact(directory.Entry(contact->Reference(), true, true));
    desk::Form *siteWindow = desk::Desk4_FN::OpenWebsite(&site);
    desk::Form *storyWindow = OpenStory(story);
    ASSERT_TRUE(contactWindow && siteWindow && storyWindow);
    auto &window = *run.window;
    EXPECT_EQ(window.mnuMRUContact[0]->text(), QStringLiteral("Mara Quill"));
    EXPECT_EQ(window.mnuMRUContact[0]->data().toString(), QString::number(contact->Reference()));
    EXPECT_EQ(window.mnuMRUWebsite[0]->text(), QStringLiteral("Weather service"));
    EXPECT_TRUE(window.mnu(QStringLiteral("mnuRecentContacts"))->isEnabled());
    EXPECT_TRUE(window.mnu(QStringLiteral("mnuRecentWebsites"))->isEnabled());

    // Chosen from the menus: the open windows come forward, none is added.
    const int loaded = desk::Forms::Count();
    window.mnuMRUContact[0]->trigger();
    EXPECT_EQ(window.MdiArea()->activeSubWindow(), subOf(contactWindow));
    window.mnuMRUStory[0]->trigger();
    EXPECT_EQ(window.MdiArea()->activeSubWindow(), subOf(storyWindow));
    window.mnuMRUWebsite[0]->trigger();
    EXPECT_EQ(window.MdiArea()->activeSubWindow(), subOf(siteWindow));
    EXPECT_EQ(desk::Forms::Count(), loaded);

    // Closed, then chosen again: a new window with the item.
    ASSERT_TRUE(storyWindow->Unload(desk::vbFormCode));
    window.mnuMRUStory[0]->trigger();
    const auto stories = ItemWindowsOf<desk::IfrmStory>();
    ASSERT_EQ(stories.size(), 1);
    EXPECT_EQ(dynamic_cast<desk::IfrmStory *>(stories.first())->NewsStory()->Title(), QStringLiteral("Harbour fire"));
    EXPECT_TRUE(prompts().isEmpty());
}
