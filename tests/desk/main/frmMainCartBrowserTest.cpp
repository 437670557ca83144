// The carts pane of a running main window over the run's real audio store:
// the cart menu's enabling and default entry, the delete question with No as
// its default, recording into a cart, the two searches, the jumps to empty
// carts, exporting, opening a cart in use or not, and the progress windows
// of other work, and the carts the browser sends to the pad.
#include "../players/TestPlayers.h"
#include "KelvaneRun.h"
#include "TestVelourEdit.h"

#include "audiobrowser/CartTableModel.h"
#include "audiobrowser/uAudioBrowser.h"
#include "editors/AudioEditor_FN.h"
#include "forms/WindowCatalogue.h"
#include "interfaces/WindowKinds.h"
#include "interfaces/IfrmAudio.h"
#include "players/AudioPlayer_FN.h"
#include "audiostore/RunAudioSettings.h"
#include "widgets/windows/frmProgress.h"

#include "AudioFixtures.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "audiostore/StoreFlags.h"
#include "directory/DirectoryUser.h"
#include "newscore/controls/storylist/uStoryList.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/newsdb/cNewsDB.h"
#include "services/Interaction.h"

#include <QAction>
#include <QFont>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QTableView>
#include <QTest>

using namespace kelvanetest;

namespace {

// A main window after a first start (administrator "anna" with the personal
// edit area 9001 to 9999, news database open) on the carts pane, with carts
// 9001 (a second of a tone), 9002 (details only), 9004 (length 0) and 100
// (outside the personal area); every other window is unloaded before the
// main window goes.
class CartBrowserPane : public KelvaneRunTest {
protected:
    void SetUp() override
    {
        AudioPlayer_FN::setPlayersMaker([this] { return players; });
        desk::windowCatalogue().Register(desk::WindowKinds::frmAudio,
                                         [](QWidget *) -> desk::Form * { return new TestAudioWindow; });
        desk::windowCatalogue().Register(desk::WindowKinds::frmVelourEdit,
                                         [](QWidget *) -> desk::Form * { return new TestVelourEdit; });
        KelvaneRunTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_files.isValid());
        const QString tone = m_files.filePath("tone.wav");
        ASSERT_TRUE(audiotest::writeWav(tone, audiotest::Tone{8000, 1, 8000}));
        ASSERT_TRUE(store().ImportAudioFile("9001", tone, audiostore::kImportNewAudio)) << store().LastError().toStdString();
        save("9001", "Flood warning for the river valley", std::nullopt);
        save("9002", "Council vote: details only", std::nullopt);
        save("9004", "Silence", 0.0f);
        save("100", "Station ident", 20.0f);
        run.window->SetActivePane(2);
        browser().UpdateDisplay();
        run.answerer().clear();
    }
    void TearDown() override
    {
        AudioPlayer_FN::setQuickRecordHandler({});
        AudioPlayer_FN::setPlayersMaker({});
        KelvaneRunTest::TearDown();
    }

    audiostore::DuzoRazAudio &store() { return *desk::programObjects().DuzoRazAudio; }
    controls::uAudioBrowser &browser() { return *run.window->ctlCartBrowser; }
    directory::DirectoryUser &user() { return *run.window->CurrentUser(); }
    QAction *entry(const char *name) { return run.window->mnu(QString::fromLatin1(name)); }
    QMenu *cartMenu() { return run.window->Menus().menu(QStringLiteral("mnuPopupCart")); }

