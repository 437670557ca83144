// The item edit history window over rows the test writes, on both engines and
// in zones east and west of UTC: the filters and the rows found, what a row
// shows, the double click through the dispatcher, the date pickers and the
// window's place in the catalogue.

#include "DispatchTestWindows.h"
#include "EditHistoryRows.h"

#include "NewsDBFixture.h"
#include "TestEnvironment.h"

#include "reports/ReportWindows.h"
#include "reports/frmEditHistory.h"

#include "forms/Forms.h"
#include "startup/NewsProgram.h"

#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"
#include "services/Clock.h"
#include "services/ScriptedInteraction.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <QTreeWidget>

using desk::frmEditHistory;

namespace {

// Only the date and the time of the result count: addHistoryRow reads them again in the zone it is
// given, so the zone of the machine running the test drops out.
QDateTime local(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute));
}

// Fixed offsets without daylight saving, one on each side of UTC. Midnight on 10 March is 19:00
// UTC on the 9th in the east, and 23:59 on 12 March is 06:59 UTC on the 13th in the west, so a
// search by UTC days would find the wrong rows.
const QTimeZone kEast(5 * 3600);
const QTimeZone kWest(-7 * 3600);

} // namespace

// Each test starts with one story, one audio item and one bulletin, an empty edit history and a
// clock standing still. The clock, the locale and the program's database are shared by the whole
// process, so TearDown has to put them back.
class EditHistoryTest : public NewsDBFixture {
protected:
    void SetUp() override
    {
        NewsDBFixture::SetUp();
        // A skip or fatal failure in the base class returns only from its own SetUp, so it has to
        // be asked about here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The window's times are compared as text, and "10/03/2026" needs the British order of day
        // and month.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        // 12:00 UTC is 17:00 in the eastern zone, still 14 March, the day the window's opening
        // dates are counted from.
        m_clock = std::make_shared<services::FakeClock>(QDateTime(QDate(2026, 3, 14), QTime(12, 0), QTimeZone::utc()),
                                                        kEast);
        m_previousClock = services::installClock(m_clock);
        testsupport::freshAnswerer();
        loadTrees();
        // The run's news database, which the window and the dispatcher use.
        desk::newsProgram().NewsDB = std::shared_ptr<newscore::cNewsDB>(&newsDB(), [](newscore::cNewsDB *) {});

        auto story = newsDB().GetNewStory();
        story->setTitle(QStringLiteral("Budget vote"));
        ASSERT_TRUE(newsDB().SaveStory(story));
        m_story = story->Reference();
        ASSERT_TRUE(
            db().exec(QStringLiteral(R"(INSERT INTO "Audio" ("HDReference", "Title") VALUES ('4021', 'Mayor clip'))")))
            << db().lastError().toStdString();
        // The row went in by plain SQL, so its reference is read back. It is the only row in the
        // table.
        m_audio = column(QStringLiteral(R"(SELECT "Reference" FROM "Audio")")).value(0).toInt();
        auto bulletin = newsDB().GetNewBulletin();
        bulletin->setTitle(QStringLiteral("Six o'clock news"));
        ASSERT_TRUE(newsDB().SaveBulletin(bulletin));
        m_bulletin = bulletin->Reference();
        // Only the test's own rows.
        ASSERT_TRUE(db().exec(QStringLiteral(R"(DELETE FROM "EditHistory")")));
    }

    void TearDown() override
    {
        // The program's pointer has a deleter that does nothing, so this frees nothing. It must
        // come before the base class's TearDown, or the pointer would outlast the database it
        // points to.
        desk::newsProgram().NewsDB.reset();
        // TearDown also runs after a skipped SetUp, when no clock has been replaced and there is
        // none to put back.
        if (m_previousClock)
            services::installClock(m_previousClock);
        QLocale::setDefault(QLocale::c());
        NewsDBFixture::TearDown();
    }

