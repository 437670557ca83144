// The audio editor window's settings: its temporary folder and the free
// space it wants, the options of the audio store that show and hide its
// controls, and the display properties kept for the user.
#include "VelourEditRun.h"

#include "forms/WindowCatalogue.h"
#include "interfaces/WindowKinds.h"
#include "run/ProgramObjects.h"

#include "audioeditor/AudioEditor2.h"
#include "audiostore/DarirarerSettings.h"
#include "audiostore/RunAudioSettings.h"
#include "directory/DirectoryUser.h"
#include "hoverbutton/uHoverButton.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace velouredittest;

namespace {

// Checks how the editor window takes up settings, both when it is built and when it is told to
// change later. The values live outside the window, in the audio settings, the store's options and
// the user's preferences, so a test sets them first and then builds a window with make() or calls
// LoadSettings on one it has. They outlast a window, which is why a second window can show that a
// choice was kept. What the user would see is read through shown(), and the last test opens a real
// cart to measure the page's layout at two widths.
class VelourEditSettingsTest : public VelourEditRun {
protected:
    // Goes through the window catalogue by kind name. The dynamic_cast turns a missing window or
    // one of another type into null, so callers assert the result.
    desk::frmVelourEdit *make()
    {
        return dynamic_cast<desk::frmVelourEdit *>(
            desk::windowCatalogue().Create(QString::fromLatin1(desk::WindowKinds::frmVelourEdit), nullptr));
    }
    // Buttons may be widgets or actions, so both are accepted. isHidden tells whether the control
    // itself was hidden; isVisible would also be false while the window around it is not on
    // screen. Anything that is not a widget is taken to be a QAction without a check, so a null or
    // another kind of object must not be passed.
    static bool shown(const QObject *control)
    {
        if (const auto *widget = qobject_cast<const QWidget *>(control))
            return !widget->isHidden();
        return static_cast<const QAction *>(control)->isVisible();
    }
};

} // namespace

TEST_F(VelourEditSettingsTest, TemporaryFolderComesFromTheAudioSettingsAndWarnsWhenShort)
{
    const QString named = run.root() + QStringLiteral("/edits");
    desk::programObjects().AudioSettings->setTempFolder(named);
    // 700 MB is under the 750 MB named in the warning. It is set before make(), because the check
    // is expected while the window is being built.
    freeBytes = 700.0 * 1024 * 1024;
    desk::frmVelourEdit *editor = make();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->ctlEditor->TempFolder(), named + QLatin1Char('/'));
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("Warning! '") + named +
                                     QStringLiteral("' is running out of space - you need at least 750 MB free to use "
                                                    "this product reliably.")});

    run.answerer().clear();
    freeBytes = 1e12;
    // With no folder named, the system's temporary folder is used. LoadSettings makes the open
    // window read the change, and 1e12 bytes are plenty, so no warning comes.
    desk::programObjects().AudioSettings->setTempFolder({});
    editor->LoadSettings();
    EXPECT_EQ(editor->ctlEditor->TempFolder(), QDir::tempPath() + QLatin1Char('/'));
    EXPECT_TRUE(prompts().isEmpty());

    // A pool folder overrides it for good; an empty one changes nothing.
    const QString slot = run.root() + QStringLiteral("/slot-A");
    editor->SetTempLocationOverride(slot);
    editor->SetTempLocationOverride({});
    EXPECT_EQ(editor->ctlEditor->TempFolder(), slot + QLatin1Char('/'));
    // The test never creates this folder itself, so its being there shows that the override did.
    EXPECT_TRUE(QFileInfo(slot).isDir());
}

TEST_F(VelourEditSettingsTest, StoreOptionsShowAndHideTheirControls)
{
    const auto wall = store()->DarirarerSettings();
    struct Case {
        bool singleListFile;
        QString isrc;
        bool timeStretch;
    };
    // The second case turns all three options round, so each control is checked both shown and
    // hidden.
    for (const Case &c : {Case{false, {}, false}, Case{true, QStringLiteral("https://isrc.example/?q=%1"), true}}) {
        wall->setSingleListFile(c.singleListFile);
        wall->setISRCSearchURL(c.isrc);
        wall->setUseTimeStretch(c.timeStretch);
        // Each pass builds a new window after the options are set, so what is tested is the state
        // a window starts with.
        desk::frmVelourEdit *editor = make();
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->ExtendedTimings(), !c.singleListFile);
        // Index 3 is the intro mid in each of the timing arrays; its set button, field, play
        // button and both nudges must come and go together.
        for (const QObject *introMid : std::initializer_list<const QObject *>{
                 editor->hovSetIntroMid, editor->mtxtTiming[3], editor->hovTimingPlay[3],
                 editor->hovTimingNudgeLeft[3], editor->hovTimingNudgeRight[3]})
            EXPECT_EQ(shown(introMid), !c.singleListFile) << introMid->objectName().toStdString();
        EXPECT_EQ(shown(editor->fraCommandCover), c.singleListFile);
        EXPECT_EQ(shown(editor->cmdISRCLookup), !c.isrc.isEmpty());
        EXPECT_EQ(editor->cmdISRCLookup->isEnabled(), !c.isrc.isEmpty());
        EXPECT_EQ(shown(editor->AudioButton(QStringLiteral("timestretch"))), c.timeStretch);
        // These two do not depend on the options and must be there in both passes.
        EXPECT_TRUE(shown(editor->cmdGoogleDesc[1]) && shown(editor->cmdImageSearch));
        EXPECT_EQ(editor->mtxtTiming[2]->inputMask(), QStringLiteral("99:99:99.99;_"));
    }
    // The option belongs to the store and not to a window, so it is put back.
    wall->setSingleListFile(false);
}

