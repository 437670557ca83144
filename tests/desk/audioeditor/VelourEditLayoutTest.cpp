// The audio editor window's resize rules and audio-view tooltip as numbers.
#include "audioeditor/VelourEditLayout.h"

#include <gtest/gtest.h>

using namespace desk::velourlayout;

TEST(VelourEditLayoutTest, TimingColumnsHoldTheirNudgeButtonsBetweenLimits)
{
    struct Case {
        double column;
        double nudge;
        double play;
    };
    // In each row the play button gets what two nudge buttons leave: 3000 - 2 * 300 = 2400. The
    // nudge width is a tenth of the column only in the first row; a tenth of 1500 would be 150 but
    // 200 is expected, and a tenth of 6000 would be 600 but 420 is expected.
    for (const Case c : {Case{3000, 300, 2400}, Case{1500, 200, 1100}, Case{6000, 420, 5160}}) {
        // Five columns (no intro middle) over the width left of the help button.
        const double helpLeft = (c.column + 30) * 5;
        // The total adds 375 for the help button to five columns with a gap of 30 each. For a
        // column of 3000 that is 5 * 3030 + 375 = 15525.
        const TimingOut out = LayOutTimingButtons(helpLeft + 375, 1215, 375, false);
        EXPECT_EQ(out.columnWidth, c.column);
        EXPECT_EQ(out.nudgeWidth, c.nudge) << c.column;
        EXPECT_EQ(out.playWidth, c.play) << c.column;
        // The columns are indexed by timing number, not by place. Without the intro middle, index
        // 4 stands second, one column and one gap from the left.
        EXPECT_EQ(out.columns[4].set.left, c.column + 30);
        EXPECT_EQ(out.columns[2].nudgeRight.left, c.nudge + c.play);
    }
    // With the intro middle, six columns share the same width.
    const TimingOut six = LayOutTimingButtons(6 * 3030 + 375, 1215, 375, true);
    EXPECT_EQ(six.columnWidth, 3000);
    // With six columns, index 7 is the last and has five columns and gaps before it: 5 * 3030 =
    // 15150.
    EXPECT_EQ(six.columns[7].set.left, 5 * 3030);
}

TEST(VelourEditLayoutTest, ZoomButtonsStandInThreeGroups)
{
    const auto rows = LayOutZoomControls(750, 2960);
    // Rows follow each other at 483, with 30 more after the second and the fifth: 2 * 483 + 30 =
    // 996 and 1962 + 483 + 30 = 2475. The last row ends at 2958, inside the 2960 available.
    const double tops[] = {0, 483, 996, 1479, 1962, 2475};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(rows[i].top, tops[i]) << i;
        EXPECT_EQ(rows[i].height, 483);
        EXPECT_EQ(rows[i].width, 750);
    }
}

TEST(VelourEditLayoutTest, WorkAreaReachFollowsTheDisplayFlags)
{
    AudioAreaIn in;
    in.width = 11055;
    in.height = 4275;
    for (const bool timings : {false, true}) {
        in.displayTimings = timings;
        const AudioAreaOut out = LayOutAudioArea(in);
        const double bottom = out.editor.top + out.editor.height;
        EXPECT_EQ(out.editor.top, 420);
        // Without timings the editor reaches to 60 above the bottom edge, 4275 - 60 = 4215. With
        // them it stops 60 above the timing row, whose own position is the same in both cases.
        EXPECT_EQ(bottom, timings ? out.timingTop - 60 : in.height - 60);
        EXPECT_EQ(out.timingTop + in.timingHeight, in.height - 60);
        EXPECT_EQ(out.zoom.height, out.editor.height);
        // 60, editor, 60, left meter, 60, right meter, 60, zoom, 60.
        EXPECT_EQ(out.leftMeter.left, out.editor.left + out.editor.width + 60);
        EXPECT_EQ(out.rightMeter.left, out.leftMeter.left + in.meterWidth + 60);
        EXPECT_EQ(out.zoom.left + out.zoom.width, in.width - 60);
        EXPECT_EQ(out.cover, out.editor);
        EXPECT_EQ(out.crashProtector.left, out.editor.width - 585);
    }
    for (const bool descriptions : {false, true}) {
        GeneralIn general;
        general.width = 11115;
        general.height = 5775;
        general.displayDescriptions = descriptions;
        const GeneralOut out = LayOutGeneral(general);
        // Hiding the descriptions gives their 1455 to the audio display, which then takes the full
        // 5775 instead of 4320.
        EXPECT_EQ(out.audioDisplay.top, descriptions ? 1455 : 0);
        EXPECT_EQ(out.audioDisplay.height, general.height - out.audioDisplay.top);
        EXPECT_EQ(out.contentTypeLeft, 11115 - 3795);
        EXPECT_EQ(out.descriptionWidth, out.googleLeft - 1380);
    }
    // A short editor never gets a strip of negative height.
    in.height = 1800;
    // The input still has the timings switched on from the last pass of the loop, so their row
    // also comes out of the 1800 and the strip's height has to stop at zero.
    EXPECT_EQ(LayOutAudioArea(in).crashProtector.height, 0);
}

