// The pad over a real audio store: slots placed, cleared and removed with
// one change event per call, carts dropped before a slot unless the host
// handles the drop, pauses and the list file, carts the store cannot give,
// playing through the players interface with the slots' loop and hook
// switches, and the mix-down of the slots' audio.

#include "pad/uPad.h"

#include "AudioFixtures.h"
#include "PadStore.h"
#include "TestEnvironment.h"
#include "TestPlayers.h"

#include "audiofile/AudioFileInfo.h"
#include "audiofile/AudioFileType.h"
#include "audiofile/AudioFormat.h"
#include "audiostore/StoreFlags.h"
#include "newscore/controls/DragText.h"

#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using controls::uPad;

namespace {

// A shown pad over a store of three carts. The store is declared before the pad, so it is filled
// before the pad receives it, and the pad is destroyed before the store is closed. Filling can
// fail without throwing, which is why the tests check store.ok first.
struct Pad {
    Pad() : store({{"01001", "Flood warning clip", 31.5f}, {"01002", "Council leader", 12}, {"01003", "Traffic", 65}})
    {
        pad.setDuzoRazAudio(store.store);
        // Turns dropped data into a cart number in two steps, first the drag text and then the
        // cart in it. If either step yields nothing the answer is an empty string.
        pad.setCartReader([](const QMimeData *data) {
            const std::optional<QString> text = newscore::dragTextOf(data);
            const auto cart = text ? newscore::CartDragText::read(*text) : std::nullopt;
            return cart ? cart->Reference : QString();
        });
        // The table needs a real size and laid out rows, because drops and clicks are aimed at
        // pixel positions in its viewport.
        pad.resize(420, 260);
        pad.show();
    }

    QStringList entries() const
    {
        QStringList list;
        // Slots count from 1 while the table's rows count from 0, so slot 2 is row 1 throughout
        // these tests.
        for (int i = 1; i <= pad.ItemCount(); ++i)
            list << pad.Entry(i);
        return list;
    }

    // Drags a cart's drag text over slot `index` (a row of the table, or
    // below the last) and drops it.
    void dropCart(const QString &cart, int index)
    {
        QMimeData data;
        newscore::setDragText(data, newscore::CartDragText{cart, 0}.text());
        QTableWidget *table = pad.table();
        // A slot that exists is hit 3 pixels below the top of its row. A higher index is aimed 2
        // pixels above the bottom of the viewport, which lies below the last row as long as the
        // few rows do not fill the table.
        const QPoint point = index <= table->rowCount()
                                 ? QPoint(20, table->rowViewportPosition(index - 1) + 3)
                                 : QPoint(20, table->viewport()->height() - 2);
        // The enter has to come first, since Qt hands a drop to the widget that took the drag's
        // enter.
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(table->viewport(), &enter);
        QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(table->viewport(), &drop);
    }

    PadStore store;
    uPad pad;
};

} // namespace