TEST_F(VelourEditSettingsTest, HiddenTimingsAreKeptForTheUsersNextWindow)
{
    desk::frmVelourEdit *editor = make();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->DisplayTimings());
    editor->setDisplayTimings(false);
    EXPECT_FALSE(shown(editor->picTimingButtons) || shown(editor->picPlaySections));
    EXPECT_FALSE(editor->MainButton(QStringLiteral("timing"))->isChecked());
    // The default passed is true, so false can only come from a value that was really stored.
    EXPECT_FALSE(desk::loggedOnUser()->Preferences().GetValue(QStringLiteral("EditorDisplayTimings"), true).toBool());

    desk::frmVelourEdit *next = make();
    ASSERT_TRUE(next);
    EXPECT_FALSE(next->DisplayTimings());
    EXPECT_FALSE(shown(next->picTimingButtons));
    // Only the timings were hidden, so the descriptions must still be on in the new window.
    EXPECT_TRUE(next->DisplayDescriptions());
}

TEST_F(VelourEditSettingsTest, StandaloneModeSwapsCartButtonsForFileButtons)
{
    desk::frmVelourEdit *editor = make();
    ASSERT_TRUE(editor);
    // The separators are listed with their buttons, so that none is left standing alone when its
    // group is hidden.
    const QStringList cartKeys = {"cartnumbersep", "import", "exporttransport", "delete", "deletesep"};
    const QStringList fileKeys = {"new", "opensep", "open", "saveas"};
    // Standalone is switched on and then off on the same window, so the second pass proves that
    // the swap can be undone.
    for (const bool standalone : {true, false}) {
        editor->setStandaloneMode(standalone);
        for (const QString &key : cartKeys)
            EXPECT_EQ(shown(editor->MainButton(key)), !standalone) << key.toStdString();
        for (const QString &key : fileKeys)
            EXPECT_EQ(shown(editor->MainButton(key)), standalone) << key.toStdString();
        EXPECT_EQ(shown(editor->picNavigation), !standalone);
        EXPECT_EQ(shown(editor->AudioButton(QStringLiteral("exportsectiontopad"))), !standalone);
        EXPECT_EQ(shown(editor->AudioButton(QStringLiteral("pastecart#menu"))), !standalone);
    }
}

TEST_F(VelourEditSettingsTest, TheOtherPageFollowsTheWindowWidth)
{
    // Without an ISRC look-up address the button stands beyond the copyright
    // panel's right edge and the ISRC field takes its place.
    store()->DarirarerSettings()->setISRCSearchURL({});
    makeCart(QStringLiteral("9101"), QStringLiteral("Harbour fire"));
    desk::frmVelourEdit *editor = open(QStringLiteral("9101"));
    ASSERT_TRUE(editor);
    QMdiSubWindow *sub = desk::ItemWindows::SubWindow(*editor);
    ASSERT_TRUE(sub);
    editor->tbsDetails->setCurrentIndex(1);
    // Gives the first pixel beyond the widget, in its parent's coordinates: x 10 and width 100
    // give 110, where QRect::right would give 109. It can therefore be compared with the parent's
    // width or with a neighbour's x.
    const auto right = [](const QWidget *widget) { return widget->x() + widget->width(); };
    int notesWidth = 0;
    for (const int width : {900, 1200}) {
        sub->resize(width, 640);
        // Lets the resize events be handled first; read at once, the positions could still be
        // those of the old width.
        QTest::qWait(20);
        SCOPED_TRACE(width);
        EXPECT_EQ(right(editor->tbsNotes), editor->picOther->width() - 4);
        EXPECT_NEAR(right(editor->pnlPictures), editor->tbsNotes->widget(0)->width() - 4, 1);
        EXPECT_NEAR(right(editor->fraNotes), editor->pnlPictures->x() - 4, 1);
        EXPECT_NEAR(right(editor->txtCustomField[3]), right(editor->txtWebNotes), 1);
        EXPECT_NEAR(right(editor->txtDAB), right(editor->txtNotes), 1);
        EXPECT_NEAR(right(editor->fraCopyright), editor->tbsOther->widget(0)->width() - 8, 1);
        EXPECT_NEAR(right(editor->picCopyrightTiming), editor->fraCopyright->width(), 1);
        // Four pixels past the panel's width puts the button outside its right edge, and the ISRC
        // field below is then expected to reach that edge.
        EXPECT_EQ(editor->cmdISRCLookup->x(), editor->picCopyrightMain->width() + 4);
        EXPECT_NEAR(right(editor->txtISRC), editor->picCopyrightMain->width(), 1);
        EXPECT_NEAR(right(editor->txtProductTitle), editor->cmdCopyProductTitle->x() - 4, 1);
        // notesWidth starts at 0, so the first pass only asks for some width; the second asks that
        // the notes at 1200 be wider than they were at 900.
        EXPECT_GT(editor->txtNotes->width(), notesWidth);
        notesWidth = editor->txtNotes->width();
    }
}