    void save(const QString &cart, const QString &title, std::optional<float> length)
    {
        auto item = store().GetHDItem(cart);
        ASSERT_TRUE(item);
        item->setTitle(title);
        if (length)
            item->setLength(*length);
        ASSERT_EQ(store().SaveHDItem(cart, *item, audiostore::kSaveEverything), audiostore::srOK)
            << store().LastError().toStdString();
    }
    // Pops the menu up over the cart and closes it again; false when no menu came.
    bool popUpOver(const QString &cart)
    {
        EXPECT_TRUE(browser().setHDReference(cart)) << cart.toStdString();
        const bool shown = run.window->PopupCartMenu(QPoint(100, 100));
        cartMenu()->hide();
        return shown;
    }
    QStringList messages()
    {
        QStringList texts;
        for (const auto &box : run.answerer().shown(QStringLiteral("msgbox")))
            texts << box.prompt;
        return texts;
    }
    QString titleOf(const QString &cart) { return store().GetHDItem(cart)->Title(); }

    std::shared_ptr<playerstest::TestPlayers> players = std::make_shared<playerstest::TestPlayers>(2);
    QTemporaryDir m_files;
};

TEST_F(CartBrowserPane, ThePaneShowsTheStoresCartsFromTheUsersPersonalArea)
{
    EXPECT_TRUE(browser().isVisibleTo(run.window.get()));
    EXPECT_EQ(browser().DuzoRazAudio(), desk::programObjects().DuzoRazAudio);
    EXPECT_EQ(browser().CurrentUser(), run.window->CurrentUser());
    // The first start's personal edit area (9001 to 9999), set after the
    // login, is where the pane starts; an audio-wall cart comes first.
    EXPECT_EQ(browser().HDReference(), QStringLiteral("09001")) << "the first cart of the personal edit area";
    EXPECT_TRUE(browser().model()->data(browser().model()->index(9000, 0), Qt::FontRole).value<QFont>().bold());
    user().AudioWallPreferences().SetValue(QStringLiteral("CartNumber"), 100);
    run.window->CartBrowser_UserChanged();
    EXPECT_EQ(browser().HDReference(), QStringLiteral("00100"));
    browser().setHDReference(QStringLiteral("9001"));
    const auto &model = *browser().model();
    const int row = model.rowOfCart(QStringLiteral("09001"));
    EXPECT_EQ(model.data(model.index(row, 1)).toString(), QStringLiteral("Flood warning for the river valley"));
    EXPECT_EQ(model.data(model.index(row, 2)).toString(), QStringLiteral("0:01.0"));
}

TEST_F(CartBrowserPane, MenuEnablingFollowsTheCartAndTheRightsWithoutAMessage)
{
    // As when the audio settings name an external editor.
    entry("mnuCartEditExternal")->setVisible(true);
    struct Case {
        const char *cart;
        bool deleteCart, edit, play;
    };
    for (const Case &c : {Case{"9001", true, true, true}, Case{"9002", false, true, false},
                          Case{"9003", false, true, false}, Case{"9004", true, true, false},
                          Case{"100", true, false, true}}) {
        ASSERT_TRUE(popUpOver(QString::fromLatin1(c.cart))) << c.cart;
        EXPECT_EQ(entry("mnuCartDelete")->isEnabled(), c.deleteCart) << c.cart;
        for (const char *name : {"mnuCartRecord", "mnuCartImport", "mnuCartEdit", "mnuCartEditExternal"})
            EXPECT_EQ(entry(name)->isEnabled(), c.edit) << c.cart << " " << name;
        for (const char *name : {"mnuCartExport", "mnuCartPlay"})
            EXPECT_EQ(entry(name)->isEnabled(), c.play) << c.cart << " " << name;
    }
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();

    // Choosing "Delete Cart" on a cart the user may not edit says so.
    browser().setHDReference(QStringLiteral("100"));
    entry("mnuCartDelete")->trigger();
    EXPECT_EQ(messages(), QStringList{"You are not allowed to edit cart 00100"});
    EXPECT_EQ(titleOf("100"), QStringLiteral("Station ident"));
}

