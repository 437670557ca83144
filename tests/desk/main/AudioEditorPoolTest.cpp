// The pool of built-in audio editors in a running main window, with the
// test editor windows of TestVelourEdit.h on the run's real audio store: the
// three slots and their private work folders, the refusals, a cart found
// again in any form of its number, the slots closing up when an editor
// closes, and the notices to the main window.
#include "KelvaneRun.h"
#include "TestVelourEdit.h"

#include "dispatch/Desk4_FN.h"
#include "dispatch/ItemWindows.h"
#include "editors/AudioEditor_FN.h"
#include "forms/Forms.h"
#include "startup/StartupSeams.h"

#include "audiostore/RunAudioSettings.h"
#include "directory/DirectoryUser.h"
#include "services/Interaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace kelvanetest;
using desk::AudioEditor_FN::EditHDItem;
using desk::AudioEditor_FN::EditorSlot;

namespace {

class AudioEditorPool : public KelvaneRunTest {
protected:
    void SetUp() override
    {
        KelvaneRunTest::SetUp();
        if (HasFatalFailure())
            return;
        desk::windowCatalogue().Register(desk::WindowKinds::frmVelourEdit,
                                         [](QWidget *) -> desk::Form * { return new TestVelourEdit; });
        desk::AudioEditor_FN::setNoticeObserver([this](const QString &notice, desk::Form *editor, const QString &) {
            notices << notice + QLatin1Char(' ') + (editor ? editor->Tag : QString());
        });
        ASSERT_TRUE(desk::AudioEditor_FN::InitAudioEditors());
    }
    void TearDown() override
    {
        desk::AudioEditor_FN::setNoticeObserver({});
        // The editor windows go while the main window still stands.
        for (desk::Form *form : desk::Forms::All())
            if (form != run.window.get())
                form->Unload(desk::vbFormCode);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        KelvaneRunTest::TearDown();
    }

