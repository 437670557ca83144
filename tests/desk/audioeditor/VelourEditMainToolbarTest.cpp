// The main toolbar's commands: keys in any letter case, the file commands
// only in standalone mode, the original-audio information box, deleting the
// cart, and the same command from a button and from its menu entry.
#include "VelourEditCartRun.h"

#include "audiostore/DarirarerSettings.h"
#include "services/Interaction.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolBar>

using namespace velouredittest;

namespace {

class VelourEditMainToolbarTest : public VelourEditCartRun {
protected:
    // Lists the kind of each dialog shown since the answerer was last cleared. An empty list
    // therefore means that a command asked and reported nothing.
    QStringList shownKinds()
    {
        QStringList kinds;
        for (const auto &shown : run.answerer().shown())
            kinds << shown.kind;
        return kinds;
    }
};

} // namespace

TEST_F(VelourEditMainToolbarTest, KeysRunTheirCommandInAnyCaseAndFileCommandsOnlyStandalone)
{
    desk::frmVelourEdit *editor = openCart(QStringLiteral("9401"));
    ASSERT_TRUE(editor);
    struct Case {
        const char *key;
        // These are the states after the key, and they carry over from row to row. "DESCRIPTIONS"
        // turns the display off and "descriptions" turns it on again, so moving a row changes what
        // the next ones must expect.
        bool descriptions, timings; // the display settings after the key
        QString cart;               // the cart the window shows after it
    };
    const QString cart = QStringLiteral("9401");
    // clang-format off
    const Case cases[] = {
        {"DESCRIPTIONS", false, true, cart},
        {"descriptions", true, true, cart},
        {"Timing", true, false, cart},
        {"timing", true, true, cart},
        {"cartnumbersep", true, true, cart},
        {"revertsnapshotsep", true, true, cart},
        {"nothing", true, true, cart},
        // In a cart's window the file commands are not offered.
        {"NEW", true, true, cart},
        {"open", true, true, cart},
        {"SaveAs", true, true, cart},
    };
    // clang-format on
    editor->setDisplayDescriptions(true);
    editor->setDisplayTimings(true);
    for (const Case &c : cases) {
        // Clearing for every row ties the dialog check at the end of the loop to this one key.
        run.answerer().clear();
        editor->ProcessButton(QString::fromLatin1(c.key));
        EXPECT_EQ(editor->DisplayDescriptions(), c.descriptions) << c.key;
        EXPECT_EQ(editor->DisplayTimings(), c.timings) << c.key;
        // The toolbar button has to follow the setting, including for keys that do not touch it.
        EXPECT_EQ(editor->MainButton(QStringLiteral("descriptions"))->isChecked(), c.descriptions) << c.key;
        EXPECT_EQ(editor->EditHDRef, c.cart) << c.key;
        EXPECT_TRUE(editor->isVisible()) << c.key;
        EXPECT_EQ(shownKinds(), QStringList()) << c.key;
    }
}

TEST_F(VelourEditMainToolbarTest, InformationBoxShowsTheFormatAndSourceTexts)
{
    desk::frmVelourEdit *editor = openCart(QStringLiteral("9402"));
    ASSERT_TRUE(editor);
    struct Case {
        const char *format, *source, *shown;
    };
    const Case cases[] = {
        {"Audio Format: PCM", "Original Source: a.wav",
         "Original Audio Information:\n\nAudio Format: PCM\n\nOriginal Source: a.wav\n\n"},
        {"", "Original Source: a.wav", "Original Audio Information:\n\nOriginal Source: a.wav\n\n"},
        {"", "", "Original Audio Information:\n\nNo Information available"},
    };
    for (const Case &c : cases) {
        // The box takes its text from these two labels, so setting them directly covers each
        // combination without importing audio. An empty format drops its paragraph, and two empty
        // labels bring up the fallback text.
        editor->lblAudioFormat->setText(QString::fromLatin1(c.format));
        editor->lblOriginalFileName->setText(QString::fromLatin1(c.source));
        run.answerer().clear();
        editor->ProcessButton(QStringLiteral("INFO"));
        const auto boxes = run.answerer().shown(QStringLiteral("msgbox"));
        // The count is asserted first because the checks after it read the first box, which must
        // exist.
        ASSERT_EQ(boxes.size(), 1) << c.shown;
        EXPECT_EQ(boxes[0].prompt, QString::fromLatin1(c.shown));
        EXPECT_EQ(boxes[0].title, services::applicationTitle());
        // The mask keeps only the icon bits of the message box style, so the choice of buttons
        // does not affect the comparison.
        EXPECT_EQ(boxes[0].style & 0x70, services::vbInformation);
    }
}

