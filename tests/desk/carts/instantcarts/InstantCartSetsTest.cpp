// The set files byte by byte, who may change a set, and playing an instant
// cart in the players.

#include "InstantCartsRun.h"

#include "utility/GlobalUtility.h"
#include "utility/UtilityObjects.h"
#include "trace/Trace.h"

#include "audiostore/Players.h"
#include "playout/PlayoutCodes.h"

#include <QDir>
#include <QFileInfo>
#include <functional>

using namespace InstantCartsFN;

namespace {

// Checks the set files at byte level, the right to change a set, and the choice of player when an
// instant cart is pressed. The file tests write known bytes to the shared file, call the get, save
// and delete functions, and compare what is left on disk. Tracing goes to a temporary folder at
// level 10, so a test can tell from trace() why a call was refused and not just that it was.
// PlayInstantCartCases builds on the same fixture and works from the current set in memory instead
// of a file.
class InstantCartSets : public instantcartstest::InstantCartsRun {
protected:
    void SetUp() override
    {
        InstantCartsRun::SetUp();
        qlGeneral::ResetTraceState();
        ql::globalUtility().setTraceFolder(m_traces.path() + "/");
        ql::globalUtility().setTraceLevel(10);
    }
    void TearDown() override
    {
        // Tracing stops before the base class tears down and before m_traces, a member of the
        // fixture, deletes its folder.
        ql::globalUtility().setTraceLevel(0);
        qlGeneral::ResetTraceState();
        InstantCartsRun::TearDown();
    }
    QString trace() const { return QString::fromUtf8(bytesOf(qlGeneral::CurrentTraceFile())); }
    // Records whose every byte is `fill` + its number.
    static QByteArray patterned(int records)
    {
        // Record 1 is filled with 0x41 ("A"), record 2 with "B" and so on, so a record that was
        // moved, cut or overwritten shows in a plain comparison.
        QByteArray bytes;
        for (int n = 1; n <= records; ++n)
            bytes += QByteArray(kRecordSize, char(0x40 + n));
        return bytes;
    }
    // Records count from 1: record 5 starts at 4 * 5376 = 21504. Past the end of the file mid()
    // gives fewer bytes or none, so a missing record fails the comparison instead of crashing.
    static QByteArray record(const QByteArray &file, int n) { return file.mid((n - 1) * kRecordSize, kRecordSize); }

