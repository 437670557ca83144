// The track page's states: which controls a scan with and without a disc
// and with and without title lookups leaves usable, the content type
// deciding the category, the status panel while the disc is read and looked
// up, and the forced boxes selecting their text and applying it on leaving.
#include "CdRun.h"
#include "CddbTestServer.h"

#include "audiostore/DarirarerSettings.h"
#include "cd/CdGrabber.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using importwizardtest::CdRun;

// The page's controls by name, with their enabled state as "name=0/1".
QStringList enabledStates(desk::frmImportAudio &wizard)
{
    QStringList states;
    // The order here and in expected() must stay the same, since the two lists are compared item
    // by item. A control added here needs its name there and one more digit in the string of each
    // case.
    for (QWidget *control : std::initializer_list<QWidget *>{
             wizard.cmdCDQueryCDDB, wizard.comboCDTitleOrder, wizard.comboCdTitleSeparator[0],
             wizard.comboCdTitleSeparator[1], wizard.lblCDTitleHandlingDesc, wizard.lblCDTitleSeparatorDesc,
             wizard.lblSeperatorDescOr, wizard.cmdCDSearchForMatches, wizard.cmdCDSelectAll, wizard.cmdCDDeselectAll,
             wizard.chkCDTitle, wizard.comboCDTitle, wizard.chkCDArtist, wizard.comboCDArtist, wizard.lblCDContentDesc,
             wizard.comboCDContentType, wizard.lblCDGenreDesc, wizard.comboCDCategory, wizard.lvwCDTracks})
        states << control->objectName() + "=" + (control->isEnabled() ? "1" : "0");
    return states;
}

// Pairs digit i with names[i], so the string needs 19 digits, one for each name; a shorter one
// would make at() read past its end.
QStringList expected(const QString &enabled)
{
    // These are object names, which can differ from the member names: cmdCDSearchForMatches is
    // called cmdSearchForMatches, and the separators count from 1 where the array counts from 0.
    const QStringList names{"cmdCDQueryCDDB",
                            "comboCDTitleOrder",
                            "comboCdTitleSeparator1",
                            "comboCdTitleSeparator2",
                            "lblCDTitleHandlingDesc",
                            "lblCDTitleSeparatorDesc",
                            "lblSeperatorDescOr",
                            "cmdSearchForMatches",
                            "cmdCDSelectAll",
                            "cmdCDDeselectAll",
                            "chkCDTitle",
                            "comboCDTitle",
                            "chkCDArtist",
                            "comboCDArtist",
                            "lblCDContentDesc",
                            "comboCDContentType",
                            "lblCDGenreDesc",
                            "comboCDCategory",
                            "lvwCDTracks"};
    QStringList states;
    for (int i = 0; i < names.size(); ++i)
        states << names[i] + "=" + enabled.at(i);
    return states;
}