TEST(VelourEditLayoutTest, NothingIsLaidOutBelowTheMinimumSize)
{
    // The limits themselves are accepted. Each refusal below falls 15 short in one direction while
    // the other has room, so both directions must pass on their own.
    EXPECT_TRUE(CanLayOut(11670, 8070));
    EXPECT_FALSE(CanLayOut(11655, 9000));
    EXPECT_FALSE(CanLayOut(12000, 8055));
    const WindowOut out = LayOutWindow(WindowIn{11430, 7740});
    EXPECT_EQ(out.transport, (Rect{60, 7740 - 675, 11310, 675}));
    // The details fill the space between 390 and 60 above the transport: the transport starts at
    // 7740 - 675 = 7065, so they end at 7005.
    EXPECT_EQ(out.details, (Rect{60, 390, 11310, 7065 - 60 - 390}));
    EXPECT_EQ(out.navigationLeft, 11430 - 60 - 1395);
}

TEST(VelourEditLayoutTest, AudioViewTooltipNamesThePartUnderThePointer)
{
    TimingPoints item;
    item.length = 100;
    item.introStart = 10;
    item.introEnd = 20;
    item.extro = 80;
    item.hookStart = 40;
    item.hookEnd = 50;
    item.loopStart = 60;
    item.loopEnd = 70;
    struct Case {
        double x, y;
        bool holdsFile;
        double length;
        const char *tip;
    };
    // The view is 1000 wide and 300 high: a second is 10 twips.
    for (const Case c : {Case{50, 100, true, 100, "Pre-Intro"}, Case{150, 100, true, 100, "During Intro"},
                         Case{200, 100, true, 100, "During Main Section"}, Case{450, 100, true, 100, "Hook"},
                         Case{450, 200, true, 100, "During Main Section"}, Case{650, 200, true, 100, "Loop"},
                         Case{650, 100, true, 100, "During Main Section"}, Case{900, 100, true, 100, "During Extro"},
                         Case{50, 100, false, 100, "Audio Information"}, Case{50, 100, true, 0, "Audio Information"}}) {
        item.length = c.length;
        // With 100 s over 1000, x = 200 is 20 s, exactly the intro's end, and already counts as
        // the main section. Hook and loop also depend on the height: the hook answers at y = 100
        // and not at 200, the loop the other way round. A length of 0 gives no scale for x, so the
        // general text is expected.
        EXPECT_EQ(AudioViewTip(c.x, c.y, 1000, 300, item, c.holdsFile, true).toStdString(), c.tip) << c.x << "," << c.y;
    }
    item.length = 100;
    item.introMid = 15;
    // x = 160 is 16 s, past the middle at 15 s but before the intro's end. The last argument
    // decides whether the middle is named or the point is simply within the intro.
    EXPECT_EQ(AudioViewTip(160, 100, 1000, 300, item, true, true), QStringLiteral("Intro Middle"));
    EXPECT_EQ(AudioViewTip(160, 100, 1000, 300, item, true, false), QStringLiteral("During Intro"));
}

