// The cart browser's report over a real audio store of tone carts: which
// carts each of the engine's settings texts lists, stopping a run, the
// report choice, and the toolbar's keys and the host's handled flag.
#include "audiobrowser/uAudioBrowser.h"

#include "AudioFixtures.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "audiostore/StoreFlags.h"
#include "services/ScriptedInteraction.h"
#include "TestEnvironment.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using controls::uAudioBrowser;

namespace {

// Runs the browser's report against a real store holding four generated tone carts, each made to
// match or miss a particular check. SetUp opens the store, imports and adjusts the carts, then
// hands the store to the browser and switches it to display mode 3. The tests mostly go through
// run(), which sets a settings text, runs the report to its end and returns the carts listed.
// Tests that need a selected cart run a report first and rely on the row it leaves selected.
class AudioReportModeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        store = std::make_shared<audiostore::DuzoRazAudio>();
        ASSERT_TRUE(store->Open(m_folder.filePath("store"))) << store->LastError().toStdString();
        // With 300 as the highest cart the store's cart form has three digits, so cart "10" is
        // listed as "010" in the expectations below.
        ASSERT_TRUE(store->setMaxCartNumber(QStringLiteral("300")));
        // Rate, channels and sample frames: 8000 frames at 8000 a second last one second. The long
        // cart has 8000 * 30 frames and lasts thirty.
        audiotest::Tone second{8000, 1, 8000};
        importCart("10", audiotest::Kind::Wav, second, "Good wav");
        importCart("20", audiotest::Kind::Mp3, {44100, 2, 44100}, "Good mp3");
        importCart("30", audiotest::Kind::Mp3, {44100, 2, 44100}, "Length changed");
        importCart("40", audiotest::Kind::Mp3, {8000, 1, 8000 * 30}, "Long extro");
        // Only the stored length changes, to about 1 + 2 = 3 seconds; the audio still lasts one,
        // which is the mismatch LenErr looks for.
        change("30", [](audiostore::HDItem &item) { item.setLength(item.Length() + 2.0f); });
        // The extro starts 25 seconds before the end, over a limit of 20 but under one of 30.
        change("40", [](audiostore::HDItem &item) { item.setExtro(item.Length() - 25.0f); });
        // Half a second of extro keeps this cart out of both extro limits, so it appears only when
        // no check is asked for.
        change("20", [](audiostore::HDItem &item) { item.setExtro(item.Length() - 0.5f); });
        browser.resize(640, 400);
        browser.setDuzoRazAudio(store);
        browser.Initialise();
        browser.setDisplayMode(3);
        testsupport::freshAnswerer();
    }
    void TearDown() override
    {
        // The browser shares ownership of the store, so it is shut down before the store closes
        // under it.
        browser.ShutDown();
        store->Close();
    }

    // Writes the tone to a file, imports it and then titles the cart in a second save. It returns
    // void because gtest's ASSERT macros need that.
    void importCart(const char *cart, audiotest::Kind kind, const audiotest::Tone &tone, const char *title)
    {
        const QString file = m_folder.filePath(QStringLiteral("%1.%2").arg(cart, audiotest::extensionOf(kind)));
        ASSERT_EQ(audiotest::writeTone(file, kind, tone), QString());
        ASSERT_TRUE(store->ImportAudioFile(cart, file, audiostore::kImportWizard)) << store->LastError().toStdString();
        change(cart, [title](audiostore::HDItem &item) { item.setTitle(QString::fromLatin1(title)); });
    }
    // Reads the cart, lets the caller alter it and saves everything back, so fields the caller
    // leaves alone keep their imported values.
    template <class Change> void change(const char *cart, Change &&apply)
    {
        auto item = store->GetHDItem(QString::fromLatin1(cart));
        ASSERT_TRUE(item);
        apply(*item);
        ASSERT_EQ(store->SaveHDItem(QString::fromLatin1(cart), *item, audiostore::kSaveEverything), audiostore::srOK);
    }
    QStringList run(const QString &settings)
    {
        browser.setCurrentSettings(settings);
        browser.RunReport();
        return browser.CartList();
    }

    // Members are destroyed in reverse order, so the folder is removed only after the browser and
    // the store are gone.
    QTemporaryDir m_folder;
    std::shared_ptr<audiostore::DuzoRazAudio> store;
    uAudioBrowser browser;
};