    // The day's rows by name, stamped in the clock's zone: the range 10 to 12
    // March finds all but "before" and "nextday".
    void addRows()
    {
        // Four rows sit on the edges of the range, a minute before or exactly at midnight. The
        // notes come in pairs that differ only if "%" and "_" are taken literally: as wildcards,
        // "50%" would find "500 done" too, and "a_b" would find "axb".
        const QList<std::pair<const char *, HistoryRow>> rows = {
            {"before", {41, m_story, local(9, 23, 59), "ann", "STUDIO-1", "before"}},
            {"other", {99, 5, local(10, 0), "carl", "STUDIO-2", ""}},
            {"story", {41, m_story, local(10, 9), "ann", "STUDIO-1", "Story Saved"}},
            {"audio", {42, m_audio, local(10, 10), "O'Brien", "STUDIO-2", "50% done"}},
            {"bulletin", {43, m_bulletin, local(10, 11), "ann", "NEWSDESK", "500 done"}},
            {"advert", {4, 7, local(11, 12), "bob", "STUDIO-1", "a_b"}},
            {"moved", {41, m_story, local(11, 13), "bob", "NEWSDESK", "axb"}},
            {"late", {41, m_story, local(12, 23, 59), "ann", "STUDIO-1", "late"}},
            {"nextday", {41, m_story, local(13, 0), "ann", "STUDIO-1", "next day"}},
        };
        // A test may call this once for each zone, and names from an earlier round must not answer
        // for new rows.
        m_names.clear();
        for (const auto &[name, row] : rows) {
            // The stamp uses the clock's zone at this moment, so a test that changes the zone must
            // do so before adding rows.
            const int32_t reference = addHistoryRow(db(), row, m_clock->zone());
            ASSERT_GT(reference, 0);
            // The window keys its rows "l" and the history reference; the same key here leads back
            // to the row's name.
            m_names.insert(QStringLiteral("l%1").arg(reference), QString::fromLatin1(name));
        }
    }

    QStringList listed(const frmEditHistory &window) const
    {
        QStringList names;
        for (int r = 0; r < window.lvwResults->topLevelItemCount(); ++r)
            names << m_names.value(window.lvwResults->topLevelItem(r)->data(0, frmEditHistory::kKeyRole).toString());
        // A row the test didn't write comes out as an empty name, so it makes a comparison fail
        // instead of going unnoticed.
        return names;
    }

    static void choose(QComboBox *combo, const QString &text)
    {
        const int index = combo->findText(text);
        // A failed assertion leaves only this function. The calling test carries on with the
        // filter as it was.
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
    }

    QStringList prompts() const
    {
        QStringList texts;
        // The message boxes recorded since SetUp asked for a fresh answerer, so a test sees just
        // its own.
        for (const auto &box : testsupport::TestEnvironment::instance().answerer().shown(QStringLiteral("msgbox")))
            texts << box.prompt;
        return texts;
    }

    std::shared_ptr<services::FakeClock> m_clock;
    int32_t m_story = 0;
    int32_t m_audio = 0;
    int32_t m_bulletin = 0;
    QHash<QString, QString> m_names;

private:
    std::shared_ptr<services::Clock> m_previousClock;
};

TEST_P(EditHistoryTest, FiltersFindTheirRowsInZonesEastAndWest)
{
    struct Case {
        const char *what;
        const char *itemType; // "" keeps "All Items"
        const char *login;
        const char *computer;
        const char *notes;
        int firstDay;
        int lastDay;
        QStringList found;
    };
    // In order of time, which is also the order the list must have, since the names are compared
    // as a sequence.
    const QStringList all = {"other", "story", "audio", "bulletin", "advert", "moved", "late"};
    const QList<Case> cases = {
        {"all items", "", "", "", "", 10, 12, all},
        {"blank notes add nothing", "", "", "", "   ", 10, 12, all},
        {"stories", "Stories", "", "", "", 10, 12, {"story", "moved", "late"}},
        {"audio items", "Audio Items", "", "", "", 10, 12, {"audio"}},
        {"bulletins", "Bulletins", "", "", "", 10, 12, {"bulletin"}},
        {"a computer", "", "", "NEWSDESK", "", 10, 12, {"bulletin", "moved"}},
        {"a login with a quote", "", "O'Brien", "", "", 10, 12, {"audio"}},
        {"a percent sign is literal", "", "", "", "50%", 10, 12, {"audio"}},
        {"an underscore is literal", "", "", "", "a_b", 10, 12, {"advert"}},
        {"notes trimmed, any case", "", "", "", "  DONE ", 10, 12, {"audio", "bulletin"}},
        {"one day", "", "", "", "", 11, 11, {"advert", "moved"}},
        {"the end day to 23:59", "", "", "", "", 12, 12, {"late"}},
        {"filters together", "Stories", "ann", "STUDIO-1", "", 10, 12, {"story", "late"}},
        {"nothing found", "Stories", "carl", "", "", 10, 12, {}},
    };
    for (const QTimeZone &zone : {kEast, kWest}) {
        // The zone comes first: both the stamps of the rows and the search depend on it.
        m_clock->setZone(zone);
        ASSERT_TRUE(db().exec(QStringLiteral(R"(DELETE FROM "EditHistory")")));
        addRows();
        frmEditHistory window;
        EXPECT_EQ(window.comboLoginName->count(), 5); // the entry for all, then ann, bob, carl, O'Brien
        // The entry for all, then NEWSDESK, STUDIO-1 and STUDIO-2.
        EXPECT_EQ(window.comboComputer->count(), 4);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.what) + " in " + zone.id().toStdString());
            // One window serves all the cases, so each filter goes back to its first entry before
            // the case sets its own.
            window.comboItemType->setCurrentIndex(0);
            window.comboLoginName->setCurrentIndex(0);
            window.comboComputer->setCurrentIndex(0);
            if (*c.itemType)
                choose(window.comboItemType, QString::fromLatin1(c.itemType));
            if (*c.login)
                choose(window.comboLoginName, QString::fromLatin1(c.login));
            if (*c.computer)
                choose(window.comboComputer, QString::fromLatin1(c.computer));
            window.txtNotes->setText(QString::fromLatin1(c.notes));
            // The pickers move each other when From would pass To. With From at the 1st, no end
            // day in the table comes before it, and From then moves up to at most the end day.
            // Both pickers so end on the case's dates whatever the last case left.
            window.dtStart->setDate(QDate(2026, 3, 1));
            window.dtEnd->setDate(QDate(2026, 3, c.lastDay));
            window.dtStart->setDate(QDate(2026, 3, c.firstDay));
            window.SearchHistory();
            EXPECT_EQ(listed(window), c.found);
            EXPECT_EQ(window.cmdPrint->isEnabled(), !c.found.isEmpty());
            EXPECT_EQ(window.cmdSave->isEnabled(), !c.found.isEmpty());
        }
    }
    // Even the search that finds nothing must do so without a message box.
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(" | ").toStdString();
}