TEST(uPad, PlaceClearAndRemoveRaiseOneChangePerCall)
{
    Pad p;
    ASSERT_TRUE(p.store.ok);
    uPad &pad = p.pad;
    QSignalSpy changed(&pad, &uPad::ItemsChanged);

    // With and without redraw: one event per call either way.
    int index = 1;
    // The index is passed by reference and moves on after each success, 1 to 2 to 3, so the next
    // call fills the following slot.
    ASSERT_TRUE(pad.PlaceHDReference(index, "01001", false));
    EXPECT_EQ(index, 2);
    ASSERT_TRUE(pad.PlaceHDReference(index, "01002", false));
    ASSERT_TRUE(pad.PlaceHDReference(index, "01003", true));
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(p.entries(), (QStringList{"01001", "01002", "01003"}));
    EXPECT_EQ(pad.Item(2)->Title(), "Council leader");
    EXPECT_EQ(pad.table()->rowCount(), 3);

    int second = 2;
    // Clearing empties the slot but keeps it: the item is null and the count stays 3. With redraw
    // off, the table is read only after EndUpdate.
    pad.ClearItem(second, false);
    EXPECT_EQ(changed.count(), 4);
    EXPECT_EQ(pad.Item(2), nullptr);
    EXPECT_EQ(pad.ItemCount(), 3);
    pad.EndUpdate();
    EXPECT_TRUE(pad.table()->item(1, 1)->text().isEmpty());

    // The story window's update: slots 1 and 2 placed, then slot 3 removed.
    index = 1;
    // Placing on a slot in use replaces its cart rather than pushing it down, so the three old
    // slots become 01003, 01001 and the old third, which RemoveItem then takes away.
    ASSERT_TRUE(pad.PlaceHDReference(index, "01003", false));
    ASSERT_TRUE(pad.PlaceHDReference(index, "01001", false));
    pad.RemoveItem(3);
    pad.Redraw();
    EXPECT_EQ(pad.ItemCount(), 2);
    EXPECT_EQ(p.entries(), (QStringList{"01003", "01001"}));
    // Four events so far plus two placings and one removal make 7; EndUpdate and Redraw add none.
    EXPECT_EQ(changed.count(), 7);
    EXPECT_EQ(pad.table()->item(0, 0)->text(), "01003");
    // The cart's 65 seconds are shown as minutes, seconds and tenths.
    EXPECT_EQ(pad.table()->item(0, 2)->text(), "1:05.0");

    // A cart the store cannot give is not placed and changes nothing.
    index = 1;
    EXPECT_FALSE(pad.PlaceHDReference(index, "not a cart", true));
    EXPECT_FALSE(pad.PlaceHDReference(index, "123456789", true));
    int end = 3;
    EXPECT_FALSE(pad.AddHDReference(end, "", true));
    // Failed calls leave the caller's index where it was, so a loop that places carts does not
    // skip a slot.
    EXPECT_EQ(index, 1);
    EXPECT_EQ(end, 3);
    // Removing a slot past the end is ignored and raises no event.
    pad.RemoveItem(9);
    EXPECT_EQ(changed.count(), 7);

    pad.Clear();
    EXPECT_EQ(pad.ItemCount(), 0);
    // Emptying two slots in one call still counts as a single change.
    EXPECT_EQ(changed.count(), 8);
    // The host going: nothing raised, the store let go.
    ASSERT_TRUE(pad.AddEntry("01001"));
    // Drops the event of the AddEntry just above, so the zero below speaks for Clear(true) alone.
    changed.clear();
    pad.Clear(true);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(pad.DuzoRazAudio(), nullptr);
}

TEST(uPad, ACartDropGoesBeforeTheSlotUnlessTheHostHandlesIt)
{
    Pad p;
    ASSERT_TRUE(p.store.ok);
    uPad &pad = p.pad;
    ASSERT_TRUE(pad.AddEntry("01001"));
    ASSERT_TRUE(pad.AddEntry("01002"));
    QSignalSpy changed(&pad, &uPad::ItemsChanged);
    QList<int> dropIndexes;
    bool hostHandles = false;
    // The lambda holds hostHandles by reference, so the later assignment switches the host's
    // behaviour without connecting again. The index is noted before the choice, which records
    // drops the host leaves alone too.
    QObject::connect(&pad, &uPad::PadOLEDragDrop,
                     [&](int index, const QMimeData *, int &effect, int, int, float, float, bool &handled) {
                         dropIndexes << index;
                         if (hostHandles) {
                             effect = 1;
                             handled = true;
                         }
                     });

    p.dropCart("01003", 2);
    // The dropped cart takes slot 2 and the former slot 2 moves to 3.
    EXPECT_EQ(p.entries(), (QStringList{"01001", "01003", "01002"}));
    EXPECT_EQ(changed.count(), 1);
    p.dropCart("01003", 9); // below the last slot: appended
    EXPECT_EQ(p.entries(), (QStringList{"01001", "01003", "01002", "01003"}));

    hostHandles = true;
    p.dropCart("01002", 1);
    EXPECT_EQ(p.entries().size(), 4);
    // The drop aimed at 9 is reported as 4, one past the three slots then present. The handled
    // drop is reported as well, but it adds no entry and no change event.
    EXPECT_EQ(dropIndexes, (QList<int>{2, 4, 1}));
    EXPECT_EQ(changed.count(), 2);

    // Text that is no cart's drag text places nothing.
    hostHandles = false;
    QMimeData words;
    words.setText("01002");
    QDropEvent drop(QPoint(20, 5), Qt::CopyAction, &words, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pad.table()->viewport(), &drop);
    EXPECT_EQ(p.entries().size(), 4);
}