TEST_F(AudioReportModeTest, EachSettingsTextListsItsCarts)
{
    // AudFmtMode="0" alone lists all four carts; adding a check narrows that to the carts failing
    // it. AudFmtMode="1" leaves just the WAV cart. Values are read with or without quotes.
    const struct {
        const char *settings;
        QStringList carts;
    } cases[] = {
        {R"(AudFmtMode="0" LenErr="1")", {"030"}},
        {R"(AudFmtMode="1")", {"010"}},
        {R"(AudFmtMode="0" OvSizeExtro=20)", {"040"}},
        {R"(AudFmtMode="0" OvSizeExtro=30)", {}},
        // Pairs the engine does not know change nothing.
        {R"(Colour="red" AudFmtMode="1" Chart="1")", {"010"}},
        {R"(AudFmtMode="0")", {"010", "020", "030", "040"}},
    };
    // The cases share one browser, so each run must replace the previous list. The settings text
    // must also come back unchanged, unknown pairs included.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.settings);
        EXPECT_EQ(run(QString::fromLatin1(c.settings)), c.carts);
        EXPECT_EQ(browser.CurrentSettings(), QString::fromLatin1(c.settings));
        EXPECT_FALSE(browser.OperationInProgress());
    }
    // The rows say what is wrong.
    run(QStringLiteral(R"(AudFmtMode="0" LenErr="1" OvSizeExtro=20)"));
    // Two checks together list the carts that fail either one: 030 for its length, 040 for its
    // extro.
    ASSERT_EQ(browser.CartList(), (QStringList{"030", "040"}));
    QTreeWidget *rows = browser.reportTable();
    EXPECT_EQ(rows->topLevelItem(0)->text(1), QStringLiteral("Length changed"));
    // The stored length is the tone's one second plus the two added in SetUp. Only the start of
    // the text is compared.
    EXPECT_TRUE(rows->topLevelItem(0)->text(4).startsWith(QStringLiteral("Stored length 3.0 s"))) << rows->topLevelItem(0)->text(4).toStdString();
    EXPECT_TRUE(rows->topLevelItem(0)->text(3).contains(QStringLiteral("MP3"))) << rows->topLevelItem(0)->text(3).toStdString();
    EXPECT_EQ(rows->topLevelItem(1)->text(4), QStringLiteral("Extro of 25.0 s"));
    // Nothing was clicked: a finished run leaves its first row selected.
    EXPECT_EQ(browser.SelectedCart(), QStringLiteral("030"));
    EXPECT_EQ(browser.reportStatus()->text(), QStringLiteral("2 carts found"));
}

TEST_F(AudioReportModeTest, StopEndsARunEarlyKeepingWhatWasFound)
{
    // The host stops the run from an event handled between carts.
    int ticks = 0;
    // A timer of zero fires whenever events are handled, so it gets its turn only if RunReport
    // handles events while it works.
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // Ticks are counted only during a run and the first one stops it. A second tick would mean
        // the run went on handling events after Stop.
        if (browser.OperationInProgress() && ++ticks == 1)
            browser.Stop();
    });
    timer.start(0);
    const QStringList found = run(QStringLiteral(R"(AudFmtMode="0")"));
    EXPECT_EQ(ticks, 1);
    // How many carts were found before the stop is left open; it only has to be fewer than the
    // four in the store.
    EXPECT_LT(found.size(), 4);
    EXPECT_TRUE(browser.reportStatus()->text().startsWith(QStringLiteral("Stopped"))) << browser.reportStatus()->text().toStdString();
    // The next run starts afresh.
    timer.stop();
    EXPECT_EQ(run(QStringLiteral(R"(AudFmtMode="1")")), QStringList{"010"});
}

