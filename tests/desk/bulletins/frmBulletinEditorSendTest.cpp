// Sending a fixed bulletin inside a main window run, headless, with the
// scripted answerer and a station database in a temporary folder: the hour
// proposed, the hour built from the running order, and the editor's pad send
// into the program's own pad window. Writing the hour to the log runs on both
// engines (database/frmBulletinEditorSendLogTest.cpp).
#include "bulletins/frmBulletinEditorSend.h"

#include "../main/KelvaneRun.h"
#include "AudioFixtures.h"

#include "bulletins/BulletinWindows.h"
#include "bulletins/frmBulletinEditor.h"
#include "carts/CartWindows.h"
#include "carts/frmPad.h"
#include "dispatch/Desk4_FN.h"
#include "forms/Form.h"
#include "forms/Forms.h"
#include "forms/WindowCatalogue.h"
#include "interfaces/WindowKinds.h"
#include "run/ProgramObjects.h"
#include "startup/NewsProgram.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/DuzoRazGeneral.h"
#include "audiostore/HDItemList.h"
#include "newscore/items/cNewsAdvert.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "pad/uPad.h"
#include "services/Clock.h"
#include "services/Interaction.h"
#include "stationlog/StationLogDatabase.h"
#include "utility/DateUtility.h"

#include <QAction>
#include <QFile>
#include <QRegularExpression>

using namespace stationlog;
using newscore::cNewsBulletin;
using ql::DayAndTime;

namespace {

QStringList padEntries(const controls::uPad &pad)
{
    QStringList entries;
    for (int index = 1; index <= pad.ItemCount(); ++index)
        entries << pad.Entry(index);
    return entries;
}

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

} // namespace

