// A station database's log on each engine: hours written, found, replaced in
// one transaction (a refused write keeps the old hour) and deleted by the
// hour mask; advert logs read into advert entries; the configuration.

#include "DatabaseFixture.h"

#include "stationlog/AdvertLogImporter.h"
#include "stationlog/StationDatabases.h"
#include "stationlog/StationLogDatabase.h"


using namespace stationlog;

namespace {

StationLogItem entry(int32_t kind, const QString &title, const QString &cart = {}, float duration = 0.0f,
                     float time = 0.0f)
{
    StationLogItem item;
    item.ItemType = kind;
    item.Title = title;
    item.HDReference = cart;
    item.Duration = duration;
    item.PlayLength = item.Length();
    item.Time = time;
    return item;
}

StationLogItemList listOf(std::initializer_list<StationLogItem> items)
{
    StationLogItemList list;
    for (const StationLogItem &item : items)
        list.Append(item);
    return list;
}

QStringList titles(const StationLogItemList &list)
{
    QStringList result;
    for (const StationLogItem &item : list.Items())
        result << item.Title;
    return result;
}

} // namespace

class StationLogDatabaseTest : public testdb::DatabaseFixture {
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_name = uniqueName(QStringLiteral("log"));
        extraDatabase(m_name, false);
        StationDatabases databases(stations(), address().connectText);
        ASSERT_TRUE(databases.CreateDatabase(m_name, "Coast FM")) << databases.LastError().toStdString();
        ASSERT_EQ(log.Open(stations(), address().connectText, m_name.toUpper(), 3), 0)
            << log.LastError().toStdString();
    }
    void TearDown() override
    {
        log.Close();
        DatabaseFixture::TearDown();
    }
    QString stations() const { return folder() + "/Stations"; }
    // Makes write statements on the log fail for entries titled "Refuse".
    void refuseTitle()
    {
        auto &c = *log.connection();
        if (isServer()) {
            ASSERT_TRUE(c.exec("CREATE FUNCTION refuse_log() RETURNS trigger AS $$ BEGIN "
                               "IF NEW.\"Title\" = 'Refuse' THEN RAISE EXCEPTION 'refused'; END IF; "
                               "RETURN NEW; END $$ LANGUAGE plpgsql"))
                << c.lastError().toStdString();
            ASSERT_TRUE(c.exec("CREATE TRIGGER refuse_log BEFORE INSERT ON \"LogItems\" "
                               "FOR EACH ROW EXECUTE FUNCTION refuse_log()"))
                << c.lastError().toStdString();
        } else {
            ASSERT_TRUE(c.exec("CREATE TRIGGER refuse_log BEFORE INSERT ON \"LogItems\" "
                               "WHEN NEW.\"Title\" = 'Refuse' BEGIN SELECT RAISE(ABORT, 'refused'); END"))
                << c.lastError().toStdString();
        }
    }

    QString m_name;
    StationLogDatabase log;
};

TEST_P(StationLogDatabaseTest, OpensOnlyStationDatabasesThatExist)
{
    StationLogDatabase other;
    EXPECT_EQ(other.Open(stations(), address().connectText, "Missing", 3), StationLogDatabase::orNoSuchDatabase);
    EXPECT_FALSE(other.IsOpen());
    EXPECT_EQ(other.Open(stations(), address().connectText, "../Stations", 3),
              StationLogDatabase::orNoSuchDatabase);
    EXPECT_EQ(other.HourPosition({46000, 3600}), 0);
    EXPECT_FALSE(other.WriteHour(listOf({entry(98, "Header")}), {46000, 3600}, true));
}

TEST_P(StationLogDatabaseTest, AnHourIsWrittenFoundAndReplacedInOneTransaction)
{
    const LogHourStamp nine{46000, 9 * 3600}, ten{46000, 10 * 3600};
    EXPECT_EQ(log.HourPosition(nine), 0);
    StationLogItem header = entry(sliHourHeader, "Orvella News Bulletin for 09:00:00");
    header.Day = nine.Day;
    header.Time = nine.Time;
    header.Stamp = nine;
    header.ClassCode = 2;
    header.SetLevels(50, 50);
    header.HeaderOption1 = 1.0;
    StationLogItem story = entry(sliText, "Floods", {}, 42.5f);
    story.Text = "Rivers rose overnight.\nRoads closed.";
    story.Text1 = "...for the valley.";
    ASSERT_TRUE(log.WriteHour(listOf({header, story, entry(sliCart, "Weather", "4711", 30)}), nine, true))
        << log.LastError().toStdString();
    ASSERT_TRUE(log.WriteHour(listOf({entry(sliHourHeader, "Ten")}), ten, false));

    const int32_t position = log.HourPosition(nine);
    ASSERT_GT(position, 0);
    std::optional<StationLogItem> first = log.ItemAt(position);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, header); // every field comes back
    const StationLogItemList hour = log.ReadHour(nine);
    ASSERT_EQ(hour.Count(), 3);
    EXPECT_EQ(hour.Item(2), story);
    EXPECT_EQ(hour.Item(3).HDReference, "4711");
    EXPECT_FALSE(log.ItemAt(0));

    // Without replacing, an existing hour is refused; a refused write keeps
    // the old hour whole; a good one replaces it and leaves other hours.
    EXPECT_FALSE(log.WriteHour(listOf({entry(sliHourHeader, "Other")}), nine, false));
    refuseTitle();
    EXPECT_FALSE(log.WriteHour(listOf({entry(sliHourHeader, "New"), entry(sliCart, "Refuse", "1")}), nine, true));
    EXPECT_FALSE(log.LastError().isEmpty());
    EXPECT_EQ(titles(log.ReadHour(nine)), QStringList({"Orvella News Bulletin for 09:00:00", "Floods", "Weather"}));
    ASSERT_TRUE(log.WriteHour(listOf({entry(sliHourHeader, "New"), entry(sliCart, "Sport", "12")}), nine, true));
    EXPECT_EQ(titles(log.ReadHour(nine)), QStringList({"New", "Sport"}));
    EXPECT_EQ(titles(log.ReadHour(ten)), QStringList({"Ten"}));
}

