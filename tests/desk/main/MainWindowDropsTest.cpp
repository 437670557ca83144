// Drops on the main window's client area: which files may become carts, what
// each drag text answers while dragged and does when dropped, and the client
// area handing Qt's drag events to the main window.
#include "DispatchTestWindows.h"
#include "KelvaneRun.h"
#include "TestVelourEdit.h"

#include "frmMain/MainWindowDrops.h"
#include "interfaces/IfrmImportAudio.h"

#include "audio/AudioFixtures.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/StoreFlags.h"
#include "carts/AudioManipulation_FN.h"
#include "directory/DirectoryTree.h"
#include "directory/DirectoryUser.h"
#include "directory/Website.h"
#include "newscore/controls/DragText.h"
#include "newscore/controls/storylist/uStoryList.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMdiArea>
#include <QMimeData>
#include <QUrl>

using namespace kelvanetest;

namespace {

// An import wizard that keeps how it was shown.
class RecordingImportWizard : public TestWindowBase, public desk::IfrmImportAudio {
public:
    RecordingImportWizard()
        : TestWindowBase(desk::WindowKinds::frmImportAudio)
    {
    }
    struct Shown {
        int32_t type = 0;
        QString firstCart;
        QStringList files;
        QString path;
        int32_t flags = 0;
    };
    int32_t DisplayWizard(QWidget *, int32_t type, const QString &firstCart, const QStringList &files,
                          const QString &path, int32_t flags) override
    {
        shown << Shown{type, firstCart, files, path, flags};
        return 0;
    }
    bool Active() const override { return false; }
    inline static QList<Shown> shown;
};

template <class Window> Window *loaded()
{
    for (desk::Form *form : desk::Forms::All())
        if (auto *window = dynamic_cast<Window *>(form))
            return window;
    return nullptr;
}

std::unique_ptr<QMimeData> filesData(const QStringList &paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

std::unique_ptr<QMimeData> textData(const QString &text)
{
    auto data = std::make_unique<QMimeData>();
    newscore::setDragText(*data, text);
    return data;
}

QString dragText(const QString &tag, int32_t reference)
{
    return newscore::DragTextBuilder(tag).add(QStringLiteral("Reference"), reference).text();
}

QString newsItemText(int32_t reference, int32_t type)
{
    newscore::NewsItemDragText item;
    item.Reference = reference;
    item.ItemType = type;
    return item.text();
}

} // namespace

// Whether files may be dropped, without a main window.
TEST(MainWindowDropFiles, EveryFileMustExistAndBeAudioTransportOrConvertible)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto file = [&](const char *name) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    };
    const QString wav = file("news.wav"), upper = file("NEWS.MP2"), zip = file("story.Zip"), m4a = file("clip.m4a"),
                  txt = file("notes.txt"), none = file("README");
    const QString missing = dir.filePath(QStringLiteral("gone.wav"));
    using desk::FileDropCheck;
    const struct {
        QStringList files;
        FileDropCheck expected;
    } cases[] = {
        {{wav}, FileDropCheck::Accepted},
        {{upper, zip, m4a}, FileDropCheck::Accepted},
        {{}, FileDropCheck::Accepted},
        {{wav, txt}, FileDropCheck::Refused},
        {{none}, FileDropCheck::Refused},
        {{txt, missing}, FileDropCheck::Refused}, // the first failure decides
        {{missing, txt}, FileDropCheck::Missing},
        {{wav, dir.path()}, FileDropCheck::Missing}, // a folder is no file
        {{wav, QString()}, FileDropCheck::Missing},
    };
    for (const auto &c : cases)
        EXPECT_EQ(desk::CheckDroppedFiles(c.files), c.expected) << c.files.join(QStringLiteral(", ")).toStdString();

    // Files are asked first; an address that is no local file reads as no
    // file, and a drop naming only such addresses is its text.
    auto both = filesData({wav});
    both->setText(QStringLiteral("plain"));
    EXPECT_EQ(desk::DroppedFiles(both.get()), QStringList{wav});
    auto mixed = std::make_unique<QMimeData>();
    mixed->setUrls({QUrl::fromLocalFile(wav), QUrl(QStringLiteral("https://example.org/a.wav"))});
    EXPECT_EQ(desk::DroppedFiles(mixed.get()), (QStringList{wav, QString()}));
    auto link = std::make_unique<QMimeData>();
    link->setUrls({QUrl(QStringLiteral("https://example.org/a.wav"))});
    EXPECT_FALSE(desk::DroppedFiles(link.get()));
    EXPECT_FALSE(desk::DroppedFiles(textData(QStringLiteral("plain")).get()));
    EXPECT_FALSE(desk::DroppedFiles(nullptr));
}

