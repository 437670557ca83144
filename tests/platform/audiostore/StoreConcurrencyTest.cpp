// Several workstations on one store, each a process of its own: a cart is
// never given twice, an import that reported success is in its cart with its
// own details, and a cart given to one workstation's wizard and filled by
// another before the run is not replaced by the run, nor is a cart that
// another filled or changed after the import was set up.
#include "StoreWorkstations.h"

#include "audiostore/StoreFlags.h"

#include <QFile>
#include <QSet>
#include <iostream>

namespace {

using namespace storetest;
using audiostore::DuzoRazAudio;

constexpr int kWorkstations = 3;
constexpr int kTimeoutMs = 240000;

class StoreConcurrency : public StoreTest {
protected:
    database::DatabaseAddress catalogue() const { return isServer() ? address() : database::DatabaseAddress{}; }
    Workstations workstations() const { return Workstations(storeFolder(), catalogue(), folder()); }

    void report(const char *what, const StoreCheck &check, int attempts)
    {
        // The figures of the run, for the record of the test.
        std::cout << what << " on " << (isServer() ? "PostgreSQL" : "SQLite") << ": " << attempts << " attempts, "
                  << check.successes << " successes, " << check.losses << " lost, " << check.givenTwice
                  << " carts given twice, " << check.entriesWithoutFile << " entries without a file, "
                  << check.temporariesLeft << " temporaries left" << std::endl;
        for (const QString &problem : check.problems)
            ADD_FAILURE() << problem.toStdString();
    }
};

TEST_P(StoreConcurrency, ImportsIntoTheNextEmptyCartFromThreeWorkstationsLoseNothing)
{
    constexpr int kEach = 100;
    Workstations run = workstations();
    for (int tag = 0; tag < kWorkstations; ++tag)
        run.start(QStringLiteral("import"), tag, {QString::number(kEach)});
    ASSERT_TRUE(run.finish(kTimeoutMs)) << run.errors(0).toStdString();

    const QList<Step> steps = run.allSteps();
    const StoreCheck check = checkStore(store, steps);
    report("imports", check, kWorkstations * kEach);
    EXPECT_EQ(check.successes, kWorkstations * kEach);
    EXPECT_EQ(check.losses, 0);
    EXPECT_EQ(check.givenTwice, 0);
    EXPECT_EQ(check.entriesWithoutFile, 0);
    EXPECT_EQ(check.temporariesLeft, 0);
    for (const Step &step : steps)
        EXPECT_EQ(step.kind, QStringLiteral("OK")) << step.reason.toStdString();
}

TEST_P(StoreConcurrency, RecordingsIntoTheNextFreeCartOfOneRangeLoseNothing)
{
    // A range with room for all but a few: the last ones find none free.
    constexpr int kEach = 30;
    constexpr int kRoom = kWorkstations * kEach - 5;
    Workstations run = workstations();
    for (int tag = 0; tag < kWorkstations; ++tag)
        run.start(QStringLiteral("record"), tag,
                  {QString::number(kEach), QStringLiteral("200"), QString::number(200 + kRoom - 1)});
    ASSERT_TRUE(run.finish(kTimeoutMs)) << run.errors(0).toStdString();

    const QList<Step> steps = run.allSteps();
    const StoreCheck check = checkStore(store, steps);
    report("recordings", check, kWorkstations * kEach);
    EXPECT_EQ(check.successes, kRoom);
    EXPECT_EQ(check.losses, 0);
    EXPECT_EQ(check.givenTwice, 0);
    EXPECT_EQ(check.entriesWithoutFile, 0);
    for (const Step &step : steps) {
        if (step.kind == QLatin1String("FAIL"))
            EXPECT_EQ(step.cart, QStringLiteral("-")) << "only a full range refuses: " << step.reason.toStdString();
        else
            EXPECT_TRUE(store.IsHDReferenceInRange(step.cart, QStringLiteral("200"), QString::number(200 + kRoom - 1)));
    }
}

TEST_P(StoreConcurrency, TwoWizardsGetDisjointCartsAndACartFilledBeforeTheRunIsNotReplaced)
{
    constexpr int kEach = 20;
    Workstations run = workstations();
    const QString go = folder() + QStringLiteral("/go");
    for (int tag = 0; tag < 2; ++tag)
        run.start(QStringLiteral("wizard"), tag, {QString::number(kEach), go});
    ASSERT_TRUE(run.waitFor(0, QStringLiteral("SUMMARY"), kTimeoutMs));
    ASSERT_TRUE(run.waitFor(1, QStringLiteral("SUMMARY"), kTimeoutMs));

    QSet<QString> claimed[2];
    for (int i = 0; i < 2; ++i) {
        for (const Step &step : run.steps(i)) {
            if (step.kind == QLatin1String("CLAIMED"))
                claimed[i].insert(step.cart);
        }
        EXPECT_EQ(claimed[i].size(), kEach);
    }
    EXPECT_TRUE(QSet<QString>(claimed[0]).intersect(claimed[1]).isEmpty()) << "two summaries proposed one cart";

    // While the summaries are open a third workstation imports into one of
    // the first wizard's carts (it names it; it holds no audio yet) and
    // takes the next empty cart for another clip: that one is neither's.
    const QString named = *std::min_element(claimed[0].cbegin(), claimed[0].cend());
    const QString clip = toneFile(QStringLiteral("clip.wav"), 0);
    ASSERT_TRUE(store.ImportAudioFile(named, clip, audiostore::kImportNewAudio | audiostore::cifApplyMetadata, QString(),
                                      QStringLiteral("Title=clip")))
        << store.LastError().toStdString();
    const QString next = store.GetNextEmptyCart(QString(), 0);
    EXPECT_FALSE(claimed[0].contains(next) || claimed[1].contains(next)) << next.toStdString();

    QFile(go).open(QIODevice::WriteOnly);
    ASSERT_TRUE(run.finish(kTimeoutMs));

    // The first wizard's row for that cart was refused, with the reason in
    // the store's words; every other row is in its own cart.
    QList<Step> successes;
    int refused = 0;
    for (const Step &step : run.allSteps()) {
        if (step.kind == QLatin1String("OK")) {
            successes << step;
        } else if (step.kind == QLatin1String("FAIL")) {
            ++refused;
            EXPECT_EQ(step.cart, named);
            EXPECT_EQ(step.reason.section(QLatin1Char(' '), 0, 0).toInt(), int(audiostore::srCartInUse));
            EXPECT_TRUE(step.reason.contains(QStringLiteral("was filled by another workstation")))
                << step.reason.toStdString();
        }
    }
    EXPECT_EQ(refused, 1);
    const StoreCheck check = checkStore(store, successes);
    report("wizard runs", check, 2 * kEach);
    EXPECT_EQ(check.successes, 2 * kEach - 1);
    EXPECT_EQ(check.losses, 0);
    EXPECT_EQ(check.givenTwice, 0);
    const auto kept = store.GetHDItem(named, audiostore::kLoadEverything);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Title(), QStringLiteral("clip"));
}