TEST(CdScan, TheDiscAndTheLookupSettingDecideWhatCanBeUsed)
{
    struct Case {
        bool lookups;
        bool forcedTitle;
        bool disc;
        const char *enabled; // in the order of `expected`
    };
    // Digit 12 is comboCDTitle: 0 in the first case and 1 in the second, where its tick box is
    // set. Digit 14, the artist's box, stays 0 because chkCDArtist is not ticked. In the third
    // case the first eight digits are 0, so the search for matches goes off together with the
    // lookup controls.
    const Case cases[] = {
        {true, false, true, "1111111111101011111"},
        {true, true, true, "1111111111111011111"},
        // Without lookups the title order and separators have nothing to cut.
        {false, false, true, "0000000011101011111"},
        {true, true, false, "0000000000000000000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.lookups << c.forcedTitle << c.disc);
        CdRun run;
        ASSERT_TRUE(run.ok);
        // Stored before display(), so the page is set up with it.
        ASSERT_TRUE(run.settings().setCDDBEnabled(c.lookups));
        run.display(1, {}, {}, [&](desk::frmImportAudio &wizard) {
            // Ticked when the page is already up, so with a disc the text box has to follow the
            // tick without another scan.
            wizard.chkCDTitle->setChecked(c.forcedTitle);
            if (!c.disc) {
                // A drive without a disc reads no tracks.
                wizard.cdGrabber->CloseDrive();
                // The list was filled when the page opened, so this scan has to empty it and turn
                // everything off, even the title box whose tick is still set.
                wizard.ScanCDTracks();
                EXPECT_EQ(wizard.tracks.RowCount(), 0);
            }
            EXPECT_EQ(enabledStates(wizard), expected(c.enabled));
            EXPECT_FALSE(wizard.pnlCDQueryStatus->isVisible());
        });
    }
}

TEST(CdScan, OnlyMusicContentTakesACategory)
{
    CdRun run;
    ASSERT_TRUE(run.ok);
    run.display(1, {}, {}, [&](desk::frmImportAudio &wizard) {
        // Other content comes first, so the second pass shows that music turns the category back
        // on and not merely that it was on from the start.
        for (const bool music : {false, true}) {
            const int index = wizard.comboCDContentType->findText("Music");
            ASSERT_GE(index, 0);
            // Picks an entry that is not Music: the first one, or the second if Music itself is
            // the first.
            wizard.comboCDContentType->setCurrentIndex(music ? index : (index == 0 ? 1 : 0));
            wizard.comboCDContentType_Click();
            EXPECT_EQ(wizard.lblCDGenreDesc->isEnabled(), music);
            EXPECT_EQ(wizard.comboCDCategory->isEnabled(), music);
            EXPECT_EQ(wizard.tracks.SubItem(wizard.tracks.Row("CD1"), "CONTENTTYPE"),
                      wizard.comboCDContentType->currentText());
        }
    });
}

// The panel is hidden again when the work ends, so its texts cannot be read afterwards; they are
// collected from the label's paint events while the scan and the lookup run.
TEST(CdScan, TheStatusPanelShowsTheScanAndTheLookup)
{
    cdtest::CddbServer server(
        {{"cddb+query", "200 rock 0d000703 The Band / Long Album\r\n"},
         {"cddb+read+rock+0d000703", "210 rock 0d000703 CD database entry follows\r\nDTITLE=The Band / Long Album\r\n"
                                     "TTITLE0=Alpha\r\nTTITLE1=Zulu\r\nTTITLE2=\r\n.\r\n"}},
        2);
    CdRun run;
    ASSERT_TRUE(run.ok);
    ASSERT_TRUE(run.settings().setCDDBEnabled(true) && run.settings().setCDDBEmail("ann@example.org") &&
                run.settings().setCDDBServer(server.address()));
    run.display(1, {}, {}, [&](desk::frmImportAudio &wizard) {
        // Every text the panel paints, with the picture beside it.
        QStringList shown;
        // Borrows both pointers: the list is declared before the recorder and the wizard belongs
        // to the caller, so both outlive it.
        struct Recorder : QObject {
            desk::frmImportAudio *wizard;
            QStringList *shown;
            bool eventFilter(QObject *, QEvent *event) override
            {
                // Paints are recorded and not text changes, so a text that is replaced before it
                // reaches the screen would be missing from the list.
                if (event->type() == QEvent::Paint) {
                    const QString state = (wizard->imgCD->isVisible() ? "CD " : "") +
                                          QString(wizard->imgFreeDB->isVisible() ? "lookup " : "") +
                                          wizard->lblCDQueryStatus->text();
                    // The label may be painted several times in one state, so a state is added
                    // just when it differs from the last one.
                    if (shown->isEmpty() || shown->last() != state)
                        *shown << state;
                }
                // False passes the event on, so the label still paints itself.
                return false;
            }
        } recorder;
        recorder.wizard = &wizard;
        recorder.shown = &shown;
        // Painted only on a window that is shown.
        wizard.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
        wizard.lblCDQueryStatus->installEventFilter(&recorder);
        // The disc was already scanned when the page opened; it is scanned again to catch the
        // scan's text with the filter in place.
        wizard.ScanCDTracks();
        wizard.cmdCDQueryCDDB->click();
        wizard.lblCDQueryStatus->removeEventFilter(&recorder);
        // The CD picture goes with the scan and the other picture with the three steps of the
        // lookup. Both visible at once would be recorded as "CD lookup ..." and fail here.
        EXPECT_EQ(shown, QStringList(
                             {"CD Scanning CD...", "lookup Connecting...", "lookup Reading...", "lookup Updating..."}));
        EXPECT_FALSE(wizard.pnlCDQueryStatus->isVisible());
        EXPECT_EQ(wizard.tracks.SubItem(wizard.tracks.Row("CD2"), "TITLE"), "Zulu");
    });
}

TEST(CdScan, AForcedBoxSelectsItsTextAndAppliesItOnLeaving)
{
    CdRun run;
    ASSERT_TRUE(run.ok);
    run.display(1, {}, {}, [&](desk::frmImportAudio &wizard) {
        for (auto [tick, box, key] : {std::tuple{wizard.chkCDTitle, wizard.comboCDTitle, "TITLE"},
                                      std::tuple{wizard.chkCDArtist, wizard.comboCDArtist, "ARTIST"}}) {
            SCOPED_TRACE(key);
            box->setEditText("Old text");
            // The tick itself writes the box's text to the rows, which is why CD2 already holds
            // "Old text" when the new text is typed.
            tick->setChecked(true);
            // Sent straight to the box, so the result does not depend on the window being shown or
            // active.
            QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
            QCoreApplication::sendEvent(box, &in);
            // With the whole text selected, typing replaces it.
            EXPECT_EQ(box->lineEdit()->selectedText(), "Old text");
            box->setEditText("New text");
            // Typing alone changes no row...
            EXPECT_EQ(wizard.tracks.SubItem(wizard.tracks.Row("CD2"), key), "Old text");
            QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
            // Without this step an edited text would stay in the box and the rows would keep the
            // old one.
            QCoreApplication::sendEvent(box, &out);
            // ...leaving the box does.
            EXPECT_EQ(wizard.tracks.SubItem(wizard.tracks.Row("CD2"), key), "New text");
        }
    });
}

} // namespace