TEST(VelourEditLayoutTest, OtherPageSharesItsWidthBetweenNotesPicturesAndCopyright)
{
    struct Case {
        double width, allowance;
        double picturesLeft, notesBox, webLeft, customLeft, customWidth, copyright, timingLeft, mainWidth;
    };
    // In the first row the notes frame is 8280 - 180 = 8100 wide, and after a gap of 60 its halves
    // are (8100 - 60) / 2 = 4020. The web box starts at 4020 + 60 = 4080, and the custom field
    // 1500 further on at 5580, with 4020 - 1500 = 2520 left for it.
    for (const Case c : {Case{11115, 30, 8280, 4020, 4080, 5580, 2520, 10725, 7530, 7470},
                         Case{15115, 0, 12310, 6035, 6095, 7595, 4535, 14755, 11560, 11500}}) {
        OtherPageIn in;
        in.width = c.width;
        in.notesAllowance = in.otherAllowance = c.allowance;
        const OtherPageOut out = LayOutOtherPage(in);
        EXPECT_EQ(out.notesWidth, c.width - 120);
        EXPECT_EQ(out.picturesLeft, c.picturesLeft) << c.width;
        EXPECT_EQ(out.notesFrameWidth, c.picturesLeft - 180);
        EXPECT_EQ(out.notesBoxWidth, c.notesBox) << c.width;
        EXPECT_EQ(out.dabWidth, c.notesBox - 1080);
        EXPECT_EQ(out.webLeft, c.webLeft);
        EXPECT_EQ(out.webWidth, c.notesBox);
        EXPECT_EQ(out.customFieldLeft, c.customLeft);
        EXPECT_EQ(out.customFieldWidth, c.customWidth);
        EXPECT_EQ(out.copyrightWidth, c.copyright) << c.width;
        EXPECT_EQ(out.copyrightTimingLeft, c.timingLeft);
        EXPECT_EQ(out.copyrightMainWidth, c.mainWidth);
    }
}

TEST(VelourEditLayoutTest, CopyrightPanelKeepsTheIsrcButtonOutOfSightWithoutAnAddress)
{
    struct Case {
        double width;
        bool lookup;
        bool applies;
        double lookupLeft, isrcLeft, labelLeft, recordNumber;
    };
    // Positions are worked out from the right. With the lookup, 6675 - 700 = 5975 for its button,
    // then 4415, 3905 and 2345. Without it the button goes to 6675 + 60 = 6735, beyond the panel's
    // edge, and the others move right by the same 760. At 4000 the record number would come to
    // 1230 - 1560, below zero, so 0 is expected; at 3999 nothing is laid out.
    for (const Case c : {Case{6675, true, true, 5975, 4415, 3905, 2345}, Case{6675, false, true, 6735, 5175, 4665, 3105},
                         Case{4000, true, true, 3300, 1740, 1230, 0}, Case{3999, true, false, 0, 0, 0, 0}}) {
        CopyrightIn in;
        in.width = c.width;
        in.isrcLookup = c.lookup;
        const CopyrightOut out = LayOutCopyrightMain(in);
        EXPECT_EQ(out.applies, c.applies) << c.width;
        EXPECT_EQ(out.isrcLookupLeft, c.lookupLeft) << c.width << c.lookup;
        EXPECT_EQ(out.isrcLeft, c.isrcLeft);
        EXPECT_EQ(out.isrcLabelLeft, c.labelLeft);
        EXPECT_EQ(out.recordNumberWidth, c.recordNumber);
        // Below the minimum width there is no layout to compare, so these positions are checked
        // only when it applies.
        if (c.applies) {
            EXPECT_EQ(out.copyButtonLeft, c.width - 375);
            EXPECT_EQ(out.titleWidth, c.width - 375 - 60 - 1440);
            EXPECT_EQ(out.composerWidth, c.width - 1440);
        }
    }
}