TEST_F(CartBrowserPane, TheDefaultEntryFollowsThePreferenceToEditExternally)
{
    ASSERT_TRUE(popUpOver("9001"));
    EXPECT_EQ(cartMenu()->defaultAction(), entry("mnuCartEdit"));
    user().Preferences().SetValue(QStringLiteral("AudioAlwaysUseExternalEditor"), true);
    ASSERT_TRUE(popUpOver("9001"));
    EXPECT_EQ(cartMenu()->defaultAction(), entry("mnuCartEditExternal"));
    // A right click over the browser pops the menu up.
    cartMenu()->hide();
    QTableView *table = browser().cartTable();
    const auto &model = *browser().model();
    const QRect cell = table->visualRect(model.index(model.rowOfCart(QStringLiteral("09001")), 1));
    QTest::mouseClick(table->viewport(), Qt::RightButton, Qt::NoModifier, cell.center());
    EXPECT_TRUE(cartMenu()->isVisible());
    cartMenu()->hide();
}

TEST_F(CartBrowserPane, DeleteAsksWithNoAsTheDefault)
{
    browser().setHDReference(QStringLiteral("9001"));
    // No answer: the box's default button, which is No.
    entry("mnuCartDelete")->trigger();
    const auto boxes = run.answerer().shown(QStringLiteral("msgbox"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].prompt, QStringLiteral("Are you sure you want to delete cart 09001?"));
    EXPECT_EQ(boxes[0].style, services::vbYesNo | services::vbQuestion | services::vbDefaultButton2);
    EXPECT_EQ(titleOf("9001"), QStringLiteral("Flood warning for the river valley"));

    // Yes through the browser's Delete key empties the cart and its row.
    run.answerer().answer(int(services::vbYes));
    browser().cartTable()->setFocus();
    QTest::keyClick(browser().cartTable(), Qt::Key_Delete);
    EXPECT_FALSE(store().GetHDItem(QStringLiteral("9001"))->Length() >= 0);
    EXPECT_EQ(titleOf("9001"), QString());
    const auto &model = *browser().model();
    EXPECT_EQ(model.data(model.index(model.rowOfCart(QStringLiteral("09001")), 1)).toString(), QString());
}

TEST_F(CartBrowserPane, RecordIntoACartPutsTheTypedNameIntoTheRecordersTitle)
{
    QStringList started;
    AudioPlayer_FN::setQuickRecordHandler([&](QString &cart, QString &title, float &, bool &) {
        started << cart + " " + title;
        return true;
    });
    browser().setHDReference(QStringLiteral("9003"));
    run.answerer().answer(QVariant()); // cancelled
    entry("mnuCartRecord")->trigger();
    EXPECT_TRUE(started.isEmpty());

    run.answerer().answer(QStringLiteral("Interview with the harbour master about the fire at the old grain store"));
    entry("mnuCartRecord")->trigger();
    const auto inputs = run.answerer().shown(QStringLiteral("input"));
    ASSERT_EQ(inputs.size(), 2);
    EXPECT_EQ(inputs[1].prompt, QStringLiteral("Please enter the name for this recording"));
    EXPECT_EQ(inputs[1].title, QStringLiteral("Enter Name for Cut"));
    EXPECT_EQ(inputs[1].offered.toString(), QStringLiteral("Recording by ") + kAdmin);
    // At most 50 characters.
    const QString title = QStringLiteral("Interview with the harbour master about the fire a");
    EXPECT_EQ(started, QStringList{"09003 " + title});
    EXPECT_EQ(run.window->txtHDTitle->text(), title);

    // A cart the user may not edit is refused before the name is asked.
    browser().setHDReference(QStringLiteral("100"));
    entry("mnuCartRecord")->trigger();
    EXPECT_EQ(run.answerer().shown(QStringLiteral("input")).size(), 2);
    EXPECT_EQ(messages(), QStringList{"You are not allowed to edit cart 00100"});
}