// A main window after a first start (administrator "anna" with the personal
// edit area from 9001), with test item windows and a test editor.
class MainWindowDrops : public KelvaneRunTest {
protected:
    void SetUp() override
    {
        desk::windowCatalogue().Register(desk::WindowKinds::frmVelourEdit,
                                         [](QWidget *) -> desk::Form * { return new TestVelourEdit; });
        KelvaneRunTest::SetUp();
        RecordingImportWizard::shown.clear();
        ASSERT_TRUE(m_files.isValid());
    }
    void closeItemWindows()
    {
        for (desk::Form *form : desk::Forms::All())
            if (form != run.window.get())
                form->Unload(desk::vbFormCode);
        desk::Desk4_FN::ResetDispatcher();
        QCoreApplication::processEvents();
    }
    int32_t over(const QMimeData *data)
    {
        int32_t effect = -1;
        run.window->ProcessOLEDragOver(data, effect);
        return effect;
    }
    int32_t drop(const QMimeData *data)
    {
        int32_t effect = -1;
        run.window->ProcessOLEDragDrop(data, effect);
        return effect;
    }
    QString file(const QString &name)
    {
        const QString path = m_files.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }
    QStringList prompts()
    {
        QStringList texts;
        for (const auto &box : run.answerer().shown(QStringLiteral("msgbox")))
            texts << box.prompt;
        return texts;
    }
    bool holdsAudio(const QString &cart)
    {
        bool holds = false;
        desk::programObjects().DuzoRazAudio->GetHDItem(cart, audiostore::kLoadForReading, &holds);
        return holds;
    }
    newscore::cNewsDB &db() { return *desk::newsProgram().NewsDB; }

    TestWindowCatalogue catalogue;
    QTemporaryDir m_files;
};

TEST_F(MainWindowDrops, DroppedFilesBecomeCartsOrGoToTheImportWizardAsWholeNames)
{
    desk::windowCatalogue().Register(desk::WindowKinds::frmImportAudio,
                                     [](QWidget *) -> desk::Form * { return new RecordingImportWizard; });
    const QString next = AudioManipulation_FN::FindNextFreePersonalCart();
    ASSERT_FALSE(next.isEmpty());

    // A ".wav" with a ".txt": no effect while dragged, a warning when
    // dropped, and nothing imported.
    const auto wavAndText = filesData({file(QStringLiteral("tone.wav")), file(QStringLiteral("notes.txt"))});
    EXPECT_EQ(over(wavAndText.get()), 0);
    EXPECT_EQ(drop(wavAndText.get()), 0);
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("You can only 'drop' Audio and Transport Files into Carts")});
    EXPECT_FALSE(holdsAudio(next));
    EXPECT_TRUE(RecordingImportWizard::shown.isEmpty());

    // A file that has gone since the drag began: nothing, silently.
    run.answerer().clear();
    const auto gone = filesData({m_files.filePath(QStringLiteral("gone.wav"))});
    EXPECT_EQ(over(gone.get()), 0);
    EXPECT_EQ(drop(gone.get()), 0);
    EXPECT_TRUE(run.answerer().shown().isEmpty());

    // One ".mp3" goes into the next free personal cart and opens in the editor.
    const QString mp3 = m_files.filePath(QStringLiteral("interview.mp3"));
    ASSERT_EQ(audiotest::writeTone(mp3, audiotest::Kind::Mp3, audiotest::Tone{22050, 1, 22050}), QString());
    const auto one = filesData({mp3});
    EXPECT_EQ(over(one.get()), 1);
    EXPECT_EQ(drop(one.get()), 1);
    EXPECT_TRUE(holdsAudio(next));
    auto *editor = loaded<TestVelourEdit>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(desk::programObjects().DuzoRazAudio->NormaliseCart(editor->cart),
              desk::programObjects().DuzoRazAudio->NormaliseCart(next));
    EXPECT_FALSE(run.window->duZip) << "the unzip object goes after the import";
    EXPECT_TRUE(RecordingImportWizard::shown.isEmpty());

    // Three files, one holding "|", reach the wizard as three names in their
    // order, with the next free cart as its first cart.
    const QString after = AudioManipulation_FN::FindNextFreePersonalCart();
    const QStringList three = {file(QStringLiteral("a.WAV")), file(QStringLiteral("news | sport.mp3")),
                               file(QStringLiteral("c.ogg"))};
    const auto many = filesData(three);
    EXPECT_EQ(over(many.get()), 1);
    EXPECT_EQ(drop(many.get()), 1);
    ASSERT_EQ(RecordingImportWizard::shown.size(), 1);
    const auto &shown = RecordingImportWizard::shown.first();
    EXPECT_EQ(shown.type, 2);
    EXPECT_EQ(shown.firstCart, after);
    EXPECT_EQ(shown.files, three);
    EXPECT_EQ(shown.path, QString());
    EXPECT_EQ(shown.flags, 1);

    // Without a wizard in this build the person is told, and the source
    // learns nothing was taken.
    desk::windowCatalogue().Register(desk::WindowKinds::frmImportAudio,
                                     [](QWidget *) -> desk::Form * { return nullptr; });
    run.answerer().clear();
    EXPECT_EQ(drop(many.get()), 0);
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("The audio import wizard is not available in this version yet.")});
}