    TestVelourEdit *edit(const QString &cart) { return dynamic_cast<TestVelourEdit *>(EditHDItem(nullptr, cart, 0)); }
    TestVelourEdit *editorOf(int slot) { return dynamic_cast<TestVelourEdit *>(EditorSlot(slot).Editor); }
    QStringList prompts()
    {
        QStringList texts;
        for (const auto &box : run.answerer().shown(QStringLiteral("msgbox")))
            texts << box.prompt;
        return texts;
    }
    QString recentAudio()
    {
        return desk::programObjects().Directory->CurrentUser()->Preferences().GetValue("MRUAudio", "").toString();
    }
    QString programName() const { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

    QStringList notices;
};

} // namespace

TEST_F(AudioEditorPool, TheFirstEditorWaitsHiddenAndTheSlotsWorkInFoldersOfTheirOwn)
{
    ASSERT_TRUE(editorOf(1));
    EXPECT_FALSE(desk::ItemWindows::IsVisible(*EditorSlot(1).Editor));
    EXPECT_FALSE(EditorSlot(1).InUse);
    EXPECT_FALSE(EditorSlot(2).Editor);

    // With no folder in the audio settings the folders lie in a folder of
    // the user's own in the temporary folder, not in the shared folder itself.
    const QFileInfo base(QFileInfo(EditorSlot(1).TempFolder).absolutePath());
    EXPECT_EQ(base.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_EQ(base.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    for (int slot = 1; slot <= 3; ++slot)
        EXPECT_EQ(EditorSlot(slot).TempFolder, base.absoluteFilePath() + QLatin1Char('/') + programName() +
                                                   QStringLiteral("-VLE") + QChar(64 + slot));

    // Folders named by the audio settings are used as they are.
    desk::programObjects().AudioSettings->setTempFolder(run.root() + QStringLiteral("/edits/"));
    desk::AudioEditor_FN::InitAudioEditors();
    EXPECT_EQ(EditorSlot(2).TempFolder,
              run.root() + QStringLiteral("/edits/") + programName() + QStringLiteral("-VLEB"));
    desk::programObjects().AudioSettings->setTempFolder({});
}

TEST_F(AudioEditorPool, ThreeCartsOpenThreeEditorsAndAFourthIsRefusedAfterGoingFirstInTheRecentAudio)
{
    TestVelourEdit *first = edit("9001");
    TestVelourEdit *second = edit("9002");
    TestVelourEdit *third = edit("9003");
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first, editorOf(1)); // the preloaded window
    EXPECT_EQ((QStringList{first->tempLocation, second->tempLocation, third->tempLocation}),
              (QStringList{EditorSlot(1).TempFolder, EditorSlot(2).TempFolder, EditorSlot(3).TempFolder}));
    EXPECT_TRUE(QFileInfo(first->tempLocation).isDir());
    EXPECT_EQ(third->cart, "9003");
    EXPECT_EQ(third->scaleMode, 2);
    EXPECT_TRUE(third->timings);
    EXPECT_TRUE(desk::ItemWindows::IsVisible(*third));
    EXPECT_EQ(notices.size(), 3);
    EXPECT_TRUE(prompts().isEmpty());

    EXPECT_FALSE(edit("9004"));
    EXPECT_EQ(prompts(), QStringList{"You must close some Editors before you can edit another item"});
    EXPECT_TRUE(recentAudio().startsWith("9004")) << recentAudio().toStdString();
    EXPECT_TRUE(run.trace().contains("Exit AudioEditor_FN:EditHDItem - Too many editors open"));
}

TEST_F(AudioEditorPool, AnotherFormOfTheNumberBringsTheSameWindowForwardWithoutReloading)
{
    TestVelourEdit *first = edit("9005");
    ASSERT_TRUE(first);
    ASSERT_TRUE(edit("9006"));
    desk::ItemWindows::SubWindow(*first)->showMinimized();

    EXPECT_EQ(edit("09005"), first);
    EXPECT_EQ(first->opens, 1);
    EXPECT_EQ(first->cart, "9005");
    EXPECT_FALSE(desk::ItemWindows::SubWindow(*first)->isMinimized());
    EXPECT_EQ(run.window->MdiArea()->activeSubWindow(), desk::ItemWindows::SubWindow(*first));
    EXPECT_FALSE(EditorSlot(3).InUse);
    EXPECT_TRUE(recentAudio().startsWith("09005")) << recentAudio().toStdString();
}

TEST_F(AudioEditorPool, ClosingSlotOneClosesUpTheSlotsAndTheFreedWindowKeepsItsFolder)
{
    TestVelourEdit *first = edit("9001");
    TestVelourEdit *second = edit("9002");
    TestVelourEdit *third = edit("9003");
    ASSERT_TRUE(first && second && third);
    const QString folderA = first->tempLocation;
    notices.clear();

    first->HideMe();
    EXPECT_EQ(EditorSlot(1).Editor, second);
    EXPECT_EQ(EditorSlot(1).HDRef, "9002");
    EXPECT_EQ(EditorSlot(2).Editor, third);
    EXPECT_EQ(EditorSlot(3).Editor, first);
    EXPECT_FALSE(EditorSlot(3).InUse);
    EXPECT_EQ(EditorSlot(3).TempFolder, folderA);
    EXPECT_TRUE(first->Loaded());
    EXPECT_EQ(notices, QStringList{"Closed "});

    EXPECT_EQ(edit("9004"), first);
    EXPECT_EQ(first->tempLocation, folderA);
    EXPECT_EQ(first->cart, "9004");

    // A window the pool does not hold changes nothing.
    TestVelourEdit stranger;
    notices.clear();
    desk::AudioEditor_FN::VelourEditorClosed(&stranger);
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_TRUE(run.trace().contains("Exit AudioEditor_FN:VelourEditorClosed - AudioEditor not found"));
}

struct FormLimitCase {
    const char *name;
    int loadedForms;
    const char *refusal;
};

class AudioEditorFormLimit : public AudioEditorPool, public ::testing::WithParamInterface<FormLimitCase> {};

TEST_P(AudioEditorFormLimit, FortyLoadedFormsGoOnAndFortyOneRefuse)
{
    const FormLimitCase &c = GetParam();
    while (desk::Forms::Count() < c.loadedForms)
        run.window->MdiArea()->addSubWindow(new TestWindowBase("frmOther"))->hide();
    TestVelourEdit *editor = edit("9007");
    if (QString::fromLatin1(c.refusal).isEmpty()) {
        EXPECT_TRUE(editor);
        EXPECT_TRUE(prompts().isEmpty());
    } else {
        EXPECT_FALSE(editor);
        EXPECT_EQ(prompts(), QStringList{QString::fromLatin1(c.refusal)});
        EXPECT_FALSE(EditorSlot(1).InUse);
    }
    EXPECT_TRUE(recentAudio().startsWith("9007"));
}

INSTANTIATE_TEST_SUITE_P(Table, AudioEditorFormLimit,
                         ::testing::Values(FormLimitCase{"Forty", 40, ""},
                                           FormLimitCase{"FortyOne", 41, "You must close some windows first"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(AudioEditorPool, ALowSpaceWarningDoesNotStopTheEdit)
{
    QList<std::pair<double, bool>> asked;
    const auto earlier = desk::startupSeams().checkAppDiskSpace;
    desk::startupSeams().checkAppDiskSpace = [&](double bytes, bool silent) {
        asked << std::make_pair(bytes, silent);
        services::msgBox(QStringLiteral("low space"), services::vbExclamation);
        return false;
    };
    TestVelourEdit *editor = edit("9008");
    desk::startupSeams().checkAppDiskSpace = earlier;
    EXPECT_TRUE(editor);
    EXPECT_EQ(asked, (QList<std::pair<double, bool>>{{786432000.0, false}}));
    EXPECT_EQ(prompts(), QStringList{"low space"});
}

TEST_F(AudioEditorPool, RefusalsBeforeAnyWindow)
{
    EXPECT_FALSE(edit(""));
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_TRUE(run.trace().contains("Exit AudioEditor_FN:EditHDItem - No HDReference"));

    // Outside the user's personal edit area.
    EXPECT_FALSE(edit("12"));
    EXPECT_EQ(prompts(), QStringList{"You are not allowed to edit cart 12"});
    EXPECT_FALSE(recentAudio().startsWith("12"));
    run.answerer().clear();

    // A build without the editor window says so, and not that editors are in use.
    EditorSlot(1).Editor->Unload(desk::vbFormCode);
    desk::windowCatalogue().Clear();
    EXPECT_FALSE(edit("9009"));
    EXPECT_EQ(prompts(), QStringList{"The audio editor is not available in this version yet."});
}

TEST_F(AudioEditorPool, ClosingWhileTheMainWindowUnloadsFreesTheSlotAndSendsNoNotice)
{
    TestVelourEdit *editor = edit("9010");
    ASSERT_TRUE(editor);
    notices.clear();
    run.window->bUnloading = true;
    desk::AudioEditor_FN::VelourEditorUpdateCaption(QStringLiteral("Audio Editor - 9010 *"), editor);
    desk::AudioEditor_FN::VelourEditorActivated(editor);
    editor->HideMe();
    run.window->bUnloading = false;
    EXPECT_FALSE(EditorSlot(1).InUse);
    EXPECT_EQ(EditorSlot(1).HDRef, "");
    EXPECT_TRUE(notices.isEmpty());

    desk::AudioEditor_FN::VelourEditorActivated(editor);
    EXPECT_EQ(notices, QStringList{"Activated "});
}
