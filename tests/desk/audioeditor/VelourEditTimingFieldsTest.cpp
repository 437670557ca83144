// The timing points' typed fields and set buttons: a typed time is stored
// within its point's range and shown back, the other points follow it, the
// loop keeps its own limits, and the set buttons take their times from the
// editor by mode.
#include "VelourEditPlayRun.h"

#include "audiostore/PeakFile.h"
#include "hoverbutton/uHoverButton.h"
#include "utility/TimeText.h"
#include "waveform/uWaveform.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>

using namespace velouredittest;
using Surface = controls::AudioEditor2;
using Player = playout::uVelourPlayer4;

namespace {

// Intro start, intro mid, intro end, hook start, hook end, extro.
struct Points {
    float is, im, ie, hs, he, ex;
    bool operator==(const Points &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Points &p)
{
    return out << "{" << p.is << ", " << p.im << ", " << p.ie << ", " << p.hs << ", " << p.he << ", " << p.ex << "}";
}

QString text(double seconds)
{
    return ql::formatSeconds(seconds, ql::tsHundredths);
}

class VelourEditTimingFieldsTest : public VelourEditPlayRun {
protected:
    // The item's points, shown in the fields as the window shows a cart;
    // nothing marked edited.
    static void arrange(desk::frmVelourEdit &editor, const Points &p, float loopStart = 0, float loopEnd = 0)
    {
        auto &item = *editor.mclsAudioInformation;
        item.setIntroStart(p.is);
        item.setIntroMid(p.im);
        item.setIntroEnd(p.ie);
        item.setHookStart(p.hs);
        item.setHookEnd(p.he);
        item.setExtro(p.ex);
        item.setLoopStart(loopStart);
        item.setLoopEnd(loopEnd);
        editor.bLoadingInfo = true;
        editor.DisplayTimes(false);
        editor.bLoadingInfo = false;
        editor.bEdited = false;
    }
    static Points points(const desk::frmVelourEdit &editor)
    {
        const auto &item = *editor.mclsAudioInformation;
        return {item.IntroStart(), item.IntroMid(), item.IntroEnd(), item.HookStart(), item.HookEnd(), item.Extro()};
    }
    // The intro marker of the full editor, position and length in frames.
    static std::pair<int64_t, int64_t> introMarker(desk::frmVelourEdit &editor)
    {
        auto &markers = editor.ctlEditor->Markers();
        for (int32_t i = 1; i <= markers.Count(); ++i) {
            markers.Select(i);
            if (markers.Key().toInt() == 1)
                return {markers.Position(), markers.Length()};
        }
        return {-1, -1};
    }
    // Types `digits` into an emptied field, from its first position.
    static void typeInto(QLineEdit *field, const QString &digits)
    {
        field->clear();
        field->setCursorPosition(0);
        QTest::keyClicks(field, digits);
    }
};

} // namespace

TEST_F(VelourEditTimingFieldsTest, ATypedTimeIsStoredOnlyWhenCompleteAndWithinTheAudio)
{
    desk::frmVelourEdit *editor = preview(180);
    ASSERT_TRUE(editor);
    arrange(*editor, {0, 0, 0, 0, 0, 180});
    QLineEdit *introStart = editor->mtxtTiming[2];

    // Every keystroke marks the window edited; only the last one stores.
    editor->bLoadingInfo = true;
    introStart->clear();
    editor->bLoadingInfo = false;
    introStart->setCursorPosition(0);
    QTest::keyClicks(introStart, QStringLiteral("0001055"));
    EXPECT_EQ(introStart->displayText(), QStringLiteral("00:01:05.5_"));
    EXPECT_TRUE(editor->bEdited);
    EXPECT_EQ(editor->mclsAudioInformation->IntroStart(), 0);
    QTest::keyClicks(introStart, QStringLiteral("0"));
    EXPECT_FLOAT_EQ(editor->mclsAudioInformation->IntroStart(), 65.5f);
    EXPECT_EQ(introStart->displayText(), QStringLiteral("00:01:05.50"));
    // Typing over a complete time stores each step and goes on where it is.
    introStart->setCursorPosition(3);
    QTest::keyClicks(introStart, QStringLiteral("02"));
    EXPECT_FLOAT_EQ(editor->mclsAudioInformation->IntroStart(), 125.5f);
    EXPECT_EQ(introStart->cursorPosition(), 6);

    // Beyond the audio: the length is stored and shown. Parts above their
    // sense add up.
    using Point = float (audiostore::HDItem::*)(int) const;
    struct Case {
        const char *name;
        QLineEdit *field;
        Point point;
        const char *typed;
        float stored;
        const char *shown;
    };
    for (const Case &c : {Case{"hook end of 99 hours", editor->mtxtTiming[6], &audiostore::HDItem::HookEnd, "99000000",
                               180, "00:03:00.00"},
                          Case{"minutes above 59", editor->mtxtTiming[3], &audiostore::HDItem::IntroMid, "00650000",
                               180, "00:03:00.00"},
                          Case{"seconds above 59", editor->mtxtTiming[3], &audiostore::HDItem::IntroMid, "00009900",
                               99, "00:01:39.00"}}) {
        typeInto(c.field, QString::fromLatin1(c.typed));
        EXPECT_FLOAT_EQ(((*editor->mclsAudioInformation).*c.point)(1), c.stored) << c.name;
        EXPECT_EQ(c.field->displayText(), QString::fromLatin1(c.shown)) << c.name;
    }

    // While the window fills its details nothing is stored or marked.
    editor->bEdited = false;
    editor->bLoadingInfo = true;
    editor->mtxtTiming[7]->setText(text(12));
    editor->bLoadingInfo = false;
    EXPECT_FLOAT_EQ(editor->mclsAudioInformation->Extro(), 180);
    EXPECT_FALSE(editor->bEdited);
}

TEST_F(VelourEditTimingFieldsTest, TheChangedPointWinsAndTheOthersFollowIt)
{
    desk::frmVelourEdit *editor = preview(180);
    ASSERT_TRUE(editor);
    const Points base{5, 7, 10, 30, 40, 20};
    struct Case {
        const char *name;
        size_t field; // 2 .. 7
        float typed;
        Points before, after;
    };
    const Case cases[] = {
        {"intro start after intro end", 2, 15, base, {15, 7, 15, 30, 40, 20}},
        {"intro start past the extro", 2, 25, base, {25, 7, 25, 30, 40, 25}},
        {"intro mid after intro end", 3, 12, base, {5, 12, 12, 30, 40, 20}},
        {"intro end before start and mid", 4, 4, base, {4, 4, 4, 30, 40, 20}},
        {"intro end past the extro", 4, 22, base, {5, 7, 22, 30, 40, 22}},
        {"extro before intro end", 7, 6, base, {5, 6, 6, 30, 40, 6}},
        {"extro before every intro point", 7, 3, base, {3, 3, 3, 30, 40, 3}},
        {"hook end before hook start", 6, 25, base, {5, 7, 10, 25, 25, 20}},
        {"hook start after hook end", 5, 50, base, {5, 7, 10, 50, 50, 20}},
        {"equal points are left alone", 4, 20, base, {5, 7, 20, 30, 40, 20}},
        {"intro start equal to intro end", 2, 10, base, {10, 7, 10, 30, 40, 20}},
    };
    for (const Case &c : cases) {
        arrange(*editor, c.before);
        editor->mtxtTiming[c.field]->setText(text(c.typed));
        EXPECT_EQ(points(*editor), c.after) << c.name;
        // Every field shows what is stored, and nothing is left half-ordered.
        const Points shown{float(ql::timeTextToSeconds(editor->mtxtTiming[2]->text(), 11)),
                           float(ql::timeTextToSeconds(editor->mtxtTiming[3]->text(), 11)),
                           float(ql::timeTextToSeconds(editor->mtxtTiming[4]->text(), 11)),
                           float(ql::timeTextToSeconds(editor->mtxtTiming[5]->text(), 11)),
                           float(ql::timeTextToSeconds(editor->mtxtTiming[6]->text(), 11)),
                           float(ql::timeTextToSeconds(editor->mtxtTiming[7]->text(), 11))};
        EXPECT_EQ(shown, c.after) << c.name;
        EXPECT_FALSE(editor->bInhibitTimingOrder) << c.name;
    }
}

TEST_F(VelourEditTimingFieldsTest, TheLoopKeepsItsOwnLimits)
{
    desk::frmVelourEdit *editor = preview(180);
    ASSERT_TRUE(editor);
    arrange(*editor, {0, 0, 0, 0, 0, 180});
    auto &item = *editor->mclsAudioInformation;
    editor->chkLoop->setChecked(true);
    struct Step {
        const char *name;
        bool start; // else the end field
        float typed;
        float loopStart, loopEnd;
    };
    for (const Step &s : {Step{"start before 4.5 s", true, 2, 4.5f, 4.52f},
                          Step{"end before 5.5 s", false, 3, 4.5f, 5.5f},
                          Step{"an end of 50 s", false, 50, 4.5f, 50},
                          Step{"a start past the end raises it", true, 60, 60, 60.02f},
                          Step{"an end before the start", false, 30, 60, 60.02f},
                          Step{"an end past the length", false, 200, 60, 180},
                          Step{"a start at the length", true, 180, 180, 180.02f},
                          Step{"an end then stays at the length", false, 100, 180, 180}}) {
        (s.start ? editor->mtxtLoopStart : editor->mtxtLoopEnd)->setText(text(s.typed));
        EXPECT_FLOAT_EQ(item.LoopStart(), s.loopStart) << s.name;
        EXPECT_FLOAT_EQ(item.LoopEnd(), s.loopEnd) << s.name;
        // What the panel shows is what is stored.
        EXPECT_EQ(editor->mtxtLoopStart->text(), text(s.loopStart)) << s.name;
        EXPECT_EQ(editor->mtxtLoopEnd->text(), text(s.loopEnd)) << s.name;
    }

    // Unticked, storing the fields again stores nothing but 0.
    editor->chkLoop->setChecked(false);
    editor->mtxtLoopStart_Change();
    editor->mtxtLoopEnd_Change();
    EXPECT_EQ(item.LoopStart(), 0);
    EXPECT_EQ(item.LoopEnd(), 0);
    EXPECT_EQ(editor->mtxtLoopStart->text(), QStringLiteral("00:00:00.00"));
    EXPECT_EQ(editor->mtxtLoopEnd->text(), QStringLiteral("00:00:00.00"));

    // Ticking the box with both fields at zero gives the shortest loop.
    editor->chkLoop->click();
    EXPECT_FLOAT_EQ(item.LoopStart(), 4.5f);
    EXPECT_FLOAT_EQ(item.LoopEnd(), 5.5f);
    EXPECT_EQ(editor->mtxtLoopStart->text(), QStringLiteral("00:00:04.50"));
    EXPECT_EQ(editor->mtxtLoopEnd->text(), QStringLiteral("00:00:05.50"));
}

TEST_F(VelourEditTimingFieldsTest, TheStartButtonsTakeTheSelectionTheOthersThePosition)
{
    desk::frmVelourEdit *editor = fullEditor(30);
    ASSERT_TRUE(editor);
    const Points before{1, 2, 3, 4, 5, 30};
    arrange(*editor, before);
    editor->UpdateEditorMarkers();
    const auto oldMarker = introMarker(*editor);
    ASSERT_GE(oldMarker.first, 0);
    // The markers do not move while the start button writes its two fields.
    std::vector<std::pair<int64_t, int64_t>> seen;
    for (QLineEdit *field : {editor->mtxtTiming[2], editor->mtxtTiming[4]})
        QObject::connect(field, &QLineEdit::textChanged, editor, [&] { seen.push_back(introMarker(*editor)); });
    editor->SeekPosition(15);
    editor->SetSelection(10, 20);

    editor->hovSetIntroStart->click();
    EXPECT_EQ(points(*editor), (Points{10, 2, 20, 4, 5, 30}));
    ASSERT_GE(seen.size(), 2u);
    for (const auto &marker : seen)
        EXPECT_EQ(marker, oldMarker);
    EXPECT_EQ(introMarker(*editor), std::make_pair(samples(*editor, 10), samples(*editor, 10)));
    EXPECT_TRUE(editor->bEdited);

    // "Intro End" takes the cursor, not the selection's end.
    editor->hovSetIntroEnd->click();
    EXPECT_FLOAT_EQ(editor->mclsAudioInformation->IntroEnd(), 15);
    // Without a selection "Hook Start" sets its start only, to the cursor.
    editor->SeekPosition(12.5f);
    editor->hovSetHookStart->click();
    EXPECT_EQ(points(*editor), (Points{10, 2, 15, 12.5f, 12.5f, 30}));

    // While loading a button changes the text and stores nothing.
    editor->bLoadingInfo = true;
    editor->hovSetExtro->click();
    editor->bLoadingInfo = false;
    EXPECT_EQ(editor->mtxtTiming[7]->text(), text(12.5));
    EXPECT_FLOAT_EQ(editor->mclsAudioInformation->Extro(), 30);
}

TEST_F(VelourEditTimingFieldsTest, ThePreviewAndTheWaveformViewTakeThePlayersPosition)
{
    desk::frmVelourEdit *editor = preview(30);
    ASSERT_TRUE(editor);
    arrange(*editor, {1, 2, 3, 4, 5, 30});
    auto *player = editor->ctlVelourPlayer;

    // The preview while playing: the hook start alone, at the play position.
    player->Seek(2);
    editor->PlayAudio();
    runPlayer(*editor, 1.5);
    ASSERT_EQ(player->State(), Player::vsPlaying);
    const QString at = text(player->Position());
    editor->hovSetHookStart->click();
    EXPECT_EQ(editor->mtxtTiming[5]->text(), at);
    EXPECT_FLOAT_EQ(editor->mclsAudioInformation->HookStart(), float(ql::timeTextToSeconds(at, 11)));
    EXPECT_FLOAT_EQ(editor->mclsAudioInformation->HookEnd(), 5);
    player->Stop();

    // The waveform view without a selected section: the position, not the
    // waveform's selection start.
    auto peaks = std::make_shared<audiostore::PeakFile>();
    ASSERT_TRUE(peaks->Load(player->FileName(), true));
    editor->ctlWaveForm->AttachPeakFile(peaks, true);
    editor->setEditorMode(desk::emWaveformView);
    float from = 7;
    editor->ctlWaveForm->Select(from, 0, false);
    player->Seek(3.25f);
    arrange(*editor, {1, 2, 20, 4, 25, 30});
    editor->hovSetIntroStart->click();
    editor->hovSetHookStart->click();
    EXPECT_EQ(points(*editor), (Points{3.25f, 2, 20, 3.25f, 25, 30}));
    // With a section selected, both ends.
    editor->SetSelection(6, 8.5f);
    editor->hovSetIntroStart->click();
    EXPECT_EQ(points(*editor), (Points{6, 2, 8.5f, 3.25f, 25, 30}));

    // Without audio in the player the buttons are disabled, and every time
    // reads 0.
    player->CloseFile();
    EXPECT_FALSE(editor->hovSetIntroMid->isEnabled());
    editor->hovSetIntroMid_Click();
    EXPECT_EQ(editor->mclsAudioInformation->IntroMid(), 0);
}

TEST_F(VelourEditTimingFieldsTest, TheLoopButtonsAuditionWhileStoppedAndSetWhilePlaying)
{
    desk::frmVelourEdit *editor = fullEditor(60);
    ASSERT_TRUE(editor);
    auto &item = *editor->mclsAudioInformation;
    editor->chkLoop->click();
    ASSERT_TRUE(editor->cmdSetLoopEnd->isEnabled());
    struct Case {
        const char *name;
        bool start; // else the end button
        float loopStart, loopEnd;
        float playsFrom;
    };
    for (const Case &c : {Case{"end", false, 10, 50, 30}, Case{"end under 20 s", false, 6, 15, 0},
                          Case{"start", true, 25, 50, 5}}) {
        arrange(*editor, {0, 0, 0, 0, 0, 60}, c.loopStart, c.loopEnd);
        editor->SeekPosition(0);
        (c.start ? editor->cmdSetLoopStart : editor->cmdSetLoopEnd)->click();
        EXPECT_EQ(editor->ctlEditor->State(), Surface::esPlaying) << c.name;
        EXPECT_NEAR(editor->CurrentPosition(), c.playsFrom, 0.05) << c.name;
        EXPECT_FLOAT_EQ(item.LoopStart(), c.loopStart) << c.name;
        EXPECT_FLOAT_EQ(item.LoopEnd(), c.loopEnd) << c.name;
        EXPECT_FALSE(editor->bEdited) << c.name;
        editor->ctlEditor->Stop();
    }

    // Playing, the end button marks the play position.
    arrange(*editor, {0, 0, 0, 0, 0, 60}, 4.5f, 50);
    editor->SeekPosition(10);
    editor->PlayAudio();
    runSurface(*editor, true, 0.5);
    ASSERT_EQ(editor->ctlEditor->State(), Surface::esPlaying);
    const QString at = text(editor->CurrentPosition());
    editor->cmdSetLoopEnd->click();
    EXPECT_EQ(editor->mtxtLoopEnd->text(), at);
    EXPECT_FLOAT_EQ(item.LoopEnd(), float(ql::timeTextToSeconds(at, 11)));
    editor->ctlEditor->Stop();

    // A selected section sets both loop points.
    editor->SetSelection(12, 18);
    editor->cmdSetLoopStart->click();
    EXPECT_FLOAT_EQ(item.LoopStart(), 12);
    EXPECT_FLOAT_EQ(item.LoopEnd(), 18);
}

TEST_F(VelourEditTimingFieldsTest, SpaceOnASetButtonActsAsItsClickAndGoesNoFurther)
{
    desk::frmVelourEdit *editor = preview(30);
    ASSERT_TRUE(editor);
    arrange(*editor, {1, 2, 3, 4, 5, 30});
    editor->ctlVelourPlayer->Seek(2.5f);
    QSignalSpy clicked(editor->hovSetIntroMid, &QAbstractButton::clicked);
    QTest::keyClick(editor->hovSetIntroMid, Qt::Key_A);
    EXPECT_FLOAT_EQ(editor->mclsAudioInformation->IntroMid(), 2);
    QTest::keyClick(editor->hovSetIntroMid, Qt::Key_Space);
    EXPECT_FLOAT_EQ(editor->mclsAudioInformation->IntroMid(), 2.5f);
    EXPECT_EQ(clicked.count(), 0);

    int key = 'x';
    editor->hovSet_KeyPress(7, key);
    EXPECT_EQ(key, 'x');
    EXPECT_FLOAT_EQ(editor->mclsAudioInformation->Extro(), 30);
    key = ' ';
    editor->hovSet_KeyPress(7, key);
    EXPECT_EQ(key, 0);
    EXPECT_FLOAT_EQ(editor->mclsAudioInformation->Extro(), 2.5f);
}