TEST_P(StoreConcurrency, TwoImportsIntoOneCartWithoutReplacingEndWithOneWholeImport)
{
    // Both name the same empty cart and may not replace: the store decides
    // in the step that puts the audio in, so one wins and one is told.
    DuzoRazAudio other;
    open(other);
    const QString first = toneFile(QStringLiteral("first.wav"), 0);
    const QString second = toneFile(QStringLiteral("second.wav"), 2);
    ASSERT_TRUE(store.ImportAudioFile(QStringLiteral("77"), first, audiostore::kImportNewAudio));
    EXPECT_FALSE(other.ImportAudioFile(QStringLiteral("77"), second, audiostore::kImportNewAudio));
    EXPECT_EQ(other.LastErrorNumber(), int(audiostore::srCartInUse));
    EXPECT_EQ(other.LastError(), QStringLiteral("Cart %1 already holds audio").arg(store.NormaliseCart(QStringLiteral("77"))));
    const auto item = store.GetHDItem(QStringLiteral("77"), audiostore::kLoadEverything);
    ASSERT_TRUE(item);
    EXPECT_EQ(QFileInfo(item->FileName()).suffix(), QStringLiteral("wav"));
    EXPECT_EQ(item->SourceFile(), first);
}

NEWSROOM_ON_BOTH_ENGINES(StoreConcurrency);

TEST_P(StoreConcurrency, AnImportReplacesOnlyWhatTheCartHeldWhenItWasSetUp)
{
    // Cart 300: an entry without audio (named by a file's name); 301: a
    // cart with audio. Each is seen, then another workstation fills or
    // replaces it before the import comes; 302 is left alone.
    auto entry = store.GetHDItem("300");
    entry->setTitle(QStringLiteral("Planned"));
    ASSERT_EQ(store.SaveHDItem("300", *entry, audiostore::kSaveEverything), audiostore::srOK);
    ASSERT_TRUE(store.ImportAudioFile("301", toneFile(QStringLiteral("first.wav"), 0), audiostore::kImportNewAudio));
    ASSERT_TRUE(store.ImportAudioFile("302", toneFile(QStringLiteral("kept.wav"), 0), audiostore::kImportNewAudio));
    const QString seen[] = {store.CartState("300"), store.CartState("301"), store.CartState("302")};
    EXPECT_TRUE(seen[0].isEmpty());
    EXPECT_FALSE(seen[1].isEmpty());

    Workstations run = workstations();
    run.start(QStringLiteral("fill"), 7, {QStringLiteral("300")});
    run.start(QStringLiteral("fill"), 8, {QStringLiteral("301")});
    ASSERT_TRUE(run.finish(kTimeoutMs)) << run.errors(0).toStdString() << run.errors(1).toStdString();
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(run.steps(i).value(0).kind, QStringLiteral("OK")) << run.errors(i).toStdString();

    const QString mine = toneFile(QStringLiteral("mine.wav"), 0);
    const int32_t flags = audiostore::kImportWizard | audiostore::cifReplaceAudio | audiostore::cifApplyMetadata;
    const struct {
        const char *cart;
        bool imports;
        const char *title; // what the cart holds afterwards
    } cases[] = {{"300", false, "7"}, {"301", false, "8"}, {"302", true, "mine"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].cart);
        const bool imported = store.ImportAudioFile(cases[i].cart, mine, flags, QString(),
                                                    QStringLiteral("Title=mine"), &seen[i]);
        EXPECT_EQ(imported, cases[i].imports) << store.LastError().toStdString();
        if (!cases[i].imports) {
            EXPECT_EQ(store.LastErrorNumber(), audiostore::srCartInUse);
            EXPECT_TRUE(store.LastError().contains(QStringLiteral("has been changed since this import was set up")))
                << store.LastError().toStdString();
        }
        EXPECT_EQ(store.GetHDItem(cases[i].cart)->Title(), QString::fromLatin1(cases[i].title));
    }
    // Seen again, the colleague's audio may be replaced.
    const QString now = store.CartState("300");
    EXPECT_TRUE(store.ImportAudioFile("300", mine, flags, QString(), QStringLiteral("Title=mine"), &now))
        << store.LastError().toStdString();
}

} // namespace