TEST(frmBulletinEditorSendHours, TheProposedHourIsTheNextOneOrTheBulletinsTimeAhead)
{
    const int32_t today = 46100;
    const struct {
        float bulletinTime;
        float now;
        DayAndTime proposed;
    } cases[] = {
        {-1, 23 * 3600 + 40 * 60, {today + 1, 0}},
        {-1, 8 * 3600 + 5, {today, 9 * 3600}},
        {9 * 3600, 8 * 3600 + 59 * 60, {today, 9 * 3600}},
        {9 * 3600, 9 * 3600, {today + 1, 9 * 3600}},
        {9 * 3600, 17 * 3600, {today + 1, 9 * 3600}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(desk::ProposedLogHour(c.bulletinTime, {today, c.now}), c.proposed)
            << c.bulletinTime << " at " << c.now;
}

class frmBulletinEditorSendTest : public kelvanetest::KelvaneRunTest {
protected:
    void SetUp() override
    {
        KelvaneRunTest::SetUp();
        m_previousClock = services::installClock(std::make_shared<services::FakeClock>(
            QDateTime(QDate(2026, 3, 14), QTime(8, 20, 0), Qt::LocalTime)));
    }
    void TearDown() override
    {
        desk::windowCatalogue().Clear();
        services::installClock(m_previousClock);
        KelvaneRunTest::TearDown();
    }

    newscore::cNewsDB &db() { return *desk::newsProgram().NewsDB; }
    audiostore::DuzoRazAudio &store() { return *desk::programObjects().DuzoRazAudio; }

    // A cart of the store holding that many seconds of tone.
    QString cart(const QString &number, int seconds)
    {
        const QString wav = run.root() + QStringLiteral("/tone-") + number + QStringLiteral(".wav");
        EXPECT_TRUE(audiotest::writeWav(wav, {22050, 1, 22050 * seconds}));
        EXPECT_TRUE(store().ImportAudioFile(number, wav, 0)) << store().LastError().toStdString();
        return store().NormaliseCart(number);
    }
    std::shared_ptr<newscore::cNewsStory> story(int32_t reference, const QString &title, const QStringList &carts)
    {
        auto made = db().GetNewStory();
        made->setTitle(title);
        made->setOutCue(QStringLiteral("...in ") + title);
        made->setBody(QStringLiteral("<p>First &amp; <b>second</b>.</p><p>Third.</p>"));
        for (const QString &number : carts)
            made->HDItems()->Add(store().GetHDItem(number, audiostore::kLoadForReading));
        made->setReference(reference);
        return made;
    }
    std::shared_ptr<newscore::cNewsAudio> audio(int32_t reference, const QString &title, const QString &number)
    {
        auto made = db().GetNewAudio();
        made->setTitle(title);
        made->setHDReference(number);
        made->setAudioDuration(12);
        made->setReference(reference);
        return made;
    }
    static std::shared_ptr<newscore::cNewsAdvert> advertBreak(float time)
    {
        auto made = std::make_shared<newscore::cNewsAdvert>();
        made->setReferenceTime(time);
        made->setAudioDuration(90);
        return made;
    }
    std::shared_ptr<cNewsBulletin> fixed(const QList<std::shared_ptr<newscore::iNewsItem>> &items)
    {
        auto bulletin = db().GetNewBulletin();
        bulletin->setTitle(QStringLiteral("Breakfast"));
        bulletin->setBulletinType(newscore::btTemplate);
        bulletin->setStationDatabase(QStringLiteral("coast"));
        bulletin->setBulletinTime(9 * 3600);
        for (const auto &item : items)
            bulletin->AppendItem(item);
        return bulletin;
    }
    int32_t today() const { return ql::dayNumberOf(QDate(2026, 3, 14)); }

    std::shared_ptr<services::Clock> m_previousClock;
};

TEST_F(frmBulletinEditorSendTest, TheHourIsBuiltFromTheRunningOrder)
{
    const QString one = cart("3101", 1), two = cart("3102", 2), three = cart("3103", 3);
    auto placeholderStory = db().GetNewStory();
    auto placeholderAudio = db().GetNewAudio();
    auto bulletin = fixed({story(11, "Floods", {one, two, three}), story(12, "Roads", {}), placeholderStory,
                           placeholderAudio, audio(21, "Sport", "3102"), advertBreak(32400), advertBreak(36000)});
    const LogHourStamp stamp{today(), 9 * 3600};

    // Without an import: each break is its own entry.
    StationLogItemList hour = desk::BuildLogHour(*bulletin, stamp, nullptr);
    EXPECT_EQ(kinds(hour), QStringList({"98:Orvella News Bulletin for 09:00:00", "2:Floods", "2:Floods", "2:Floods",
                                        "8:Roads", "2:Sport", "4:", "4:"}));
    const StationLogItem &header = hour.Item(1);
    EXPECT_EQ(header.Day, today());
    EXPECT_EQ(header.Time, 9 * 3600);
    EXPECT_EQ(header.Stamp, stamp);
    EXPECT_EQ(header.ClassCode, 2);
    EXPECT_EQ(std::pair(header.Level1, header.Level2), std::pair(50, 50));
    EXPECT_EQ(header.HeaderOption1, 1.0);
    for (int position : {2, 3, 4}) { // each cart in order, with its own length
        EXPECT_EQ(hour.Item(position).HDReference, QStringList({one, two, three})[position - 2]);
        EXPECT_NEAR(hour.Item(position).Duration, position - 1, 0.01);
        EXPECT_NEAR(hour.Item(position).PlayLength, position - 1, 0.01);
        EXPECT_EQ(hour.Item(position).Text1, "...in Floods");
    }
    const StationLogItem &text = hour.Item(5);
    EXPECT_EQ(text.Duration, bulletin->NewsItem(2)->ItemType() == newscore::nitStory
                                 ? std::dynamic_pointer_cast<newscore::cNewsStory>(bulletin->NewsItem(2))->ReadDuration()
                                 : -1);
    EXPECT_EQ(text.Text, "First & second.\nThird.");
    EXPECT_TRUE(text.HDReference.isEmpty());
    EXPECT_EQ(hour.Item(6).HDReference, "3102");
    EXPECT_EQ(hour.Item(6).Duration, 12);
    const StationLogItem &ownBreak = hour.Item(7);
    EXPECT_EQ(ownBreak.ClassCode, 1);
    EXPECT_EQ(ownBreak.Time, 32400);
    EXPECT_EQ(ownBreak.Duration, 90);
    EXPECT_EQ(std::pair(ownBreak.Level1, ownBreak.Level2), std::pair(0, 0));

    // An import that found nothing leaves the breaks; two adverts at the
    // first break's time replace it, an advert at another time is not taken.
    StationLogItemList none;
    EXPECT_EQ(desk::BuildLogHour(*bulletin, stamp, &none).Count(), 8);
    StationLogItemList adverts;
    for (const StationLogItem &item : {advertAt(30000, "Early", "801"), advertAt(32400, "Tyres", "802"),
                                       advertAt(32400, "Bakery", "803"), advertAt(33000, "Later", "804")})
        adverts.Append(item);
    hour = desk::BuildLogHour(*bulletin, stamp, &adverts);
    EXPECT_EQ(kinds(hour).mid(6), QStringList({"4:Tyres", "4:Bakery", "4:"}));
    EXPECT_EQ(hour.Item(7).ClassCode, 2);
    EXPECT_EQ(hour.Item(7).Day, today());
    EXPECT_EQ(std::pair(hour.Item(7).Level1, hour.Item(7).Level2), std::pair(50, 50));
    EXPECT_EQ(std::pair(hour.Item(8).Level1, hour.Item(8).Level2), std::pair(0, 0));
    EXPECT_EQ(hour.Item(9).ClassCode, 1); // the 10:00 break: nothing imported at its time
}

TEST_F(frmBulletinEditorSendTest, TheEditorSendsTheCartsWithPausesToTheProgramsPadAndItsListFile)
{
    auto &answerer = run.answerer();
    const QString one = cart("3101", 1), two = cart("3102", 2);
    auto bulletin = fixed({story(11, "Floods", {one}), story(12, "Roads", {}), advertBreak(32400),
                           audio(21, "Sport", two)});
    const QString list = run.root() + QStringLiteral("/Morning.cls");
    bulletin->setPadList(list);
    bulletin->setPadPauses(1);

    // Without a pad window in the build, the pad is not available.
    answerer.clear();
    EXPECT_TRUE(desk::SendBulletinToPad(bulletin));
    ASSERT_EQ(answerer.shown("msgbox").size(), 1);
    EXPECT_TRUE(answerer.shown("msgbox")[0].prompt.contains("The pad"));

    // The program's windows, as the main program registers them: the
    // editor's button reaches the pad window.
    desk::RegisterBulletinWindows();
    desk::RegisterCartWindows();
    auto *editor = dynamic_cast<desk::frmBulletinEditor *>(desk::Desk4_FN::OpenBulletinEditor(bulletin));
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->toolbarButton(QStringLiteral("sendtopad"))->isVisible());
    answerer.clear();
    editor->ProcessButton(QStringLiteral("sendtopad"));
    EXPECT_TRUE(answerer.shown("msgbox").isEmpty());
    auto *pad = dynamic_cast<desk::frmPad *>(desk::Forms::Find(desk::WindowKinds::frmPad));
    ASSERT_TRUE(pad);
    EXPECT_TRUE(pad->isVisible());
    const QStringList expected{one, "<PAUSE>", two, "<PAUSE>"};
    EXPECT_EQ(padEntries(*pad->ctlPad), expected);
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()).split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts), expected);

    // Without pauses, a second send replaces the pad's entries.
    bulletin->setPadPauses(0);
    editor->ProcessButton(QStringLiteral("sendtopad"));
    EXPECT_EQ(padEntries(*pad->ctlPad), QStringList({one, two}));
    editor->NewsBulletin()->setEdited(false);
    editor->Unload(desk::vbFormCode);
    pad->Unload();
}
