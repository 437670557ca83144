// The store's play log on both engines: an entry with its stamp, zero bytes
// of the line states included, reads back as written; the general playout
// object gives the log only while its store is open, and keeps this
// workstation's number and name.

#include "StoreTestSupport.h"

#include "audiostore/DuzoRazGeneral.h"
#include "audiostore/HDItem.h"
#include "audiostore/PlayLog.h"
#include "config/ProfileLocations.h"

#include "ScopedConfigFolders.h"

#include <QSysInfo>
#include <QTimeZone>

using audiostore::PlayLog;
using audiostore::PlayLogEntry;
using audiostore::PlayLogRecord;

class PlayLogTable : public storetest::StoreTest {};

TEST_P(PlayLogTable, AnEntryReadsBackAsWritten)
{
    PlayLog log(store.CatalogueConnection());
    PlayLogEntry entry;
    entry.Item = std::make_shared<audiostore::HDItem>();
    entry.Item->setReference(QStringLiteral("05001"));
    entry.Item->setTitle(QStringLiteral("Bulletin \u00e9t\u00e9 'quoted'"));
    entry.Length = 12.5;
    entry.Flags = 0x3000;
    entry.PlayerNumber = 3;
    entry.StartTime = QDateTime(QDate(2026, 12, 18), QTime(1, 2, 3), QTimeZone::utc());
    entry.UserName = QStringLiteral("ann");
    entry.ComputerName = QStringLiteral("studio-pc");
    entry.WorkstationNumber = 7;
    entry.ItemValue = -42;
    entry.LineStates = QByteArray(38, '\0');
    entry.LineStates[1] = char(0x01);
    entry.LineStates[37] = char(0x08);
    ASSERT_TRUE(log.Write(entry)) << log.LastError().toStdString();
    PlayLogEntry second = entry;
    second.Item.reset(); // a player that held nothing
    second.StartTime = entry.StartTime.addSecs(60);
    ASSERT_TRUE(log.Write(second)) << log.LastError().toStdString();

    QList<PlayLogRecord> records;
    ASSERT_TRUE(log.Read(entry.StartTime.addSecs(-1), entry.StartTime.addSecs(120), &records))
        << log.LastError().toStdString();
    ASSERT_EQ(records.size(), 2);
    const PlayLogRecord &r = records[0];
    EXPECT_GT(r.Entry, 0);
    EXPECT_EQ(r.PlayedUtc, entry.StartTime);
    EXPECT_EQ(r.Player, 3);
    EXPECT_EQ(r.Cart, QStringLiteral("05001"));
    EXPECT_EQ(r.Title, entry.Item->Title());
    EXPECT_FLOAT_EQ(r.Length, 12.5f);
    EXPECT_EQ(r.Flags, 0x3000);
    EXPECT_EQ(r.UserName, QStringLiteral("ann"));
    EXPECT_EQ(r.Computer, QStringLiteral("studio-pc"));
    EXPECT_EQ(r.Workstation, 7);
    EXPECT_EQ(r.ItemValue, -42);
    EXPECT_EQ(r.LineStates, entry.LineStates);
    EXPECT_TRUE(records[1].Cart.isEmpty());
    EXPECT_GT(records[1].Entry, r.Entry);
    // Outside the range: nothing.
    ASSERT_TRUE(log.Read(entry.StartTime.addSecs(3600), entry.StartTime.addSecs(7200), &records));
    EXPECT_TRUE(records.isEmpty());
}

NEWSROOM_ON_BOTH_ENGINES(PlayLogTable);

TEST(PlayLogOfTheWorkstation, PresentWhileTheStoreIsOpenWithTheWorkstationsValues)
{
    testsupport::ScopedConfigFolders folders;
    ASSERT_TRUE(config::SetProfileLocation("Profile1", config::plAudioStoreFolder, folders.path() + "/Store"));
    audiostore::DuzoRazGeneral general;
    EXPECT_FALSE(general.PlayLog());
    EXPECT_FALSE(general.setWorkstationNumber(2)); // no profile yet
    ASSERT_TRUE(general.OpenProfile("Profile1"));
    const auto log = general.PlayLog();
    ASSERT_TRUE(log);
    EXPECT_EQ(general.PlayLog(), log);
    PlayLogEntry entry;
    entry.LineStates = QByteArray(38, '\0');
    EXPECT_TRUE(log->Write(entry)) << log->LastError().toStdString();

    // No record yet: the computer's name stands for the workstation.
    EXPECT_EQ(general.WorkstationNumber(), 0);
    EXPECT_EQ(general.WorkstationName(), QSysInfo::machineHostName());
    ASSERT_TRUE(general.setWorkstationNumber(4));
    ASSERT_TRUE(general.setWorkstationName(QStringLiteral("  Newsbooth  ")));
    EXPECT_EQ(general.WorkstationNumber(), 4);
    EXPECT_EQ(general.Workstation(4).Name.trimmed(), QStringLiteral("Newsbooth"));
    EXPECT_TRUE(general.Workstation(5).Name.isEmpty());
    EXPECT_EQ(general.WorkstationName(), QStringLiteral("Newsbooth"));
    ASSERT_TRUE(general.setWorkstationName(QStringLiteral("   ")));
    EXPECT_EQ(general.WorkstationName(), QSysInfo::machineHostName());

    EXPECT_TRUE(general.Close());
    EXPECT_FALSE(general.PlayLog());
}
