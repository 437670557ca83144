// The stamp a play-log entry gets before it is written: who played it, on
// which computer and workstation, the item's value when asked for, and one
// bit per studio line that is on.

#include "carts/Hardware3_FN.h"
#include "SystemDirectory.h"
#include "players/AudioPlayer_FN.h"
#include "run/ProgramObjects.h"

#include "audiostore/DuzoRazGeneral.h"
#include "audiostore/HDItem.h"
#include "audiostore/PlayLogEntry.h"
#include "config/ProfileLocations.h"
#include "directory/Applications.h"
#include "directory/Directory.h"

#include "ScopedConfigFolders.h"

#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Hardware cards and program objects are shared by the whole process, so TearDown puts them back;
// a line left on or a directory left set would show up in the next test's stamp.
class PlayLogStamp : public ::testing::Test {
protected:
    void TearDown() override
    {
        Hardware3_FN::ResetHardwareCards();
        desk::programObjects().Directory.reset();
        desk::programObjects().DuzoRazGeneral.reset();
    }
    static void setLine(int16_t n, bool on)
    {
        Hardware3_FN::HardwareCards()[size_t((n - 1) / 100)].Lines[size_t((n - 1) % 100)].State = on;
    }
    static audiostore::PlayLogEntry entry(int32_t flags)
    {
        audiostore::PlayLogEntry e;
        e.Item = std::make_shared<audiostore::HDItem>();
        e.Item->setReference(QStringLiteral("5000"));
        // The stamped value comes from this field: the text "42" arrives in the entry as the
        // number 42, and only when the flags ask for it.
        e.Item->setCustomField(1, QStringLiteral("42"));
        e.Flags = flags;
        return e;
    }
};

} // namespace

TEST_F(PlayLogStamp, WithoutAUserOrWorkstationTheStampSaysSo)
{
    AudioPlayer_FN::FillPlayLogEntry(nullptr); // nothing to stamp
    audiostore::PlayLogEntry e = entry(0);
    AudioPlayer_FN::FillPlayLogEntry(&e);
    EXPECT_EQ(e.UserName, QStringLiteral("<Unknown>"));
    EXPECT_EQ(e.ComputerName, QSysInfo::machineHostName());
    EXPECT_EQ(e.WorkstationNumber, 0);
    EXPECT_EQ(e.ItemValue, 0); // not asked for
    EXPECT_EQ(e.LineStates, QByteArray(38, '\0'));
}

TEST_F(PlayLogStamp, OneBitPerLineThatIsOn)
{
    struct Case {
        QList<int16_t> on;
        QList<QPair<int, uint8_t>> bytes; // the bytes that are not 0
    };
    for (const Case &c :
         {Case{{9}, {{1, 0x01}}}, Case{{1, 8}, {{0, 0x81}}}, Case{{300, 297}, {{37, 0x09}}}, Case{{}, {}}}) {
        // Without this the lines of the previous case would still be on and add their bits.
        Hardware3_FN::ResetHardwareCards();
        for (const int16_t line : c.on)
            setLine(line, true);
        audiostore::PlayLogEntry e = entry(0);
        AudioPlayer_FN::FillPlayLogEntry(&e);
        QByteArray expected(38, '\0');
        for (const auto &[index, value] : c.bytes)
            expected[index] = char(value);
        EXPECT_EQ(e.LineStates, expected) << c.on.size();
    }
}

TEST_F(PlayLogStamp, TheUserTheWorkstationAndTheItemsValue)
{
    testsupport::ScopedConfigFolders folders;
    QTemporaryDir folder;
    QString error;
    auto directory = testsupport::openDirectoryAsSystem(database::DatabaseAddress{folder.path(), {}, "Directory"}, &error);
    ASSERT_TRUE(directory) << error.toStdString();
    auto ann = directory->CreateUser("ann", "Ann Author");
    ASSERT_TRUE(directory->SaveUser(*ann));
    ASSERT_TRUE(directory->SetPassword(*ann, "pw"));
    ASSERT_EQ(directory->LoginWithPassword("ann", "pw", directory::kNewsApplication, "Kelvane"),
              directory::LoginResult::LoggedIn);
    ASSERT_TRUE(config::SetProfileLocation("Profile1", config::plAudioStoreFolder, folder.filePath("store")));
    auto general = std::make_shared<audiostore::DuzoRazGeneral>();
    ASSERT_TRUE(general->OpenProfile("Profile1"));
    ASSERT_TRUE(general->setWorkstationNumber(7));
    desk::programObjects().Directory = directory;
    desk::programObjects().DuzoRazGeneral = general;

    // The item holds a value here too, but 0x1000 does not ask for it; 0x2000 below does.
    audiostore::PlayLogEntry plain = entry(0x1000);
    AudioPlayer_FN::FillPlayLogEntry(&plain);
    EXPECT_EQ(plain.UserName, QStringLiteral("ann"));
    EXPECT_EQ(plain.WorkstationNumber, 7);
    EXPECT_EQ(plain.ItemValue, 0);

    audiostore::PlayLogEntry valued = entry(0x2000);
    AudioPlayer_FN::FillPlayLogEntry(&valued);
    EXPECT_EQ(valued.ItemValue, 42);
    audiostore::PlayLogEntry noItem = entry(0x2000);
    // The value is asked for with no item to read it from, so it stays 0.
    noItem.Item.reset();
    AudioPlayer_FN::FillPlayLogEntry(&noItem);
    EXPECT_EQ(noItem.ItemValue, 0);
    general->Close();
}
