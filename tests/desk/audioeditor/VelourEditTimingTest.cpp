// The timing points: held within the audio and shown in their fields, the
// editing surface's markers, the highlighted timing buttons and the bands
// drawn over the preview.
#include "VelourEditPlayRun.h"

#include "audioeditor/VelourEditTiming.h"

#include "hoverbutton/uHoverButton.h"
#include "playout/AudioDevice.h"
#include "playout/uVelourPlayer4.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

using namespace velouredittest;

namespace {

// Checks how an item's timing points reach the window, by setting times on an HDItem, calling one
// refresh method of the editor and reading back fields, markers, button colours or pixels. The
// preview tests share the `preview` helper, which gives the window a known file length and an item
// of its own, so that times left by an earlier case cannot leak into the next. The marker test
// loads the full editor instead, where times become sample positions. The window's flags
// bLoadingInfo and bUpdatingTimes matter throughout: the tests raise them to write a field quietly
// or to hold the markers still.
class VelourEditTimingTest : public VelourEditPlayRun {
protected:
    // The window in the preview mode with a file of `seconds` in its player
    // and a fresh item of its own.
    std::shared_ptr<audiostore::HDItem> preview(desk::frmVelourEdit &editor, double seconds)
    {
        // The file of the case before is closed first, then the new one gives the player the
        // length that the timing points are held against.
        editor.ctlVelourPlayer->CloseFile();
        editor.ctlVelourPlayer->OpenFile(toneFile(QStringLiteral("preview%1.wav").arg(seconds), seconds));
        editor.setEditorMode(desk::emPreviewPlayer);
        auto item = std::make_shared<audiostore::HDItem>();
        // The window shares this item with the test, so what the test sets afterwards is what the
        // window reads, and what the window corrects is what the test sees.
        editor.mclsAudioInformation = item;
        editor.bLoadingInfo = false;
        return item;
    }
};

} // namespace

TEST(VelourEditTimingRules, OneClampHoldsEveryTimingPoint)
{
    using desk::velourtiming::ClampTiming;
    struct Case {
        double value, low, high, held;
    };
    // The low limit is applied first and the high limit after it, so the high one wins when they
    // cross: 10 with limits 4.5 and 3 gives 3. The result still does not go below zero: 5 with
    // limits 0 and -1 gives 0, not -1.
    for (const Case &c : {Case{40, 0, 30, 30}, Case{-2, 0, 30, 0}, Case{2, 4.5, 60, 4.5}, Case{10, 4.5, 3, 3},
                         Case{5, 0, -1, 0}, Case{12, 0, 30, 12}})
        EXPECT_DOUBLE_EQ(ClampTiming(c.value, c.low, c.high), c.held) << c.value << " " << c.low << " " << c.high;
    // Milliseconds round halves to the even number.
    EXPECT_EQ(desk::velourtiming::SecondsToMs(0.0625), 62);
    // 0.1875 s is 187.5 ms exactly, as the fraction has an exact binary form, so this is a true
    // half; it goes up to 188 where 62.5 went down to 62.
    EXPECT_EQ(desk::velourtiming::SecondsToMs(0.1875), 188);
    EXPECT_EQ(desk::velourtiming::SecondsToMs(1.25), 1250);
}