TEST_F(CartBrowserPane, FindStoriesKeepsTheTreeAndFindAudioSwitchesToTheAudioTreeFirst)
{
    newscore::uStoryList list;
    run.window->ConnectStoryList(&list);
    list.setNewsDatabase(desk::newsProgram().NewsDB.get());
    list.InitProperties();
    list.UpdateCategories();
    ASSERT_TRUE(list.SetCategory(newscore::nitStory, 0, false));
    browser().setHDReference(QStringLiteral("9001"));

    entry("mnuCartFindStories")->trigger();
    EXPECT_EQ(run.window->ActivePane(), 1);
    EXPECT_EQ(list.SelectedCategoryType(), newscore::nitStory);
    EXPECT_EQ(list.txtBasicSearch->text(), QStringLiteral("Cart:09001"));

    run.window->SetActivePane(2);
    entry("mnuCartFindAudio")->trigger();
    EXPECT_EQ(run.window->ActivePane(), 1);
    EXPECT_EQ(list.SelectedCategoryType(), newscore::nitAudio);
    EXPECT_EQ(list.SelectedCategory(), 0);
    EXPECT_EQ(list.txtBasicSearch->text(), QStringLiteral("Cart:09001"));
    list.setNewsDatabase(nullptr);
}

TEST_F(CartBrowserPane, AJumpFromTheStoryListShowsTheCartAndAnInvalidOneChangesNothing)
{
    newscore::uStoryList list;
    run.window->ConnectStoryList(&list);
    run.window->SetActivePane(1);
    emit list.JumpToHDRef(QStringLiteral("0"));
    EXPECT_EQ(run.window->ActivePane(), 1);
    emit list.JumpToHDRef(QStringLiteral("9004"));
    EXPECT_EQ(run.window->ActivePane(), 2);
    EXPECT_EQ(browser().HDReference(), QStringLiteral("09004"));
}

TEST_F(CartBrowserPane, JumpsGoToTheNextEmptyCartOrWarnAndStay)
{
    browser().setHDReference(QStringLiteral("9001"));
    entry("mnuCartJumpNextEmpty")->trigger();
    EXPECT_EQ(browser().HDReference(), QStringLiteral("09003"));
    entry("mnuCartJumpNextEmpty")->trigger();
    EXPECT_EQ(browser().HDReference(), QStringLiteral("09005"));
    // After the highest cart there is none.
    browser().setHDReference(QStringLiteral("99999"));
    entry("mnuCartJumpNextEmpty")->trigger();
    EXPECT_EQ(browser().HDReference(), QStringLiteral("99999"));
    EXPECT_EQ(messages(), QStringList{"No more empty carts could be found"});
    EXPECT_EQ(run.answerer().shown(QStringLiteral("msgbox")).last().style, int(services::vbExclamation));

    run.answerer().clear();
    browser().setHDReference(QStringLiteral("100"));
    entry("mnuCartJumpNextEmptyPersonal")->trigger();
    EXPECT_EQ(browser().HDReference(), QStringLiteral("09003"));
    // A personal area with no empty cart: the routine's notice, then the warning.
    user().CartRights().setPersonalArea(9001, 9002);
    entry("mnuCartJumpNextEmptyPersonal")->trigger();
    EXPECT_EQ(browser().HDReference(), QStringLiteral("09003"));
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("There are no free carts left inside your personal edit area")))
        << shown[0].toStdString();
    EXPECT_EQ(shown[1], QStringLiteral("No more empty carts could be found in your personal cart range"));
}