TEST_F(AudioReportModeTest, TheReportChoiceOffersTheSourcesReports)
{
    EXPECT_FALSE(browser.ReportChoice()) << "no source: nothing to choose";
    browser.setReportSource([] {
        return uAudioBrowser::ReportList{{QStringLiteral("Wrong length"), QStringLiteral(R"(LenErr="1")")},
                                         {QStringLiteral("Mine"), QStringLiteral(R"(AudFmtMode="1")")}};
    });
    auto &answers = testsupport::freshAnswerer();
    // The answer is set before the choice is asked for. It is an index from zero, so 1 picks
    // "Mine".
    answers.answer(1);
    ASSERT_TRUE(browser.ReportChoice());
    EXPECT_EQ(browser.CurrentSettings(), QStringLiteral(R"(AudFmtMode="1")"));
    // An empty answer stands for a cancelled choice: ReportChoice returns false and the settings
    // chosen before stay.
    answers.answer(QVariant());
    EXPECT_FALSE(browser.ReportChoice());
    EXPECT_EQ(browser.CurrentSettings(), QStringLiteral(R"(AudFmtMode="1")"));
}

TEST_F(AudioReportModeTest, ToolbarKeysGoToTheHostFirst)
{
    // Keys are found whatever their letter case: "SAVE" here and "save" below both find a button,
    // while an unknown key gives null.
    ASSERT_NE(browser.Button(QStringLiteral("new")), nullptr);
    ASSERT_NE(browser.Button(QStringLiteral("SAVE")), nullptr);
    EXPECT_FALSE(browser.Button(QStringLiteral("save"))->isVisible());
    EXPECT_FALSE(browser.Button(QStringLiteral("savesep"))->isVisible());
    EXPECT_EQ(browser.Button(QStringLiteral("none")), nullptr);
    QAction *entry = browser.AddButtonMenu(QStringLiteral("new"), QStringLiteral("dbimport"), QStringLiteral("Import"));
    ASSERT_NE(entry, nullptr);
    // A text of "-" makes a separator instead of an entry.
    EXPECT_TRUE(browser.AddButtonMenu(QStringLiteral("new"), QStringLiteral("dbimportsep"), QStringLiteral("-"))->isSeparator());
    EXPECT_TRUE(browser.Button(QStringLiteral("new"))->menu()->actions().contains(entry));

    QStringList keys;
    bool handle = false;
    QObject::connect(&browser, &uAudioBrowser::ToolbarClick, [&](const QString &key, bool &handled) {
        keys << key;
        // The host's answer goes back through the reference. While it is false the browser carries
        // on with its own request after the signal.
        handled = handle;
    });
    QSignalSpy cd(&browser, &uAudioBrowser::ImportCD);
    QSignalSpy pad(&browser, &uAudioBrowser::ItemsToPad);
    // Leaves cart 010 as the single, selected row, which the import, the pad and the row keys
    // below all act on.
    run(QStringLiteral(R"(AudFmtMode="1")"));
    entry->trigger();
    browser.Button(QStringLiteral("importcd"))->trigger();
    browser.Button(QStringLiteral("pad"))->trigger();
    // A menu entry reports its own key, "dbimport", and not the key "new" of the button it hangs
    // under.
    EXPECT_EQ(keys, (QStringList{"dbimport", "importcd", "pad"}));
    ASSERT_EQ(cd.count(), 1);
    EXPECT_EQ(cd.at(0).at(0).toString(), QStringLiteral("010"));
    ASSERT_EQ(pad.count(), 1);
    EXPECT_EQ(pad.at(0).at(0).value<std::shared_ptr<audiostore::HDItemList>>()->Count(), 1);
    // Handled by the host: the browser does nothing more.
    handle = true;
    browser.Button(QStringLiteral("importcd"))->trigger();
    // The count stays at 1 from the earlier click: once the host sets handled, ImportCD is not
    // raised again.
    EXPECT_EQ(cd.count(), 1);
    // Keys on the rows.
    QSignalSpy play(&browser, &uAudioBrowser::PlayCart);
    QSignalSpy edit(&browser, &uAudioBrowser::EditCart);
    QSignalSpy chosen(&browser, &uAudioBrowser::CartChosen);
    QTest::keyClick(browser.reportTable(), Qt::Key_Space);
    QTest::keyClick(browser.reportTable(), Qt::Key_F2);
    QTest::keyClick(browser.reportTable(), Qt::Key_Return);
    ASSERT_EQ(play.count() + edit.count() + chosen.count(), 3);
    EXPECT_EQ(play.at(0).at(0).toString(), QStringLiteral("010"));
}

} // namespace