TEST(uPad, PausesAndTheListFile)
{
    Pad p;
    ASSERT_TRUE(p.store.ok);
    uPad &pad = p.pad;
    // A bulletin's send: carts with a pause after each.
    for (const char *entry : {"01002", "<PAUSE>", "01001", "<PAUSE>"})
        ASSERT_TRUE(pad.AddEntry(entry, false));
    int position = 3;
    // Adding inserts where placing would replace: 01003 becomes slot 3, the old slot 3 moves to 4,
    // and position advances to 4.
    ASSERT_TRUE(pad.AddHDReference(position, "01003", false));
    EXPECT_EQ(position, 4);
    // The entries were added with redraw off, so the table is brought up to date before its cells
    // are read.
    pad.Refresh();
    EXPECT_EQ(p.entries(), (QStringList{"01002", "<PAUSE>", "01003", "01001", "<PAUSE>"}));
    // A pause occupies a slot and counts as an entry but has no item; the table shows its mark in
    // the title column.
    EXPECT_EQ(pad.Item(2), nullptr);
    EXPECT_EQ(pad.table()->item(1, 1)->text(), "<PAUSE>");

    QTemporaryDir dir;
    const QString list = dir.filePath("pad.lst");
    ASSERT_TRUE(pad.SaveListFile(list));
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file holds one entry per line in slot order, pauses included, and the last line ends
    // with a newline too.
    EXPECT_EQ(file.readAll(), "01002\n<PAUSE>\n01003\n01001\n<PAUSE>\n");
    file.close();

    // The second pad has a store of its own with the same three carts, so the numbers read from
    // the list find their titles there.
    Pad other;
    ASSERT_TRUE(other.pad.LoadListFile(list));
    EXPECT_EQ(other.entries(), p.entries());
    EXPECT_EQ(other.pad.Item(3)->Title(), "Traffic");

    // An empty list file is an empty pad; a missing one changes nothing.
    QFile empty(dir.filePath("empty.lst"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_FALSE(other.pad.LoadListFile(dir.filePath("missing.lst")));
    // Checked while the pad still holds its five entries, otherwise a failed load that emptied the
    // pad would go unnoticed.
    EXPECT_EQ(other.pad.ItemCount(), 5);
    ASSERT_TRUE(other.pad.LoadListFile(empty.fileName()));
    EXPECT_EQ(other.pad.ItemCount(), 0);
    EXPECT_FALSE(pad.SaveListFile(dir.filePath("no/such/folder/pad.lst")));
}

TEST(uPad, PlaysActivatesAndBrowsesThroughTheHost)
{
    Pad p;
    ASSERT_TRUE(p.store.ok);
    uPad &pad = p.pad;
    playerstest::TestPlayers players(2);
    pad.setPlayers(&players);
    ASSERT_TRUE(pad.AddEntry("01001"));
    ASSERT_TRUE(pad.AddEntry("01002"));

    // The play button of slot 2.
    auto *play = qobject_cast<QToolButton *>(pad.table()->cellWidget(1, 3));
    ASSERT_NE(play, nullptr);
    play->click();
    EXPECT_EQ(players.player(1).cart, "01002");
    EXPECT_EQ(players.player(1).state, audiostore::kPlayerPlaying);
    EXPECT_EQ(players.FindPlayerNumber("01002"), 1);
    EXPECT_EQ(players.FindLoadedPlayerNumber("01002"), 1);
    EXPECT_EQ(players.FindPlayer("01001"), nullptr);
    EXPECT_EQ(players.FindLoadedPlayerNumber("01001"), 0);
    // The next goes to the next closed player, cued only.
    EXPECT_EQ(players.CueHDItem(*pad.Item(1)), 2);
    EXPECT_EQ(players.player(2).state, audiostore::kPlayerCued);
    EXPECT_TRUE(players.FindPlayer("01001")->Eject());
    EXPECT_EQ(players.FindLoadedPlayerNumber("01001"), 0);

    // Activation: the host may take it; left alone, the pad plays.
    bool hostTakes = true;
    QList<int> activated;
    QObject::connect(&pad, &uPad::HDItemActivate, [&](int index, bool &cancel) {
        activated << index;
        cancel = hostTakes;
    });
    // Player 2 was ejected above; closing player 1 as well lets the next play go to player 1
    // again.
    players.player(1).Close();
    const QPoint row1(20, pad.table()->rowViewportPosition(0) + 3);
    QTest::mouseDClick(pad.table()->viewport(), Qt::LeftButton, Qt::NoModifier, row1);
    // The empty cart shows that a cancelled activation plays nothing. The second double click runs
    // the same path with cancel left false and loads 01001.
    EXPECT_EQ(players.player(1).cart, "");
    hostTakes = false;
    QTest::mouseDClick(pad.table()->viewport(), Qt::LeftButton, Qt::NoModifier, row1);
    EXPECT_EQ(players.player(1).cart, "01001");
    EXPECT_EQ(activated, (QList<int>{1, 1}));

    QList<int> released;
    // Connected only after the double clicks, so their releases are not in the list. The expected
    // pair is slot 2 followed by 2, the value of Qt::RightButton.
    QObject::connect(&pad, &uPad::HDItemMouseUp,
                     [&](int index, int button, int, float, float) { released << index << button; });
    QTest::mouseClick(pad.table()->viewport(), Qt::RightButton, Qt::NoModifier,
                      QPoint(20, pad.table()->rowViewportPosition(1) + 3));
    EXPECT_EQ(released, (QList<int>{2, 2}));

    // The browse button asks the host for a cart and puts it before the
    // current slot.
    QObject::connect(&pad, &uPad::BrowseForCart, [](QString &cart) { cart = "01003"; });
    // The current row decides where the browsed cart goes: row 1 is slot 2, so 01003 lands between
    // the two carts.
    pad.table()->setCurrentCell(1, 1);
    pad.findChild<QPushButton *>("cmdBrowse")->click();
    EXPECT_EQ(p.entries(), (QStringList{"01001", "01003", "01002"}));

    // Loop and hook stay with their slot.
    pad.setLoopMode(3, true);
    pad.RemoveItem(1);
    EXPECT_TRUE(pad.LoopMode(2));
    EXPECT_FALSE(pad.HookMode(2));
}

TEST(uPad, MixDownWritesTheSlotsAudioOneAfterAnother)
{
    PadStore store({});
    ASSERT_TRUE(store.ok);
    const QString one = store.folder.filePath("one.wav");
    const QString two = store.folder.filePath("two.wav");
    // At 8000 samples a second these files last 1 s and 2 s.
    ASSERT_TRUE(audiotest::writeWav(one, audiotest::Tone{8000, 1, 8000}));
    ASSERT_TRUE(audiotest::writeWav(two, audiotest::Tone{8000, 1, 16000, 880}));
    ASSERT_TRUE(store.store->ImportAudioFile("01001", one, audiostore::kImportNewAudio));
    ASSERT_TRUE(store.store->ImportAudioFile("01002", two, audiostore::kImportNewAudio));

    uPad pad;
    pad.setDuzoRazAudio(store.store);
    // The rate and channel count match the source files, so the sample counts of the mix can be
    // added up directly.
    audiofile::AudioFormat wav;
    wav.setType(audiofile::aftWAV);
    wav.setSampleRate(8000);
    wav.setChannels(1);
    wav.setBitsPerSample(16);
    const QString mix = store.folder.filePath("mix.wav");
    EXPECT_FALSE(pad.MixDown(mix, wav)) << "an empty pad";
    ASSERT_TRUE(pad.AddEntry(uPad::kPause));
    // Pauses have no audio, so a pad of nothing else has nothing to write and fails like an empty
    // one.
    EXPECT_FALSE(pad.MixDown(mix, wav)) << "a pad of pauses";

    pad.Clear();
    ASSERT_TRUE(pad.AddEntry("01001"));
    ASSERT_TRUE(pad.AddEntry(uPad::kPause));
    ASSERT_TRUE(pad.AddEntry("01002"));
    ASSERT_TRUE(pad.MixDown(mix, wav));
    audiofile::AudioFileInfo info;
    ASSERT_EQ(info.Open(mix), 0);
    EXPECT_EQ(info.SampleRate(), 8000);
    // 8000 + 0 + 16000 = 24000 samples.
    EXPECT_EQ(info.LengthInSamples(), 24000) << "1 s, nothing for the pause, 2 s";
}

TEST(uPad, LoopAndHookSwitchesReachThePlayer)
{
    PadStore store({{"01001", "Jingle", 20}, {"01002", "Bed", 30}});
    ASSERT_TRUE(store.ok);
    auto bed = store.store->GetHDItem("01002");
    // The hook start lies away from 0 and the loop count is neither 0 nor 1, so each switch leaves
    // a visible trace on the player.
    bed->setHookStart(12.5f);
    bed->setHookEnd(18);
    bed->setLoopStart(2);
    bed->setLoopEnd(6);
    bed->setLoopCount(3);
    ASSERT_EQ(store.store->SaveHDItem("01002", *bed, audiostore::kSaveEverything), audiostore::srOK);

    uPad pad;
    pad.setDuzoRazAudio(store.store);
    playerstest::TestPlayers players(3);
    pad.setPlayers(&players);
    ASSERT_TRUE(pad.AddEntry("01001"));
    ASSERT_TRUE(pad.AddEntry("01002"));
    // The same cart fills slots 2 and 3, so any difference in how they play comes from the slot's
    // switches and not from the cart.
    ASSERT_TRUE(pad.AddEntry("01002"));
    pad.setHookMode(2, true);
    pad.setLoopMode(3, true);

    // PlayItem returns the number of the player it used. Nothing is closed in between, so slots 1,
    // 2 and 3 take players 1, 2 and 3.
    EXPECT_EQ(pad.PlayItem(1), 1);
    EXPECT_FALSE(players.player(1).stopAtHookEnd);
    EXPECT_EQ(players.player(1).position, 0);
    EXPECT_EQ(pad.PlayItem(2), 2);
    EXPECT_EQ(players.player(2).state, audiostore::kPlayerPlaying);
    EXPECT_TRUE(players.player(2).stopAtHookEnd);
    // With the hook switch on, playing starts at the cart's hook start instead of 0.
    EXPECT_FLOAT_EQ(players.player(2).position, 12.5);
    EXPECT_EQ(players.player(2).cued->LoopCount(), 3) << "the loop switch is off: the cart's own passes";
    EXPECT_EQ(pad.PlayItem(3), 3);
    EXPECT_FALSE(players.player(3).stopAtHookEnd);
    EXPECT_EQ(players.player(3).cued->LoopCount(), 0) << "until stopped";
    // Asks the store again after slot 3 played with a count of 0, to show that the change stayed
    // with the playing.
    EXPECT_EQ(store.store->GetHDItem("01002")->LoopCount(), 3) << "the cart itself is not changed";
    // Zero is no valid player number and stands for a failed play.
    EXPECT_EQ(pad.PlayItem(1), 0) << "no closed player left";
}

TEST(uPad, AnItemThatIsNoCartStaysAsGiven)
{
    Pad p;
    ASSERT_TRUE(p.store.ok);
    uPad &pad = p.pad;
    auto clip = std::make_shared<audiostore::HDItem>();
    clip->setReference("<CLIP>");
    clip->setTitle("Clip (From Start) News");
    QSignalSpy changed(&pad, &uPad::ItemsChanged);
    // A null item is refused without an event, so the two additions that follow account for the
    // count of 2.
    EXPECT_FALSE(pad.AddHDItem(nullptr));
    ASSERT_TRUE(pad.AddEntry("01001"));
    ASSERT_TRUE(pad.AddHDItem(clip));
    EXPECT_EQ(changed.count(), 2);
    // The store cannot give it afresh, so a refresh keeps it.
    pad.Refresh();
    // Compares the pointers, so the refresh has to keep this very object and not an equal copy.
    EXPECT_EQ(pad.Item(2), clip);
    EXPECT_EQ(p.entries(), (QStringList{"01001", "<CLIP>"}));
    EXPECT_EQ(pad.table()->item(1, 1)->text(), "Clip (From Start) News");
}