TEST_F(VelourEditMainToolbarTest, DeleteAnsweredNoKeepsTheCartAndYesDeletesItAndHidesTheWindow)
{
    desk::frmVelourEdit *editor = openCart(QStringLiteral("9403"));
    ASSERT_TRUE(editor);
    // The answer is queued before the command runs, since the question comes up inside
    // ProcessButton.
    run.answerer().answer(int(services::vbNo));
    editor->ProcessButton(QStringLiteral("delete"));
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("Are you sure you want to delete cart (number 9403)?")});
    // A "no" must leave the audio file, the store's entry and the window alone, and the trace line
    // shows that the command left at the question.
    EXPECT_TRUE(QFileInfo::exists(wav));
    EXPECT_TRUE(store()->GetHDItem(QStringLiteral("9403")));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(traceCount(QStringLiteral("Exit frmVelourEdit:ProcessButton - User didn't want to delete")), 1);

    // Drops the first question from the record before the second answer is queued.
    run.answerer().clear();
    run.answerer().answer(int(services::vbYes));
    editor->ProcessButton(QStringLiteral("Delete"));
    EXPECT_FALSE(QFileInfo::exists(wav));
    const auto left = store()->GetHDItem(QStringLiteral("9403"));
    // Either outcome counts as deleted: no item at all, or an item without length. The null test
    // comes first so that the length is read only from an item that exists.
    EXPECT_TRUE(!left || left->Length() <= 0);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(editor->EditHDRef.isEmpty());
}

TEST_F(VelourEditMainToolbarTest, ButtonAndMenuEntryTakeTheSameSnapshot)
{
    desk::frmVelourEdit *editor = openCart(QStringLiteral("9404"));
    ASSERT_TRUE(editor);
    QAction *button = editor->MainButton(QStringLiteral("createsnapshot"));
    // The menu entry is a separate action, found under the same key with "#menu" added.
    QAction *entry = editor->MainButton(QStringLiteral("createsnapshot#menu"));
    ASSERT_TRUE(button && entry);
    const QString folder = QFileInfo(wav).absolutePath() + QStringLiteral("/SnapShots/");
    // Each trigger asks for a name, so its answer is queued just before it. Two different names
    // keep the snapshots apart: with a cart file "x.wav" they are "x.from button.wav" and "x.from
    // menu.wav".
    answerInput(QStringLiteral("from button"));
    button->trigger();
    answerInput(QStringLiteral("from menu"));
    entry->trigger();
    const QString title = QFileInfo(wav).completeBaseName();
    for (const char *name : {".from button.wav", ".from menu.wav"}) {
        const QString made = folder + title + QString::fromLatin1(name);
        // Checking for content as well as presence catches a snapshot that was created but left
        // empty. The message adds the prompts shown, which may tell why.
        EXPECT_GT(audiotest::readBytes(made).size(), 0) << name << ": " << prompts().join('|').toStdString();
    }
}

TEST_F(VelourEditMainToolbarTest, ButtonAndMenuEntryReachTheSameExport)
{
    desk::frmVelourEdit *editor = openCart(QStringLiteral("9405"));
    ASSERT_TRUE(editor);
    editor->MainButton(QStringLiteral("exporttransport"))->trigger();
    editor->MainButton(QStringLiteral("exporttransport#menu"))->trigger();
    editor->MainButton(QStringLiteral("exportaudio#menu"))->trigger();
    // Both triggers must be traced under the plain key, so the "#menu" suffix has to be gone by
    // the time ProcessButton logs it. A command that kept the suffix or was not wired up would
    // change the count.
    EXPECT_EQ(traceCount(QStringLiteral("Start frmVelourEdit:ProcessButton exporttransport")), 2);
    EXPECT_EQ(traceCount(QStringLiteral("Start frmVelourEdit:ProcessButton exportaudio")), 1);
}