TEST_F(CartBrowserPane, TheCartMenuActsOnTheBrowserItPoppedUpForAndShowsTheKeys)
{
    // The keys the browsers answer stand beside their entries.
    EXPECT_EQ(entry("mnuCartPlay")->shortcut(), QKeySequence(Qt::Key_Space));
    EXPECT_EQ(entry("mnuCartEdit")->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(entry("mnuCartDelete")->shortcut(), QKeySequence(Qt::Key_Delete));
    for (const char *name : {"mnuCartPlay", "mnuCartEdit", "mnuCartDelete"})
        EXPECT_EQ(entry(name)->shortcutContext(), Qt::WidgetShortcut) << name;

    // Another browser (the cart browser window's) on cart 9002.
    controls::uAudioBrowser other;
    other.setDuzoRazAudio(desk::programObjects().DuzoRazAudio);
    other.Initialise();
    ASSERT_TRUE(other.setHDReference(QStringLiteral("9002")));
    browser().setHDReference(QStringLiteral("100"));
    ASSERT_TRUE(run.window->PopupCartMenu(QPoint(100, 100), &other));
    cartMenu()->hide();
    EXPECT_FALSE(entry("mnuCartPlay")->isEnabled()) << "9002 holds details only";
    entry("mnuCartJumpNextEmpty")->trigger();
    EXPECT_EQ(other.HDReference(), QStringLiteral("09003"));
    EXPECT_EQ(browser().HDReference(), QStringLiteral("00100")) << "the pane stays where it was";

    // The pane's own menu acts on the pane again.
    ASSERT_TRUE(popUpOver(QStringLiteral("9001")));
    entry("mnuCartJumpNextEmpty")->trigger();
    EXPECT_EQ(browser().HDReference(), QStringLiteral("09003"));
    EXPECT_EQ(other.HDReference(), QStringLiteral("09003"));

    // Deleting from the other browser empties its cart.
    ASSERT_TRUE(other.setHDReference(QStringLiteral("9002")));
    run.answerer().clear();
    run.answerer().answer(int(services::vbYes));
    EXPECT_TRUE(run.window->DeleteBrowserCart(&other));
    EXPECT_EQ(messages(), QStringList{"Are you sure you want to delete cart 09002?"});
    EXPECT_TRUE(titleOf(QStringLiteral("9002")).isEmpty());
    EXPECT_EQ(titleOf(QStringLiteral("9001")), QStringLiteral("Flood warning for the river valley"));
}

TEST_F(CartBrowserPane, ExportWritesTheCartsAudioUnderItsOwnKindOfName)
{
    browser().setHDReference(QStringLiteral("9001"));
    run.answerer().answer(m_files.filePath("flood"));
    entry("mnuCartExport")->trigger();
    const auto saves = run.answerer().shown(QStringLiteral("save"));
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves[0].prompt, QStringLiteral("Export Audio to a File"));
    EXPECT_GT(QFileInfo(m_files.filePath("flood.wav")).size(), 8000);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();

    // Cancelling the chooser writes nothing; a cart without audio says so.
    run.answerer().answer(QVariant());
    entry("mnuCartExport")->trigger();
    browser().setHDReference(QStringLiteral("9002"));
    entry("mnuCartExport")->trigger();
    EXPECT_EQ(messages(), QStringList{"Cart 09002 holds no audio to export"});
    EXPECT_EQ(run.answerer().shown(QStringLiteral("save")).size(), 2);
}

