// The carts pane's import buttons, "Import Audio", the send window for a cart,
// the zip status window on an unzip, the story edit menu's audio marker and
// the refresh of every audio item of the news cart range, on a running main
// window.
#include "DispatchTestWindows.h"
#include "KelvaneRun.h"

#include "dispatch/ItemWindows.h"
#include "interfaces/IfrmStory.h"
#include "sendto/frmSendItem.h"
#include "widgets/windows/frmZipStatus.h"

#include "audiobrowser/uAudioBrowser.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/StoreFlags.h"
#include "directory/DirectoryUser.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cSendTo.h"
#include "newscore/newsdb/cNewsDB.h"
#include "services/Interaction.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>

using namespace kelvanetest;

namespace {

class StoryWindowRecordingActions : public TestWindowBase, public desk::IfrmStory {
public:
    StoryWindowRecordingActions()
        : TestWindowBase(desk::WindowKinds::frmStory)
    {
    }
    void setNewsStory(const std::shared_ptr<newscore::cNewsStory> &) override {}
    std::shared_ptr<newscore::cNewsStory> NewsStory() const override { return nullptr; }
    bool bLoading() const override { return false; }
    void setBodyText(const QString &) override {}
    void ProcessAction(int action) override { actions << action; }
    bool SaveDetails() override { return false; }
    QList<int> actions;
};

class AudioImport : public KelvaneRunTest {
protected:
    void TearDown() override
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (qobject_cast<desk::frmSendItem *>(widget))
                delete widget;
        KelvaneRunTest::TearDown();
    }
    desk::frmMain &window() { return *run.window; }
    audiostore::DuzoRazAudio &store() { return *desk::programObjects().DuzoRazAudio; }
    QStringList messages()
    {
        QStringList texts;
        for (const auto &box : run.answerer().shown(QStringLiteral("msgbox")))
            texts << box.prompt;
        return texts;
    }
    void fill(const QString &cart)
    {
        auto item = store().GetHDItem(cart);
        item->setTitle(QStringLiteral("Used"));
        item->setLength(5);
        ASSERT_EQ(store().SaveHDItem(cart, *item, audiostore::kSaveEverything), audiostore::srOK);
    }
};

} // namespace

TEST_F(AudioImport, CartPaneButtonsStopAfterTheMessageWhenNoPersonalCartIsFree)
{
    window().CurrentUser()->CartRights().setPersonalArea(9001, 9001);
    fill(QStringLiteral("9001"));
    window().ctlCartBrowser->setHDReference(QStringLiteral("100"));
    for (QPushButton *button : {window().cmdImportFile, window().cmdNewCart, window().cmdImportFiles}) {
        run.answerer().clear();
        button->click();
        EXPECT_EQ(messages(), QStringList{QStringLiteral("There are no free carts left inside your personal edit "
                                                         "area. You should manually select a cart from another "
                                                         "area on the DarirArer")})
            << button->objectName().toStdString();
        EXPECT_EQ(window().ctlCartBrowser->HDReference().toInt(), 100) << "nothing selected";
        EXPECT_EQ(run.answerer().shown(QStringLiteral("open")).size(), 0) << "no file chooser";
    }
    // "Import Audio" goes on to the wizard, which is not available yet.
    run.answerer().clear();
    window().mnu(QStringLiteral("mnuImportAudio"))->trigger();
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages()[1].contains(QStringLiteral("not available"))) << messages()[1].toStdString();
}

TEST_F(AudioImport, ImportFileSelectsTheNextFreeCartAndAsksForTheFile)
{
    fill(QStringLiteral("9001"));
    run.answerer().clear();
    window().cmdImportFile->click();
    EXPECT_EQ(window().ctlCartBrowser->HDReference().toInt(), 9002);
    EXPECT_EQ(run.answerer().shown(QStringLiteral("open")).size(), 1) << "the file chooser, answered with nothing";
    EXPECT_EQ(store().GetHDItem(QStringLiteral("9002"))->Title(), QString());
}

