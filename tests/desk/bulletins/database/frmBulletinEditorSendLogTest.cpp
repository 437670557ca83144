// Sending a fixed bulletin to a station database's log on both engines,
// inside a main window run with the scripted answerer: an hour already in
// the log is overwritten only after Yes and whole (a refused write keeps the
// old hour and says so), and a day's adverts take the place of a break.
#include "../BulletinEditorRun.h"

#include "../../../common/widgets/WindowDriver.h"
#include "../../main/database/KelvaneDatabaseFixture.h"

#include "bulletins/frmBulletinEditorSend.h"

#include "audiostore/DuzoRazGeneral.h"
#include "config/ProfileLocations.h"
#include "database/Connection.h"
#include "run/ProgramObjects.h"
#include "services/Clock.h"
#include "services/Interaction.h"
#include "stationlog/StationDatabases.h"
#include "stationlog/StationLogDatabase.h"
#include "utility/DateUtility.h"
#include "widgets/windows/frmDatePicker.h"

#include <QPushButton>
#include <QTest>

using namespace stationlog;

namespace {

QStringList kinds(const StationLogItemList &list)
{
    QStringList result;
    for (const StationLogItem &item : list.Items())
        result << QString::number(item.ItemType) + QLatin1Char(':') + item.Title;
    return result;
}

StationLogItem advertAt(float time, const QString &title, const QString &cart)
{
    StationLogItem item;
    item.ItemType = sliAdvertBreak;
    item.Time = time;
    item.Title = title;
    item.HDReference = cart;
    item.Duration = 30;
    return item;
}

class frmBulletinEditorSendLog : public KelvaneDatabaseFixture {
protected:
    void SetUp() override
    {
        KelvaneDatabaseFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The date picker's own loop must not end at once after an earlier
        // test's main window closed.
        kelvanetest::clearApplicationExit();
        ASSERT_TRUE(run->firstRun()) << run->trace().toStdString();
        run->answerer().clear();
        m_previousClock = services::installClock(std::make_shared<services::FakeClock>(
            QDateTime(QDate(2026, 3, 14), QTime(8, 20, 0), Qt::LocalTime)));
        m_name = uniqueName(QStringLiteral("coast"));
        extraDatabase(m_name, false);
        const QString stations = folder() + QStringLiteral("/Stations");
        auto &general = *desk::programObjects().DuzoRazGeneral;
        general.SetLocation(config::plStationDatabaseFolder, stations);
        general.SetLocation(config::plNewsDatabaseConnection, address().connectText);
        StationDatabases databases(stations, address().connectText);
        ASSERT_TRUE(databases.CreateDatabase(m_name, "Coast FM")) << databases.LastError().toStdString();
        ASSERT_EQ(log.Open(stations, address().connectText, m_name, 3), 0) << log.LastError().toStdString();
    }
    void TearDown() override
    {
        log.Close();
        services::installClock(m_previousClock);
        run.reset();
        KelvaneDatabaseFixture::TearDown();
    }