TEST_F(CartBrowserPane, ACartNotInUseBecomesANewAudioItemAndOneInUseOpensForEditing)
{
    // Both open an editor on the cart.
    emit browser().CartChosen(QStringLiteral("09001"));
    emit browser().CartChosen(QStringLiteral("09003"));
    QStringList edited;
    for (desk::Form *form : desk::Forms::All())
        if (auto *editor = dynamic_cast<TestVelourEdit *>(form); editor && !editor->cart.isEmpty())
            edited << editor->cart;
    edited.sort();
    EXPECT_EQ(edited, (QStringList{"09001", "09003"}));
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();

    // Without the right to create carts only the new audio item is refused,
    // with its own message, which tells the two ways apart.
    user().Rights().setAudioRights(0);
    emit browser().CartChosen(QStringLiteral("09005"));
    EXPECT_EQ(messages(), QStringList{"You have not been given the correct security permissions to create new carts"});
    run.answerer().clear();
    emit browser().CartChosen(QStringLiteral("09002"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
}

TEST_F(CartBrowserPane, EditCartIsTheBuiltInEditorWhateverThePreferenceWhileTheBrowsersEditFollowsIt)
{
    user().Preferences().SetValue(QStringLiteral("AudioAlwaysUseExternalEditor"), true);
    desk::programObjects().AudioSettings->setExternalEditor(QString());
    browser().setHDReference(QStringLiteral("9001"));
    entry("mnuCartEdit")->trigger();
    auto *editor = dynamic_cast<TestVelourEdit *>(desk::AudioEditor_FN::EditorSlot(1).Editor);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->cart, QStringLiteral("09001"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();

    // F2 asks for the external editor, which is not set and, with nothing
    // on the search path, not found.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", m_files.path().toUtf8());
    browser().setHDReference(QStringLiteral("9004"));
    browser().cartTable()->setFocus();
    QTest::keyClick(browser().cartTable(), Qt::Key_F2);
    qputenv("PATH", path);
    EXPECT_TRUE(messages().contains(QStringLiteral("You have not specified an Audio Editor in the Audio Settings window!")))
        << messages().join('\n').toStdString();
    EXPECT_TRUE(desk::AudioEditor_FN::EditorSlot(2).HDRef.isEmpty());
}

TEST_F(CartBrowserPane, DatabaseInformationOfACartIsOpenedOrOfferedAndUpdatedFromTheCart)
{
    const auto audioWindows = [] {
        QList<TestAudioWindow *> found;
        for (desk::Form *form : desk::Forms::All())
            if (auto *window = dynamic_cast<TestAudioWindow *>(form))
                found << window;
        return found;
    };
    const QString offer = QStringLiteral("This Cart is not in the Audio Database yet, would you like a New Audio "
                                         "Information window to be opened for it?");
    // An empty cart has no audio item yet.
    browser().setHDReference(QStringLiteral("9003"));
    run.answerer().answer(int(services::vbNo));
    entry("mnuCartEditInfo")->trigger();
    EXPECT_EQ(messages(), QStringList{offer});
    EXPECT_TRUE(audioWindows().isEmpty());
    run.answerer().answer(int(services::vbYes));
    entry("mnuCartEditInfo")->trigger();
    ASSERT_EQ(audioWindows().size(), 1);
    EXPECT_EQ(audioWindows()[0]->audio->Reference(), 0) << "a new audio item";
    EXPECT_EQ(audioWindows()[0]->audio->HDReference(), QStringLiteral("09003"));

    // A stored cart's item opens without a question, and is read again from
    // the cart on request.
    auto &db = *desk::newsProgram().NewsDB;
    const int32_t reference = db.GetAudioReferenceByHDRef(QStringLiteral("09001"));
    ASSERT_NE(reference, 0);
    save("9001", "Flood warning: evacuation centre opens", std::nullopt);
    browser().setHDReference(QStringLiteral("9001"));
    run.answerer().clear();
    entry("mnuCartUpdateDBInfo")->trigger();
    EXPECT_EQ(messages(), QStringList{"The Database was successfully updated"});
    EXPECT_EQ(run.answerer().shown(QStringLiteral("msgbox")).last().style, int(services::vbInformation));
    EXPECT_EQ(db.GetAudio(reference)->Title(), QStringLiteral("Flood warning: evacuation centre opens"));
    run.answerer().clear();
    entry("mnuCartEditInfo")->trigger();
    EXPECT_TRUE(messages().isEmpty());
    ASSERT_EQ(audioWindows().size(), 2);
    EXPECT_EQ(audioWindows()[1]->audio->Reference(), reference);
}

TEST_F(CartBrowserPane, SpaceAndPlayCartPlayACartThatHoldsSomethingInAFreePlayer)
{
    browser().setHDReference(QStringLiteral("9003"));
    browser().cartTable()->setFocus();
    QTest::keyClick(browser().cartTable(), Qt::Key_Space);
    EXPECT_EQ(players->player(1).state, audiostore::kPlayerClosed) << "an empty cart plays nothing";
    browser().setHDReference(QStringLiteral("9001"));
    QTest::keyClick(browser().cartTable(), Qt::Key_Space);
    EXPECT_EQ(players->player(1).cart, QStringLiteral("09001"));
    EXPECT_EQ(players->player(1).state, audiostore::kPlayerPlaying);
    browser().setHDReference(QStringLiteral("100"));
    entry("mnuCartPlay")->trigger();
    EXPECT_EQ(players->player(2).cart, QStringLiteral("00100"));
    EXPECT_EQ(players->player(2).state, audiostore::kPlayerPlaying);
}

TEST_F(CartBrowserPane, CartsSentToThePadShowInTheDockedPadInTheirOrder)
{
    desk::windowCatalogue().Register(desk::WindowKinds::frmPad,
                                     [](QWidget *) -> desk::Form * { return new TestPadWindow; });
    // No list sends nothing and shows no pad.
    emit browser().ItemsToPad(nullptr);
    EXPECT_FALSE(desk::Forms::Find(QString::fromLatin1(desk::WindowKinds::frmPad)));

    auto items = std::make_shared<audiostore::HDItemList>();
    for (const char *cart : {"9002", "9001", "100"})
        items->Add(store().GetHDItem(QString::fromLatin1(cart)));
    emit browser().ItemsToPad(items);

    auto *window = dynamic_cast<TestPadWindow *>(desk::Forms::Find(QString::fromLatin1(desk::WindowKinds::frmPad)));
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(window->pad->ItemCount(), 3);
    EXPECT_EQ(window->pad->Entry(1), QStringLiteral("09002"));
    EXPECT_EQ(window->pad->Entry(2), QStringLiteral("09001"));
    EXPECT_EQ(window->pad->Entry(3), QStringLiteral("00100"));
    EXPECT_EQ(window->pad->Item(2)->Title(), QStringLiteral("Flood warning for the river valley"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();

    // A second batch goes after the first, in the same pad window.
    auto more = std::make_shared<audiostore::HDItemList>();
    more->Add(store().GetHDItem(QStringLiteral("9004")));
    emit browser().ItemsToPad(more);
    EXPECT_EQ(window->pad->ItemCount(), 4);
    EXPECT_EQ(window->pad->Entry(4), QStringLiteral("09004"));
}

TEST_F(CartBrowserPane, ProgressWindowsOfTheCopyAndThePeakScan)
{
    bool cancel = false;
    run.window->mclsCopyAudio_AddAudioProgress(40, cancel);
    EXPECT_FALSE(cancel) << "no copy window: nothing happens";
    ql::frmProgress copy;
    copy.setShowCancel(true);
    run.window->frmCopyProgress = &copy;
    run.window->mclsCopyAudio_AddAudioProgress(40, cancel);
    EXPECT_EQ(copy.progOverallProcess->value(), 40);
    EXPECT_FALSE(cancel);
    copy.cmdCancel_Click();
    run.window->mclsCopyAudio_AddAudioProgress(55, cancel);
    EXPECT_TRUE(cancel);
    run.window->frmCopyProgress = nullptr;

    run.window->mclsPeakFile_ScanAudioProgress(10);
    run.window->mclsPeakFile_ScanAudioStart(QStringLiteral("New Audio Recorded"));
    ASSERT_TRUE(run.window->frmPeakProgress);
    EXPECT_TRUE(run.window->frmPeakProgress->isVisible());
    EXPECT_EQ(run.window->frmPeakProgress->lblCurrentTask->text(), QStringLiteral("Scanning New Audio Recorded"));
    run.window->mclsPeakFile_ScanAudioProgress(70);
    EXPECT_EQ(run.window->frmPeakProgress->progOverallProcess->value(), 70);
    run.window->mclsPeakFile_ScanAudioEnd();
    EXPECT_FALSE(run.window->frmPeakProgress);
    run.window->mclsPeakFile_ScanAudioEnd();
}

} // namespace