TEST_F(MainWindowDrops, EachDragTextAnswersItsEffectAndOpensOrCopiesWhatItNames)
{
    // A destination every new story is given, a story, a contact, a web site.
    auto destinations = db().Destinations();
    ASSERT_TRUE(destinations);
    auto destination = directory::DirectoryTree::create(7, QStringLiteral("Web site"));
    destination->setUserLong(1);
    destinations->AddChild(destination);
    auto story = db().GetNewStory();
    story->setTitle(QStringLiteral("Harbour fire"));
    ASSERT_TRUE(db().SaveStory(story));
    auto &directory = *desk::programObjects().Directory;
    auto contact = directory.NewEntry(0);
    contact->setFullName(QStringLiteral("Ann Price"));
    ASSERT_TRUE(directory.SaveContact(*contact)) << directory.LastError().toStdString();
    directory::Website site(QStringLiteral("https://council.example/news"), QStringLiteral("City Council"));
    ASSERT_TRUE(directory.SaveWebsite(site));
    const int32_t missing = story->Reference() + 1000;

    enum Opened { Nothing, StoryCopy, NewStoryWithText, Contact, Editor, Web };
    const struct {
        const char *what;
        QString text;
        int32_t overEffect;
        int32_t dropEffect;
        Opened opened;
    } cases[] = {
        {"a story", newsItemText(story->Reference(), 41), 1, 1, StoryCopy},
        // Dragged, an audio item's text names a story of the same number;
        // only a story is copied.
        {"an audio item", newsItemText(story->Reference(), 42), 1, 0, Nothing},
        {"a story no longer there", newsItemText(missing, 41), 0, 0, Nothing},
        {"a contact", dragText(desk::kContactDragTag, contact->Reference()), 2, 2, Contact},
        {"a contact no longer there", dragText(desk::kContactDragTag, missing), 0, 0, Nothing},
        {"a cart", QStringLiteral("!QLHardDiskItem Reference=9005"), 2, 1, Editor},
        {"no cart", QStringLiteral("!QLHardDiskItem Reference=0"), 0, 0, Nothing},
        {"a web site", dragText(desk::kWebsiteDragTag, site.Reference()), 1, 1, Web},
        {"a web site no longer there", dragText(desk::kWebsiteDragTag, missing), 1, 0, Nothing},
        {"a contact category", dragText(desk::kContactCategoryDragTag, 1), 0, 0, Nothing},
        {"plain text", QStringLiteral("Fire at the old mill.\nCrews are on the scene."), 1, 0, NewStoryWithText},
        // The tag's letter case counts: this is text like any other.
        {"a tag in other letters", QStringLiteral("!qlcontact Reference=1"), 1, 0, NewStoryWithText},
        {"empty text", QString(), 0, 0, Nothing},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        run.answerer().clear();
        const auto data = textData(c.text);
        EXPECT_EQ(over(data.get()), c.overEffect);
        EXPECT_EQ(drop(data.get()), c.dropEffect);
        EXPECT_TRUE(prompts().isEmpty()) << prompts().join(QStringLiteral(" / ")).toStdString();

        auto *storyWindow = loaded<TestStoryWindow>();
        EXPECT_EQ(storyWindow != nullptr, c.opened == StoryCopy || c.opened == NewStoryWithText);
        EXPECT_EQ(loaded<TestContactWindow>() != nullptr, c.opened == Contact);
        // The pool keeps an editor loaded; one that opened a cart holds it.
        EXPECT_EQ(loaded<TestVelourEdit>() != nullptr && !loaded<TestVelourEdit>()->cart.isEmpty(), c.opened == Editor);
        EXPECT_EQ(loaded<TestWebWindow>() != nullptr, c.opened == Web);
        if (c.opened == StoryCopy && storyWindow) {
            const auto copy = storyWindow->NewsStory();
            EXPECT_EQ(copy->Title(), QStringLiteral("Copy of Harbour fire"));
            EXPECT_EQ(copy->Reference(), 0);
            ASSERT_EQ(copy->NumberDestinations(), 1);
            EXPECT_EQ(copy->Destination(1)->DestinationItemNumber, destination->ItemNumber());
            EXPECT_EQ(db().GetStory(story->Reference())->Title(), QStringLiteral("Harbour fire"));
        }
        if (c.opened == NewStoryWithText && storyWindow)
            EXPECT_EQ(storyWindow->body, c.text);
        if (c.opened == Contact)
            EXPECT_EQ(loaded<TestContactWindow>()->Contact()->FullName(), QStringLiteral("Ann Price"));
        if (c.opened == Editor)
            EXPECT_EQ(loaded<TestVelourEdit>()->cart.toInt(), 9005);
        if (c.opened == Web)
            EXPECT_EQ(loaded<TestWebWindow>()->CurrentURL(), site.Address());
        closeItemWindows();
    }
    // Data with neither files nor text.
    QMimeData empty;
    EXPECT_EQ(over(&empty), 0);
    EXPECT_EQ(drop(&empty), 0);
    EXPECT_EQ(over(nullptr), 0);
}