TEST_P(EditHistoryTest, RowsShowTheirItemsWithKeysTagsAndIcons)
{
    addRows();
    frmEditHistory window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Display News Items Edit History"));
    EXPECT_EQ(window.lvwResults->topLevelItemCount(), 0); // no search at load
    // From opens seven days before the clock's day, and To on that day.
    EXPECT_EQ(window.dtStart->date(), QDate(2026, 3, 7));
    EXPECT_EQ(window.dtEnd->date(), QDate(2026, 3, 14));
    window.dtStart->setDate(QDate(2026, 3, 10));
    window.dtEnd->setDate(QDate(2026, 3, 12));
    window.SearchHistory();
    ASSERT_EQ(window.lvwResults->topLevelItemCount(), 7);

    QStringList headers;
    for (int c = 0; c < window.lvwResults->columnCount(); ++c)
        headers << window.lvwResults->headerItem()->text(c);
    EXPECT_EQ(headers, (QStringList{"Time", "Type", "Title", "Login Name", "Computer", "Notes"}));

    // name: time text, type, title, tag, has an icon
    struct Expected {
        const char *name;
        const char *time;
        const char *type;
        QString title;
        QString tag;
        bool icon;
    };
    // The first five of the seven rows, in the order listed. Type 99 shows as "<Other>". Only
    // stories, audio and bulletins get a tag, a letter and the item's reference, and an icon; a
    // bulletin has both although its title stays empty.
    const QList<Expected> expected = {
        {"other", "10/03/2026 00:00:00", "<Other>", "", "", false},
        {"story", "10/03/2026 09:00:00", "Story", "Budget vote", QStringLiteral("s%1").arg(m_story), true},
        {"audio", "10/03/2026 10:00:00", "Audio", "Mayor clip", QStringLiteral("a%1").arg(m_audio), true},
        {"bulletin", "10/03/2026 11:00:00", "Bulletin", "", QStringLiteral("b%1").arg(m_bulletin), true},
        {"advert", "11/03/2026 12:00:00", "Advert", "", "", false},
    };
    for (int r = 0; r < expected.size(); ++r) {
        const Expected &e = expected[r];
        SCOPED_TRACE(e.name);
        const QTreeWidgetItem *row = window.lvwResults->topLevelItem(r);
        EXPECT_EQ(m_names.value(row->data(0, frmEditHistory::kKeyRole).toString()), QString::fromLatin1(e.name));
        EXPECT_EQ(row->text(frmEditHistory::colTime), QString::fromLatin1(e.time));
        EXPECT_EQ(row->text(frmEditHistory::colItemType), QString::fromLatin1(e.type));
        EXPECT_EQ(row->text(frmEditHistory::colTitle), e.title);
        EXPECT_EQ(row->data(0, frmEditHistory::kTagRole).toString(), e.tag);
        EXPECT_EQ(!row->icon(0).isNull(), e.icon);
        // The printing takes as many cells as a row says it has.
        EXPECT_EQ(row->columnCount(), window.lvwResults->columnCount());
    }
    const QTreeWidgetItem *audio = window.lvwResults->topLevelItem(2);
    EXPECT_EQ(audio->text(frmEditHistory::colLoginName), QStringLiteral("O'Brien"));
    EXPECT_EQ(audio->text(frmEditHistory::colComputerName), QStringLiteral("STUDIO-2"));
    EXPECT_EQ(audio->text(frmEditHistory::colNotes), QStringLiteral("50% done"));

    // A second search replaces the list.
    window.SearchHistory();
    EXPECT_EQ(window.lvwResults->topLevelItemCount(), 7);
}