TEST_F(AudioImport, PromptToSendCartOpensTheSendWindowOnlyForAValidCartAndALocation)
{
    fill(QStringLiteral("9001"));
    auto location = std::make_shared<newscore::cSendTo>();
    location->setDescription(QStringLiteral("Web"));
    location->setItemType(newscore::nitAudio);
    location->setFilepath(QStringLiteral("/tmp"));
    EXPECT_FALSE(window().PromptToSendCart(QStringLiteral("0"), location));
    EXPECT_FALSE(window().PromptToSendCart(QStringLiteral("9001"), nullptr));
    EXPECT_TRUE(messages().isEmpty());
    int windows = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        windows += qobject_cast<desk::frmSendItem *>(widget) ? 1 : 0;
    EXPECT_EQ(windows, 0);

    ASSERT_TRUE(window().PromptToSendCart(QStringLiteral("9001"), location));
    desk::frmSendItem *sent = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *w = qobject_cast<desk::frmSendItem *>(widget))
            sent = w;
    ASSERT_TRUE(sent);
    EXPECT_TRUE(sent->isVisible());
    EXPECT_FALSE(sent->isModal());
    EXPECT_EQ(sent->SendTo(), location);
    ASSERT_TRUE(sent->Item());
    EXPECT_EQ(sent->Item()->Title(), QStringLiteral("Used"));
}

TEST_F(AudioImport, TheZipHandlersWriteIntoTheZipStatusWindow)
{
    ql::frmZipStatus *status = ql::zipStatus();
    bool cancel = false;
    window().duZip_UnZipMinorStatus(QStringLiteral("news.wav"), 35, cancel);
    EXPECT_EQ(status->MajorProgress(), 35) << "before any total: the item's own share";
    window().duZip_UnZipMajorStatus(QStringLiteral("Item 3 of 12"), 0, cancel);
    EXPECT_EQ(status->lblMajor->text(), QStringLiteral("Item 3 of 12"));
    window().dzip_ZipMinorStatus(QStringLiteral("news.wav"), 50, cancel);
    EXPECT_EQ(status->lblMinor->text(), QStringLiteral("news.wav"));
    EXPECT_EQ(status->MinorProgress(), 50);
    EXPECT_EQ(status->MajorProgress(), 20);
    EXPECT_FALSE(cancel);
    status->cmdCancel_Click();
    window().dzip_ZipMajorStatus(QStringLiteral("Writing"), 0, cancel);
    EXPECT_TRUE(cancel);
    status->Unload();
}

TEST_F(AudioImport, InsertAudioTagGoesToTheStoryWindowInFrontOnly)
{
    window().mnu(QStringLiteral("mnuStoryInsAudioTag"))->trigger();
    EXPECT_TRUE(messages().isEmpty());
    auto *story = new StoryWindowRecordingActions;
    window().MdiArea()->addSubWindow(story)->show();
    window().MdiArea()->setActiveSubWindow(window().MdiArea()->subWindowList().last());
    window().mnu(QStringLiteral("mnuStoryInsAudioTag"))->trigger();
    EXPECT_EQ(story->actions, QList<int>{7});
}

TEST_F(AudioImport, UpdateAllAudioAsksFirstAndReportsSuccess)
{
    window().mnu(QStringLiteral("mnuUpdateAllAudioFromCarts"))->trigger();
    ASSERT_EQ(run.answerer().shown(QStringLiteral("msgbox")).size(), 1);
    const auto question = run.answerer().shown(QStringLiteral("msgbox"))[0];
    EXPECT_EQ(question.prompt, QStringLiteral("Are you sure you want to update all the Audio for all Carts in the News "
                                              "Range?\n\nThis may take some time if it is a large range!"));
    EXPECT_EQ(question.style, services::vbYesNo | services::vbQuestion | services::vbDefaultButton2);

    run.answerer().clear();
    run.answerer().answer(int(services::vbYes));
    window().mnu(QStringLiteral("mnuUpdateAllAudioFromCarts"))->trigger();
    EXPECT_EQ(messages().last(), QStringLiteral("The Database was successfully updated"));
}