TEST_F(VelourEditTimingTest, DisplayTimesFollowsTheLengthAndHoldsThePoints)
{
    desk::frmVelourEdit *editor = open(QStringLiteral("9001"));
    ASSERT_TRUE(editor);
    // `file` is the length in seconds of the audio in the player, which may differ from the length
    // that `arrange` writes on the item. `check` runs after DisplayTimes has settled the two.
    struct Case {
        const char *name;
        double file;
        std::function<void(audiostore::HDItem &, desk::frmVelourEdit &)> arrange;
        std::function<void(const audiostore::HDItem &, desk::frmVelourEdit &)> check;
    };
    // Field numbers used below: 2 is the intro's start, 4 its end, 5 the hook's start and 7 the
    // extro.
    const std::vector<Case> cases = {
        {"extro at the end follows it", 25,
         [](auto &item, auto &) {
             item.setLength(30);
             item.setExtro(29.95f);
         },
         [](const auto &item, auto &w) {
             // The item claimed 30 s but the file has 25, so the extro at 29.95 comes down to 25
             // together with the audio end and the length.
             EXPECT_FLOAT_EQ(item.Extro(), 25);
             EXPECT_FLOAT_EQ(item.AudioEnd(), 25);
             EXPECT_FLOAT_EQ(item.Length(), 25);
             EXPECT_EQ(w.mtxtTiming[7]->text(), QStringLiteral("00:00:25.00"));
             EXPECT_EQ(w.lblLength->text(), QStringLiteral("00:00:25.00"));
         }},
        {"extro inside the audio stays", 25,
         [](auto &item, auto &) {
             item.setLength(30);
             item.setExtro(20);
         },
         [](const auto &item, auto &) { EXPECT_FLOAT_EQ(item.Extro(), 20); }},
        {"same length keeps the extro", 30,
         [](auto &item, auto &) {
             item.setLength(30);
             item.setExtro(29.95f);
         },
         [](const auto &item, auto &w) {
             // File and item agree on 30 s, so an extro just short of the end is left at 29.95 and
             // not pulled to 30.
             EXPECT_FLOAT_EQ(item.Extro(), 29.95f);
             EXPECT_EQ(w.mtxtTiming[7]->text(), QStringLiteral("00:00:29.95"));
         }},
        {"hook start beyond the end", 30,
         [](auto &item, auto &) {
             item.setLength(30);
             item.setExtro(30);
             item.setHookStart(40);
         },
         [](const auto &item, auto &w) {
             EXPECT_FLOAT_EQ(item.HookStart(), 30);
             EXPECT_EQ(w.mtxtTiming[5]->text(), QStringLiteral("00:00:30.00"));
         }},
        {"loop before 4.5 seconds", 60,
         [](auto &item, auto &w) {
             item.setLength(60);
             item.setExtro(60);
             item.setLoopStart(2);
             item.setLoopEnd(10);
             w.chkLoop->setChecked(true);
         },
         [](const auto &item, auto &w) {
             // A loop may not start before 4.5 s, so 2 becomes 4.5, while the end at 10 already
             // lies behind it and stays.
             EXPECT_FLOAT_EQ(item.LoopStart(), 4.5f);
             EXPECT_FLOAT_EQ(item.LoopEnd(), 10);
             EXPECT_EQ(w.mtxtLoopStart->text(), QStringLiteral("00:00:04.50"));
             // All cases run in one window, so the box is cleared again for whatever comes next.
             w.chkLoop->setChecked(false);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto item = preview(*editor, c.file);
        c.arrange(*item, *editor);
        editor->DisplayTimes(false);
        c.check(*item, *editor);
        // DisplayTimes has to lower this flag before it returns; left up, it would keep
        // UpdateEditorMarkers from moving anything.
        EXPECT_FALSE(editor->bUpdatingTimes);
    }

    // A field that already shows its time is not written again (its cursor
    // stays where it was); one that differs is.
    auto item = preview(*editor, 30);
    item->setLength(30);
    item->setExtro(30);
    item->setIntroStart(1);
    item->setIntroEnd(5);
    // With the flag up the texts count as the window's own writing and not as times typed by a
    // user, so the item keeps its 1 and 5 seconds.
    editor->bLoadingInfo = true;
    editor->mtxtTiming[2]->setText(QStringLiteral("00:00:01.00"));
    // QLineEdit::setText leaves the cursor at the end of the text, so a cursor still at 0
    // afterwards shows that the field was not written.
    editor->mtxtTiming[2]->setCursorPosition(0);
    editor->mtxtTiming[4]->setText(QStringLiteral("00:00:09.00"));
    editor->mtxtTiming[4]->setCursorPosition(0);
    editor->bLoadingInfo = false;
    editor->DisplayTimes(false);
    EXPECT_EQ(editor->mtxtTiming[2]->cursorPosition(), 0);
    EXPECT_EQ(editor->mtxtTiming[4]->text(), QStringLiteral("00:00:05.00"));
    EXPECT_NE(editor->mtxtTiming[4]->cursorPosition(), 0);

    // Without a file in the player nothing is held or shown.
    editor->ctlVelourPlayer->CloseFile();
    item->setHookStart(99);
    editor->DisplayTimes(false);
    // 99 lies far beyond the 30 s the player had, and would have been cut down had the clamp run.
    EXPECT_FLOAT_EQ(item->HookStart(), 99);
    EXPECT_FALSE(editor->bUpdatingTimes);
}

TEST_F(VelourEditTimingTest, MarkersFollowTheItemOnTheSurface)
{
    desk::frmVelourEdit *editor = open(QStringLiteral("9001"));
    ASSERT_TRUE(editor);
    auto item = std::make_shared<audiostore::HDItem>();
    // The tone runs at 8000 samples a second, so every position expected below is the time in
    // seconds times 8000.
    item->setFileName(toneFile(QStringLiteral("markers.wav"), 10));
    item->setLength(10);
    item->setAudioEnd(10);
    item->setIntroStart(1);
    item->setIntroMid(2);
    item->setIntroEnd(3);
    item->setExtro(9);
    item->setHookStart(5);
    item->setHookEnd(8);
    item->setLoopStart(5.5f);
    item->setLoopEnd(6.25f);
    editor->mclsAudioInformation = item;
    editor->chkLoop->setChecked(true);
    // The surface loads in its own time; the markers may be read only after waitForSurface has
    // returned.
    ASSERT_TRUE(editor->SetupEditor(0));
    waitForSurface(*editor);
    ASSERT_EQ(editor->EditorMode(), desk::emFullEditor);
    auto &markers = editor->ctlEditor->Markers();
    struct Expected {
        int key;
        int64_t position, length;
        QColor colour;
    };
    // The intro from 1 to 3 s is one marker at 8000 with length 16000. The hook from 5 to 8 s
    // gives 40000 and 24000, and the loop from 5.5 to 6.25 s gives 44000 and 6000. The extro is a
    // single point at 9 s, so its length is 0.
    std::vector<Expected> expected = {{1, 8000, 16000, QColor(0, 255, 0)},
                                      {3, 72000, 0, QColor(255, 0, 0)},
                                      {4, 40000, 24000, QColor(0xA0, 0xA0, 0xA0)},
                                      {5, 44000, 6000, QColor(0, 0, 255)}};
    // The intro's middle gets a marker of its own, again a point without length, when extended
    // timings are on; the expected count must follow that setting.
    if (editor->ExtendedTimings())
        expected.push_back({2, 16000, 0, QColor(0, 0x80, 0)});
    EXPECT_EQ(markers.Count(), int32_t(expected.size()));
    for (const Expected &e : expected) {
        bool found = false;
        // Markers count from 1, and Key, Position, Length and Colour all speak of the one last
        // selected.
        for (int32_t i = 1; i <= markers.Count(); ++i) {
            markers.Select(i);
            if (markers.Key().toInt() != e.key)
                continue;
            found = true;
            EXPECT_EQ(markers.Position(), e.position) << e.key;
            EXPECT_EQ(markers.Length(), e.length) << e.key;
            EXPECT_EQ(markers.Colour(), e.colour) << e.key;
        }
        EXPECT_TRUE(found) << e.key;
    }

    // A hook end going to 0 takes every hook marker away, and the loop's
    // goes with its box.
    markers.Add(0, 0, QStringLiteral("Hook"), QStringLiteral("4"));
    // Two markers now carry key 4, the real one and the extra one just added, so a removal that
    // stopped at the first match would be caught.
    item->setHookEnd(0);
    editor->chkLoop->setChecked(false);
    editor->UpdateEditorMarkers();
    for (int32_t i = 1; i <= markers.Count(); ++i) {
        markers.Select(i);
        EXPECT_NE(markers.Key().toInt(), 4);
        EXPECT_NE(markers.Key().toInt(), 5);
    }
    // They come back with the hook.
    item->setHookEnd(7);
    editor->UpdateEditorMarkers();
    // Counted rather than just looked for, since a refresh that adds without replacing would leave
    // two.
    int hooks = 0;
    for (int32_t i = 1; i <= markers.Count(); ++i) {
        markers.Select(i);
        hooks += markers.Key().toInt() == 4;
    }
    EXPECT_EQ(hooks, 1);
    // Nothing moves while the times are being written.
    editor->bUpdatingTimes = true;
    // An extro at 2 s would put the marker at 16000; it must stay at 72000, the 9 s of before.
    item->setExtro(2);
    editor->UpdateEditorMarkers();
    editor->bUpdatingTimes = false;
    for (int32_t i = 1; i <= markers.Count(); ++i) {
        markers.Select(i);
        if (markers.Key().toInt() == 3)
            EXPECT_EQ(markers.Position(), 72000);
    }
}

TEST_F(VelourEditTimingTest, HighlightingPaintsOnePointsButtonsGreen)
{
    desk::frmVelourEdit *editor = open(QStringLiteral("9001"));
    ASSERT_TRUE(editor);
    const QColor green(0, 255, 0);
    // Taken before anything is highlighted, as the colour every button without the highlight has
    // to show.
    const QColor panel = editor->picTimingButtons->palette().color(QPalette::Window);
    editor->HighlightTimingButtons(5);
    EXPECT_EQ(editor->SelectedTiming(), 5);
    // Points 2 to 7 each own four buttons: set, play, nudge left and nudge right. All four change
    // colour together.
    for (size_t n = 2; n <= 7; ++n)
        for (controls::uHoverButton *button : {editor->hovSet[n], editor->hovTimingPlay[n], editor->hovTimingNudgeLeft[n],
                                               editor->hovTimingNudgeRight[n]})
            EXPECT_EQ(button->BackColor(), n == 5 ? green : panel) << n;
    // Again with 5: the point's set button is green already, so nothing of
    // the point is painted again.
    editor->hovTimingPlay[5]->setBackColor(Qt::cyan);
    editor->HighlightTimingButtons(5);
    // Cyan surviving shows that the early way out was taken; a repaint would have turned the
    // button green.
    EXPECT_EQ(editor->hovTimingPlay[5]->BackColor(), QColor(Qt::cyan));
    // 1 (the transport) leaves every point in the panel's colour.
    editor->HighlightTimingButtons(1);
    EXPECT_EQ(editor->SelectedTiming(), 1);
    EXPECT_EQ(editor->hovSet[5]->BackColor(), panel);
}

TEST_F(VelourEditTimingTest, ThePreviewShowsTheTimingPointsAsBands)
{
    desk::frmVelourEdit *editor = open(QStringLiteral("9001"));
    ASSERT_TRUE(editor);
    auto item = preview(*editor, 10);
    item->setLength(10);
    item->setAudioEnd(10);
    item->setIntroStart(1);
    item->setIntroMid(2);
    item->setIntroEnd(3);
    item->setExtro(8);
    item->setHookStart(4);
    item->setHookEnd(6);
    item->setLoopStart(6.5f);
    item->setLoopEnd(7.5f);
    // 200 pixels for 10 s makes 20 pixels a second, so the intro covers x 20 to 60, the hook 80 to
    // 120, the loop 130 to 150, and the extro starts at 160.
    editor->picAudioView->resize(200, 40);
    editor->DrawTimingPoints();
    const QImage &image = editor->AudioViewImage();
    ASSERT_EQ(image.size(), QSize(200, 40));
    struct Pixel {
        int x, y;
        QColor colour;
    };
    // Each point sits well inside its band. x 90 is 4.5 s and so within the hook's time, but y 20
    // is the first row of the lower half, where the hook is not drawn, and the body's white shows.
    std::vector<Pixel> pixels = {
        {10, 20, QColor(0, 0, 255)},          // before the intro: blue
        {30, 20, QColor(0, 255, 0)},          // the intro: green
        {90, 20, QColor(255, 255, 255)},      // the body: white
        {100, 5, QColor(0xA0, 0xA0, 0xA0)},   // the hook, upper half
        {100, 35, QColor(255, 255, 255)},     // under the hook
        {140, 35, QColor(0xC0, 0xC0, 0xC0)},  // the loop, lower half
        {140, 5, QColor(255, 255, 255)},      // over the loop
        {180, 20, QColor(255, 0, 0)},         // after the extro: red
    };
    // The middle of the intro at 2 s falls on x 40, in a darker green than the band around it.
    if (editor->ExtendedTimings())
        pixels.push_back({40, 20, QColor(0, 0x80, 0)}); // the intro's middle: a line
    for (const Pixel &p : pixels)
        EXPECT_EQ(QColor(image.pixel(p.x, p.y)), p.colour) << p.x << "," << p.y;

    // No hook start: no grey band, whatever the hook end.
    item->setHookStart(0);
    // The hook end is still 6 here, so a band from 0 to 6 s would appear if the end alone were
    // enough.
    editor->DrawTimingPoints();
    const QImage &again = editor->AudioViewImage();
    // The whole picture is searched, as a wrong band could start anywhere. The loop's lighter 0xC0
    // grey is a different colour and does not disturb the search.
    for (int x = 0; x < again.width(); ++x)
        for (int y = 0; y < again.height(); ++y)
            ASSERT_NE(QColor(again.pixel(x, y)), QColor(0xA0, 0xA0, 0xA0)) << x << "," << y;

    // Only the preview mode draws; without a file the picture stays empty.
    editor->ctlVelourPlayer->CloseFile();
    editor->DrawTimingPoints();
    // This pixel was the green of the intro before; now it has the plain background of the view.
    EXPECT_EQ(QColor(editor->AudioViewImage().pixel(30, 20)), editor->picAudioView->palette().color(QPalette::Window));
}