TEST_P(EditHistoryTest, DoubleClicksOpenItemsThroughTheDispatcher)
{
    kelvanetest::TestWindowCatalogue catalogue;
    // Registered after the test catalogue is set up, so that an audio item opens a test window
    // which the check below can recognise by its class.
    desk::windowCatalogue().Register(desk::WindowKinds::frmAudio,
                                     [](QWidget *) -> desk::Form * { return new kelvanetest::TestAudioWindow; });
    addRows();
    // No story has the reference 99999. The name is entered after addRows, which empties the table
    // of names.
    const int32_t gone = addHistoryRow(db(), {41, 99999, local(10, 15), "ann", "STUDIO-1", "deleted"}, kEast);
    m_names.insert(QStringLiteral("l%1").arg(gone), QStringLiteral("gone"));

    frmEditHistory window;
    window.dtStart->setDate(QDate(2026, 3, 10));
    window.dtEnd->setDate(QDate(2026, 3, 11));
    window.SearchHistory();
    auto doubleClick = [&](const char *name) {
        for (int r = 0; r < window.lvwResults->topLevelItemCount(); ++r) {
            QTreeWidgetItem *row = window.lvwResults->topLevelItem(r);
            if (m_names.value(row->data(0, frmEditHistory::kKeyRole).toString()) == QString::fromLatin1(name)) {
                // The handler is given no row, so the row is made the current one first.
                window.lvwResults->setCurrentItem(row);
                window.lvwResults_DblClick();
                return;
            }
        }
        ADD_FAILURE() << "no row " << name;
    };
    auto opened = [] {
        QStringList captions;
        // Counts just the windows of the test catalogue, so the history window itself can't slip
        // into the list.
        for (desk::Form *form : desk::Forms::All())
            if (dynamic_cast<kelvanetest::TestWindowBase *>(form))
                captions << form->window().windowTitle();
        return captions;
    };

    // Neither row carries a tag, so the double click has nothing to open and must stay silent as
    // well.
    doubleClick("advert");
    doubleClick("other");
    EXPECT_TRUE(opened().isEmpty());
    EXPECT_TRUE(prompts().isEmpty());

    doubleClick("story");
    doubleClick("audio");
    doubleClick("bulletin");
    EXPECT_EQ(opened(), (QStringList{"Story - Budget vote", "Audio - Mayor clip", "Bulletin - Six o'clock news"}));
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(" | ").toStdString();

    // The row has a tag but its story is gone: one message, and still the three windows from
    // before.
    doubleClick("gone");
    EXPECT_EQ(prompts(), QStringList{"That Story could not be found in the Database"});
    EXPECT_EQ(opened().size(), 3);
    // The open windows are listed for the whole program, so they are unloaded here and don't reach
    // the next test.
    for (desk::Form *form : desk::Forms::All())
        if (dynamic_cast<kelvanetest::TestWindowBase *>(form))
            form->Unload();
}

TEST_P(EditHistoryTest, DatePickersMoveEachOther)
{
    frmEditHistory window;
    window.dtStart->setDate(QDate(2026, 3, 5));
    window.dtEnd->setDate(QDate(2026, 3, 8));
    // From passes To, which stood at the 8th, and pulls it along to the 12th. The next step does
    // the same the other way, with To pulling From back to the 2nd.
    window.dtStart->setDate(QDate(2026, 3, 12)); // after To:
    EXPECT_EQ(window.dtEnd->date(), QDate(2026, 3, 12));
    window.dtEnd->setDate(QDate(2026, 3, 2)); // before From:
    EXPECT_EQ(window.dtStart->date(), QDate(2026, 3, 2));
    window.dtEnd->setDate(QDate(2026, 3, 9)); // a later To: leaves From:
    EXPECT_EQ(window.dtStart->date(), QDate(2026, 3, 2));
}

TEST_P(EditHistoryTest, TheMenuCommandMakesANewWindowEachTime)
{
    desk::RegisterReportWindows();
    desk::Form *first = desk::windowCatalogue().Create(desk::WindowKinds::frmEditHistory, nullptr);
    desk::Form *second = desk::windowCatalogue().Create(desk::WindowKinds::frmEditHistory, nullptr);
    // Checked before the two are compared, so that two failed creations can't pass for windows.
    ASSERT_TRUE(dynamic_cast<frmEditHistory *>(first));
    EXPECT_NE(first, second);
    // Both were made without a parent, so the test has to delete them itself.
    delete &first->window();
    delete &second->window();
    // The catalogue is shared by the whole program; emptying it keeps these registrations out of
    // later tests.
    desk::windowCatalogue().Clear();
}

// Tests written with TEST_P run only once they are given parameters, so without this line none of
// the above would run.
NEWSROOM_ON_BOTH_ENGINES(EditHistoryTest);