    services::ScriptedInteraction &answerer() { return run->answerer(); }
    QStringList prompts() const
    {
        QStringList shown;
        for (const auto &box : run->answerer().shown(QStringLiteral("msgbox")))
            shown << box.prompt;
        return shown;
    }
    std::shared_ptr<newscore::cNewsBulletin> fixed(const QList<std::shared_ptr<newscore::iNewsItem>> &items)
    {
        auto bulletin = bulletintest::bulletinOf(QStringLiteral("Breakfast"), items);
        bulletin->setBulletinType(newscore::btTemplate);
        bulletin->setStationDatabase(m_name);
        bulletin->setBulletinTime(9 * 3600);
        return bulletin;
    }
    std::shared_ptr<newscore::cNewsAudio> sport()
    {
        auto item = bulletintest::audio(QStringLiteral("Sport"), 12);
        item->setHDReference(QStringLiteral("3102"));
        item->setReference(21);
        return item;
    }
    // Sends to the log, the picker taking its proposal (or cancelled).
    bool sendToLog(const std::shared_ptr<newscore::cNewsBulletin> &bulletin, bool pick = true)
    {
        testwindows::whenShown<ql::frmDatePicker>([pick](ql::frmDatePicker *picker) {
            QTest::mouseClick(pick ? picker->cmdOK : picker->cmdCancel, Qt::LeftButton);
        });
        return desk::SendBulletinToLog(bulletin);
    }
    void refuseSport()
    {
        auto &c = *log.connection();
        if (isServer()) {
            ASSERT_TRUE(c.exec("CREATE FUNCTION refuse_sport() RETURNS trigger AS $$ BEGIN "
                               "IF NEW.\"Title\" = 'Sport' THEN RAISE EXCEPTION 'refused'; END IF; "
                               "RETURN NEW; END $$ LANGUAGE plpgsql"));
            ASSERT_TRUE(c.exec("CREATE TRIGGER refuse_sport BEFORE INSERT ON \"LogItems\" "
                               "FOR EACH ROW EXECUTE FUNCTION refuse_sport()"));
        } else {
            ASSERT_TRUE(c.exec("CREATE TRIGGER refuse_sport BEFORE INSERT ON \"LogItems\" "
                               "WHEN NEW.\"Title\" = 'Sport' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        }
    }
    void allowSport()
    {
        ASSERT_TRUE(log.connection()->exec(isServer() ? "DROP TRIGGER refuse_sport ON \"LogItems\""
                                                      : "DROP TRIGGER refuse_sport"));
    }
    int32_t today() const { return ql::dayNumberOf(QDate(2026, 3, 14)); }

    QString m_name;
    StationLogDatabase log;
    std::shared_ptr<services::Clock> m_previousClock;
};

TEST_P(frmBulletinEditorSendLog, AnExistingHourIsOverwrittenOnlyAfterYesAndWhole)
{
    auto bulletin = fixed({sport()});
    const LogHourStamp nine{today(), 9 * 3600};
    StationLogItemList old;
    StationLogItem oldEntry;
    oldEntry.ItemType = sliHourHeader;
    oldEntry.Title = "Old hour";
    old.Append(oldEntry);
    ASSERT_TRUE(log.WriteHour(old, nine, true));

    // A cancelled picker sends nothing.
    answerer().clear();
    EXPECT_FALSE(sendToLog(bulletin, false));
    EXPECT_TRUE(answerer().shown().isEmpty()) << prompts().join('|').toStdString();

    answerer().clear();
    answerer().answer(services::vbNo);
    EXPECT_FALSE(sendToLog(bulletin));
    ASSERT_EQ(answerer().shown("msgbox").size(), 1);
    const auto question = answerer().shown("msgbox").first();
    EXPECT_TRUE(question.prompt.endsWith(
        QStringLiteral(" 09:00 already exists in the log.\n\nAre you sure you want to overwrite that hour?")))
        << question.prompt.toStdString();
    EXPECT_TRUE(question.style & services::vbDefaultButton2);
    EXPECT_EQ(kinds(log.ReadHour(nine)), QStringList({"98:Old hour"}));

    // A write the database refuses keeps the old hour and says so.
    refuseSport();
    answerer().clear();
    answerer().answer(services::vbYes);
    EXPECT_TRUE(sendToLog(bulletin));
    ASSERT_EQ(prompts().size(), 2);
    EXPECT_TRUE(prompts()[1].startsWith("There was a problem sending the Bulletin to the Station Database Log"))
        << prompts()[1].toStdString();
    EXPECT_EQ(kinds(log.ReadHour(nine)), QStringList({"98:Old hour"}));

    allowSport();
    answerer().clear();
    answerer().answer(services::vbYes);
    EXPECT_TRUE(sendToLog(bulletin));
    ASSERT_EQ(prompts().size(), 2);
    EXPECT_EQ(prompts()[1], "Your Bulletin has been successfully sent to the Station Database Log");
    EXPECT_EQ(kinds(log.ReadHour(nine)), QStringList({"98:Orvella News Bulletin for 09:00:00", "2:Sport"}));
}

TEST_P(frmBulletinEditorSendLog, ADaysAdvertsTakeThePlaceOfTheBreakInTheLog)
{
    StationLogItemList adverts;
    adverts.Append(advertAt(32400, "Tyres", "802"));
    adverts.Append(advertAt(32400, "Bakery", "803"));
    ASSERT_TRUE(log.WriteAdvertLog(today(), adverts));
    auto bulletin = fixed({bulletintest::advert(90, 32400), sport()});
    bulletin->setImportAdverts(true);
    EXPECT_TRUE(sendToLog(bulletin));
    EXPECT_EQ(kinds(log.ReadHour({today(), 9 * 3600})),
              QStringList({"98:Orvella News Bulletin for 09:00:00", "4:Tyres", "4:Bakery", "2:Sport"}));
    EXPECT_EQ(prompts(), QStringList{"Your Bulletin has been successfully sent to the Station Database Log"});
}

NEWSROOM_ON_BOTH_ENGINES(frmBulletinEditorSendLog);

} // namespace