TEST_P(StationLogDatabaseTest, HoursAreDeletedInTheirRangeWhereTheMaskSaysSo)
{
    const int32_t monday = 45999;
    ASSERT_EQ(QDate(1899, 12, 30).addDays(monday).dayOfWeek(), 1);
    const QList<LogHourStamp> hours{
        {monday, 8 * 3600}, {monday, 9 * 3600}, {monday + 1, 8 * 3600}, {monday + 2, 8 * 3600}};
    for (const LogHourStamp &hour : hours)
        ASSERT_TRUE(log.WriteHour(listOf({entry(sliHourHeader, "H")}), hour, true));
    QString mask(168, QLatin1Char('Y'));
    mask[9] = QLatin1Char('N'); // Monday 09:00 kept
    EXPECT_FALSE(log.DeleteHours(hours[0], hours[2], "YYY"));
    ASSERT_TRUE(log.DeleteHours(hours[0], hours[2], mask)) << log.LastError().toStdString();
    EXPECT_EQ(log.HourPosition(hours[0]), 0);
    EXPECT_NE(log.HourPosition(hours[1]), 0);
    EXPECT_EQ(log.HourPosition(hours[2]), 0);
    EXPECT_NE(log.HourPosition(hours[3]), 0); // outside the range
}

TEST_P(StationLogDatabaseTest, TheImporterReadsADaysAdvertsAtTheirBreakTimes)
{
    const int32_t day = 46000;
    ASSERT_TRUE(log.WriteAdvertLog(day, listOf({entry(0, "Tyres", "801", 30, 32400), entry(0, "Bakery", "802", 20, 32400),
                                                entry(0, "Late", "803", 10, 36000)})));
    ASSERT_TRUE(log.WriteAdvertLog(day + 1, listOf({entry(0, "Tomorrow", "804", 10, 32400)})));
    EXPECT_EQ(log.GetAdvertLog(day, 0).Count, 3);
    EXPECT_EQ(log.GetAdvertLog(day - 1, 0).Count, 0);

    AdvertLogImporter importer;
    importer.SetDatabase(&log);
    importer.SetConfigurationValue(log.Configuration().MaximumAdvertsPerBreak());
    EXPECT_EQ(importer.Import(log.GetAdvertLog(day, 0), false, -1, -1.0f), 3);
    const StationLogItemList &adverts = importer.List();
    EXPECT_EQ(titles(adverts), QStringList({"Tyres", "Bakery", "Late"}));
    EXPECT_EQ(adverts.Item(1).ItemType, sliAdvertBreak);
    EXPECT_EQ(adverts.Item(1).Day, day);
    EXPECT_EQ(adverts.Item(2).PlayLength, 20.0f);
    EXPECT_EQ(adverts.FindFirst(sliAdvertBreak, 36000), 3);
    EXPECT_EQ(adverts.FindFirst(sliAdvertBreak, 30000), 0);

    // The configuration's most adverts a break, kept in the database.
    ASSERT_TRUE(log.SetConfigurationValue(StationLogConfiguration::kMaximumAdvertsPerBreak, 1));
    StationLogDatabase again;
    ASSERT_EQ(again.Open(stations(), address().connectText, m_name, 1), 0);
    EXPECT_EQ(again.Configuration().MaximumAdvertsPerBreak(), 1);
    importer.SetConfigurationValue(again.Configuration().MaximumAdvertsPerBreak());
    EXPECT_EQ(importer.Import(log.GetAdvertLog(day, 0), false, -1, -1.0f), 2);
    EXPECT_EQ(titles(importer.List()), QStringList({"Tyres", "Late"}));
    EXPECT_FALSE(again.WriteHour(listOf({entry(sliHourHeader, "H")}), {day, 0}, true)); // opened for reading
}

NEWSROOM_ON_BOTH_ENGINES(StationLogDatabaseTest);