    QTemporaryDir m_traces;
};

TEST_F(InstantCartSets, SetFilesKeepTheirRecordsByteForByte)
{
    // The cases run in order on the same shared file and one growing trace. A case that depends on
    // the file's earlier content must therefore write or remove the file first.
    struct Case {
        const char *name;
        std::function<void(const QString &file)> run;
    };
    const Case cases[] = {
        {"a partial last record cannot be read, the whole one before it can",
         [&](const QString &file) {
             // Two whole records end at byte 10752, so set 3 has just 100 of its 5376 bytes. The
             // title "kept" shows that a failed read leaves the caller's record as it was.
             QByteArray bytes = ICSetRecord::titled("One").toBytes() + ICSetRecord::titled("Two").toBytes();
             writeBytes(file, bytes + QByteArray(100, 'x'));
             ICSetRecord set = ICSetRecord::titled("kept");
             EXPECT_FALSE(GetICSet(3, true, set));
             EXPECT_TRUE(trace().contains("Exit GetICSet:Reference is outside of file"));
             EXPECT_EQ(FieldText(set.Title), "kept");
             EXPECT_TRUE(GetICSet(2, true, set));
             EXPECT_EQ(FieldText(set.Title), "Two");
         }},
        {"reference 0 is refused without touching the file",
         [&](const QString &file) {
             writeBytes(file, patterned(2));
             // Equal bytes would not reveal a file rewritten with the same content, so the time of
             // the last change is compared too.
             const QDateTime before = QFileInfo(file).lastModified();
             ICSetRecord set;
             EXPECT_FALSE(GetICSet(0, true, set));
             EXPECT_FALSE(SaveICSet({0, ICTypeShared, set}));
             EXPECT_FALSE(DeleteICSet({0, ICTypeShared, set}));
             EXPECT_TRUE(trace().contains("Exit GetICSet:Invalid Reference"));
             EXPECT_EQ(bytesOf(file), patterned(2));
             EXPECT_EQ(QFileInfo(file).lastModified(), before);
         }},
        {"set 5 saved into a missing file comes after four zero records",
         [&](const QString &file) {
             // Five records of 5376 bytes make 26880. The gap before set 5 must be zeros, or sets
             // 1 to 4 would read as whatever bytes happened to be there.
             QFile::remove(file);
             ASSERT_TRUE(SaveICSet({5, ICTypeShared, ICSetRecord::titled("Five")}));
             const QByteArray bytes = bytesOf(file);
             ASSERT_EQ(bytes.size(), 26880);
             EXPECT_EQ(bytes.left(4 * kRecordSize), QByteArray(4 * kRecordSize, '\0'));
             EXPECT_EQ(record(bytes, 5), ICSetRecord::titled("Five").toBytes());
         }},
        {"set 2 of 4 rewrites its own bytes only",
         [&](const QString &file) {
             writeBytes(file, patterned(4));
             ASSERT_TRUE(SaveICSet({2, ICTypeShared, ICSetRecord::titled("Two")}));
             QByteArray expected = patterned(4);
             // Set 2 starts at (2 - 1) * 5376. The replacement has the same length, so sets 3 and
             // 4 must keep their places.
             expected.replace(5376, kRecordSize, ICSetRecord::titled("Two").toBytes());
             EXPECT_EQ(bytesOf(file), expected);
         }},
        {"titles are cut to 64 characters and padded with spaces",
         [&](const QString &file) {
             // The title fills bytes 4 to 67. Byte 68 is the first one after it, and its zero
             // shows that the six characters too many did not spill over; "abc" needs 61 spaces to
             // reach 64.
             const QString seventy = QString(70, QLatin1Char('t'));
             ASSERT_TRUE(SaveICSet({1, ICTypeShared, ICSetRecord::titled(seventy)}));
             ASSERT_TRUE(SaveICSet({2, ICTypeShared, ICSetRecord::titled("abc")}));
             const QByteArray bytes = bytesOf(file);
             EXPECT_EQ(bytes.mid(4, 64), QByteArray(64, 't'));
             EXPECT_EQ(bytes.at(68), '\0');
             EXPECT_EQ(record(bytes, 2).mid(4, 64), QByteArray("abc") + QByteArray(61, ' '));
         }},
        {"reserved fields survive a read and a save, and so does an accented title",
         [&](const QString &file) {
             QByteArray original = ICSetRecord::titled(QString::fromUtf8("Café news")).toBytes();
             // The four bytes before the title become 0x11, 0x22, 0x33 and 0x44. Reserved1 is the
             // first two with the low byte first, hence 0x2211 below.
             for (int b : {0, 1, 2, 3})
                 original[b] = char(0x11 * (b + 1));
             // Each byte between the title and the first cart at 256 holds its own offset, so a
             // field lost or shifted by the round trip shows up.
             for (int b = 68; b < 256; ++b)
                 original[b] = char(b);
             // The "é" is the title's fourth character and takes the single byte 0xE9. As UTF-8 it
             // would take two and shift the rest of the title.
             EXPECT_EQ(original.at(4 + 3), char(0xE9));
             writeBytes(file, original);
             ICSetRecord set;
             ASSERT_TRUE(GetICSet(1, true, set));
             EXPECT_EQ(FieldText(set.Title), QString::fromUtf8("Café news"));
             EXPECT_EQ(set.Reserved1, 0x2211);
             ASSERT_TRUE(SaveICSet({1, ICTypeShared, set}));
             EXPECT_EQ(bytesOf(file), original);
         }},
        {"deleting set 2 of 4 moves 3 and 4 down and leaves no backup",
         [&](const QString &file) {
             writeBytes(file, patterned(4));
             // The record passed is empty: the set to delete is found by its reference alone. What
             // was set 3 becomes set 2 afterwards, so a reference kept from before a deletion may
             // point at another set.
             ASSERT_TRUE(DeleteICSet({2, ICTypeShared, {}}));
             const QByteArray all = patterned(4);
             EXPECT_EQ(bytesOf(file), record(all, 1) + record(all, 3) + record(all, 4));
             EXPECT_FALSE(QFile::exists(QFileInfo(file).absolutePath() + "/SharedICs.old"));
             EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList({"*.TMP", "*.tmp"}, QDir::Files), QStringList());
         }},
        {"deleting set 7 of 4 is refused and changes nothing",
         [&](const QString &file) {
             writeBytes(file, patterned(4));
             EXPECT_FALSE(DeleteICSet({7, ICTypeShared, {}}));
             EXPECT_EQ(bytesOf(file), patterned(4));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.run(sharedFile());
    }
}

TEST_F(InstantCartSets, PersonalSetsFollowTheUserAndSharedOnesNeedTheRight)
{
    // The personal file's path contains the user's number. With nobody logged on there is no path,
    // and the save has to fail.
    EXPECT_EQ(personalFile(), QString()); // nobody logged on
    EXPECT_FALSE(SaveICSet({1, ICTypePersonal, ICSetRecord::titled("Mine")}));
    logOn("ann");
    EXPECT_EQ(personalFile(), QDir(store->AudioStoreFolder())
                                  .filePath(QStringLiteral("PersonalSets/%1/PersonalICs.ic3").arg(user()->UserNumber())));
    EXPECT_TRUE(SaveICSet({1, ICTypePersonal, ICSetRecord::titled("Mine")}));

    struct Case {
        const char *user; // "" for nobody
        int32_t kind;
        bool editable;
    };
    // Bob has the right to change shared sets and ann has not. Her own personal set needs no such
    // right, and a network set is closed even to bob.
    for (const Case &c : {Case{"", ICTypeShared, false}, Case{"ann", ICTypeShared, false},
                          Case{"bob", ICTypeShared, true}, Case{"ann", ICTypePersonal, true},
                          Case{"bob", ICTypeNetwork, false}}) {
        // Logging out first keeps the user of the row before from counting in this one, which
        // matters for the row with no user.
        directory->LogoutUser();
        if (*c.user)
            logOn(c.user);
        EXPECT_EQ(CanEditICSet({1, c.kind, {}}), c.editable) << c.user << " " << c.kind;
    }
}

TEST_F(InstantCartSets, WithNoPlayerSetUpAPressSaysSoInPlainWords)
{
    startPlayers(0);
    ICSetRecord record = ICSetRecord::titled("On air");
    record.Carts[0] = "101";
    CurrentICSet() = {1, ICTypeShared, record};
    auto &answerer = testsupport::TestEnvironment::instance().answerer();
    answerer.clear();
    struct Case {
        int16_t source;
        int told; // boxes shown by the press
    };
    // A press by key, mouse or command is told in a box, while hardware and internal sources get
    // the answer 0 and the trace line without one.
    for (const Case &c : {Case{audiostore::psKey, 1}, Case{audiostore::psMouse, 1}, Case{audiostore::psCommand, 1},
                          Case{audiostore::psHardware, 0}, Case{audiostore::psInternal, 0}}) {
        SCOPED_TRACE(c.source);
        // The answerer keeps its boxes from row to row, so each row compares the count before and
        // after its own press.
        const qsizetype before = answerer.shown(QStringLiteral("msgbox")).size();
        bool cueOnly = false;
        int16_t source = c.source;
        EXPECT_EQ(PlayInstantCart(1, cueOnly, source), 0);
        const auto shown = answerer.shown(QStringLiteral("msgbox"));
        ASSERT_EQ(shown.size() - before, c.told);
        if (c.told) {
            EXPECT_EQ(shown.last().prompt, QStringLiteral("No player is set up on this workstation, so nothing can be "
                                                          "played.\n\nSet the number of players under Settings, "
                                                          "Audio Settings, then start the program again."));
        }
    }
    EXPECT_TRUE(trace().contains("Exit PlayInstantCart as no player found"));
}

// Sets up three players and a current set with carts 101 and 102 under 1 and 2 and the rest empty.
// The set is put straight into CurrentICSet(), and a test may change it there between presses.
// press() returns the number of the player that took the cart, or 0 if none did; players keep
// their state between presses, so the order of presses within a test counts.
class PlayInstantCartCases : public InstantCartSets {
protected:
    void SetUp() override
    {
        InstantCartSets::SetUp();
        startPlayers(3);
        ICSetRecord record = ICSetRecord::titled("On air");
        record.Carts[0] = "101";
        record.Carts[1] = "102";
        CurrentICSet() = {1, ICTypeShared, record};
    }
    audiostore::Player &player(int n) { return *AudioPlayer_FN::Players()->Item(int16_t(n)); }
    int16_t press(int16_t index, bool cueOnly = false)
    {
        int16_t source = audiostore::psKey;
        return PlayInstantCart(index, cueOnly, source);
    }
    // The toggle is a preference of the user logged on, so it is set after logOn() and has no
    // effect once that user logs out.
    void toggle(bool on) { user()->AudioWallPreferences().SetPreference("ToggleInstantCarts", on); }
};

TEST_F(PlayInstantCartCases, RefusalsAnswerZeroWithTheirTrace)
{
    // 0 and 21 lie just outside the carts 1 to 20. The network row uses cart 1, which is filled,
    // so the refusal there comes from the kind of set; the last row goes back to a shared set,
    // where cart 3 is empty.
    struct Case {
        int16_t index;
        int32_t kind;
        const char *trace;
    };
    for (const Case &c : {Case{0, ICTypeShared, "Exit PlayInstantCart as invalid Reference \n"},
                          Case{21, ICTypeShared, "Exit PlayInstantCart as invalid Reference \n"},
                          Case{1, ICTypeNetwork, "Finish PlayInstantCart (Split)"},
                          Case{3, ICTypeShared, "Exit PlayInstantCart as the instant cart is empty"}}) {
        // The kind is set again for each row, or the network kind would still be in force for the
        // row after it.
        CurrentICSet().ICType = c.kind;
        EXPECT_EQ(press(c.index), 0) << c.index;
        EXPECT_TRUE(trace().contains(QString::fromLatin1(c.trace))) << c.trace;
    }
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(player(n).State(), audiostore::kPlayerClosed);
}

TEST_F(PlayInstantCartCases, WithTheToggleAPressActsOnThePlayerHoldingTheCart)
{
    logOn("ann");
    toggle(true);
    auto item = store->GetHDItem("101");
    struct Case {
        bool playing; // the cart plays in player 3, else it is cued there
        bool cueOnly;
        int32_t after;
    };
    // Cart 101 sits in player 3 although player 1 is free. A press stops it if it is playing, a
    // cue-only press takes it back to cued, and a press on the cued cart starts it.
    for (const Case &c : {Case{true, false, audiostore::kPlayerClosed}, Case{true, true, audiostore::kPlayerCued},
                          Case{false, false, audiostore::kPlayerPlaying}}) {
        auto players = AudioPlayer_FN::Players();
        // Player 3 is closed first so that each row loads the cart afresh and does not start from
        // the state the last press left.
        players->Item(3)->Close();
        ASSERT_TRUE(players->PlayItem(3, *item, !c.playing, audiostore::psInternal));
        EXPECT_EQ(press(1, c.cueOnly), 3) << c.playing << c.cueOnly;
        EXPECT_EQ(player(3).State(), c.after) << c.playing << c.cueOnly;
        EXPECT_EQ(player(1).State(), audiostore::kPlayerClosed);
    }
}

TEST_F(PlayInstantCartCases, WithoutTheTogglePlayersAreChosenWithinTheBounds)
{
    // Toggle off: the same cart twice plays again in the player holding it.
    logOn("ann");
    toggle(false);
    // The first press takes player 1 and the second finds cart 101 there already. It plays again
    // in place and does not take the free player 2.
    EXPECT_EQ(press(1), 1);
    EXPECT_EQ(press(1), 1);
    EXPECT_EQ(player(1).State(), audiostore::kPlayerPlaying);
    EXPECT_EQ(player(2).State(), audiostore::kPlayerClosed);

    // Nobody logged on: no toggle, so the held cart is not stopped.
    toggle(true);
    // Ann's toggle is on when she logs out. Were it still applied, this press would close player 1
    // as in the toggle test; instead the cart goes on playing.
    directory->LogoutUser();
    EXPECT_EQ(press(1), 1);
    EXPECT_EQ(player(1).State(), audiostore::kPlayerPlaying);

    // Cue only takes the next closed player within the bounds.
    settings->setPlayerChoiceFirst(2);
    settings->setPlayerChoiceLast(2);
    EXPECT_EQ(press(2, true), 2);
    EXPECT_EQ(player(2).State(), audiostore::kPlayerCued);
    // Pressed again, the player holding the cart plays it.
    EXPECT_EQ(press(2), 2);
    EXPECT_EQ(player(2).State(), audiostore::kPlayerPlaying);
    // Player 2 plays cart 102 now: nothing is left between the bounds for 104.
    CurrentICSet().Record.Carts[2] = "104";
    // Player 3 is closed and could take the cart, but it lies outside the bounds 2 to 2. The press
    // answers 0 and does not look further.
    EXPECT_EQ(press(3), 0);
    EXPECT_TRUE(trace().contains("Exit PlayInstantCart as no player found"));
    EXPECT_EQ(player(3).State(), audiostore::kPlayerClosed);
}

TEST(InstantCartRecord, EveryByteOfItsTextsReadsAndWritesBackAsItself)
{
    // In the fill below 7 is odd, so i * 7 taken modulo 256 gives each byte value once in any 256
    // bytes in a row, and each cart field therefore holds all of them. The two replacements put in
    // as many bytes as they take out, which keeps the record's length and its later fields in
    // place.
    QByteArray bytes(kRecordSize, '\0');
    // Every byte value in the title and the carts, the five Windows-1252 leaves unused among them.
    for (int i = 4; i < kRecordSize; ++i)
        bytes[i] = char((i * 7) & 0xFF);
    // A title in Windows-1252 that is also valid UTF-8 ("CafÃ©").
    bytes.replace(4, 6, "Caf\xC3\xA9 ");
    // A cart that begins with a byte-order mark.
    bytes.replace(256 + 3 * 256, 6, "\xEF\xBB\xBF" "123");
    // Carts[3] starts at 256 + 3 * 256 = 1024, where the byte-order mark was written.
    const ICSetRecord record = ICSetRecord::fromBytes(bytes);
    // C3 A9 must come back as two characters. A reader that tried UTF-8 first would make one "é"
    // of it and write back a different byte. The mark on the cart must likewise stay as three
    // characters and not be dropped.
    EXPECT_EQ(record.Title.left(5), QString::fromUtf8("Caf\u00C3\u00A9"));
    EXPECT_EQ(record.Carts[3].left(6), QString::fromUtf8("\u00EF\u00BB\u00BF123"));
    // One character for each byte, padding and zeros included, is what lets the record be written
    // back unchanged.
    EXPECT_EQ(record.Title.size(), 64);
    for (const QString &cart : record.Carts)
        EXPECT_EQ(cart.size(), 256);
    EXPECT_EQ(record.toBytes(), bytes);
    // A character the code page lacks still becomes "?".
    EXPECT_EQ(ICSetRecord::titled(QString::fromUtf8("\u0101")).toBytes().at(4), '?');
}

} // namespace