TEST_F(MainWindowDrops, ANewStoryFromADropTakesTheListsStoryCategoryElseThePersonsDefault)
{
    auto categories = db().StoryCategories();
    ASSERT_GE(categories->Count(), 2);
    const int16_t listed = categories->Item(1)->ItemNumber();
    const int16_t preferred = categories->Item(2)->ItemNumber();
    ASSERT_TRUE(run.window->CurrentUser()->Preferences().setDefaultStoryCategory(preferred));

    newscore::uStoryList list;
    run.window->ConnectStoryList(&list);
    list.setNewsDatabase(&db());
    list.InitProperties();
    list.UpdateCategories();
    const auto data = textData(QStringLiteral("Wind warning for the coast"));

    ASSERT_TRUE(list.SetCategory(newscore::nitStory, listed, false));
    drop(data.get());
    ASSERT_TRUE(loaded<TestStoryWindow>());
    EXPECT_EQ(loaded<TestStoryWindow>()->NewsStory()->Category(), listed);
    closeItemWindows();

    ASSERT_TRUE(list.SetCategory(newscore::nitAudio, 0, false));
    drop(data.get());
    ASSERT_TRUE(loaded<TestStoryWindow>());
    EXPECT_EQ(loaded<TestStoryWindow>()->NewsStory()->Category(), preferred);
    closeItemWindows();
}

TEST_F(MainWindowDrops, TheClientAreaAnswersQtsDragEventsWithTheWindowsEffect)
{
    QWidget *area = run.window->mdiArea->viewport();
    ASSERT_TRUE(area->acceptDrops());
    const QPoint middle = area->rect().center();
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;

    const struct {
        const char *what;
        std::unique_ptr<QMimeData> data;
        bool accepted;
        Qt::DropAction action;
    } cases[] = {
        {"a cart", textData(QStringLiteral("!QLHardDiskItem Reference=9005")), true, Qt::MoveAction},
        {"a wav file", filesData({file(QStringLiteral("tone.wav"))}), true, Qt::CopyAction},
        {"a text file", filesData({file(QStringLiteral("notes.txt"))}), false, Qt::IgnoreAction},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDragEnterEvent enter(middle, offered, c.data.get(), Qt::LeftButton, Qt::NoModifier);
        enter.setAccepted(!c.accepted);
        QCoreApplication::sendEvent(area, &enter);
        EXPECT_EQ(enter.isAccepted(), c.accepted);
        if (c.accepted)
            EXPECT_EQ(enter.dropAction(), c.action);
    }

    // Dropped text opens a new story, and the source is told nothing was taken.
    const auto text = textData(QStringLiteral("Road closed after a crash"));
    QDropEvent dropped(QPointF(middle), offered, text.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &dropped);
    EXPECT_FALSE(dropped.isAccepted());
    ASSERT_TRUE(loaded<TestStoryWindow>());
    EXPECT_EQ(loaded<TestStoryWindow>()->body, QStringLiteral("Road closed after a crash"));
}
