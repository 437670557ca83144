// A workstation killed at random moments while it imports large WAV files
// with replace and saves their details: after each kill the store opens,
// every cart's entry describes the file it holds, and nothing of the dead
// process is left in the store folder.
#include "StoreWorkstations.h"

#include "audiostore/CartImporter.h"

#include <QRandomGenerator>
#include <QThread>
#include <cmath>
#include <iostream>
#include <signal.h>

namespace {

using namespace storetest;
using audiostore::DuzoRazAudio;

constexpr int kKills = 20;
const QStringList kCarts{QStringLiteral("11"), QStringLiteral("12")};

class StoreCrash : public StoreTest {};

TEST_P(StoreCrash, KilledImportsLeaveEveryCartDescribingItsFile)
{
    const database::DatabaseAddress catalogue = isServer() ? address() : database::DatabaseAddress{};
    // The lengths of the two files the workstation imports, by title.
    const QHash<QString, double> lengths{{QStringLiteral("big-0"), 60.0}, {QStringLiteral("big-1"), 67.0}};
    store.Close();
    QRandomGenerator random(20240601);
    int describingOther = 0;
    int temporariesLeft = 0;
    int leftByKills = 0;
    int rounds = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        Workstations run(storeFolder(), catalogue, folder());
        QProcess &process = run.start(QStringLiteral("crash"), 0, {kCarts.join(QLatin1Char(','))});
        ASSERT_TRUE(run.waitFor(0, QStringLiteral("READY"), 120000)) << run.errors(0).toStdString();
        // Anywhere in an import, its details' save or between them.
        QThread::msleep(50 + random.bounded(1500));
        ::kill(pid_t(process.processId()), SIGKILL);
        process.waitForFinished(10000);
        for (const Step &step : run.steps(0))
            rounds += step.kind == QLatin1String("ROUND");

        leftByKills += temporariesIn(storeFolder(), true);
        DuzoRazAudio after;
        open(after);
        ASSERT_TRUE(after.IsOpen());
        temporariesLeft += temporariesIn(storeFolder(), true);
        for (const QString &cart : kCarts) {
            bool holds = false;
            const auto item = after.GetHDItem(cart, audiostore::kLoadEverything, &holds);
            ASSERT_TRUE(item) << after.LastError().toStdString();
            if (!holds)
                continue;
            const double file = audiostore::CartImporter::MeasuredLength(item->FileName());
            const bool describes = lengths.contains(item->Title()) &&
                                   std::abs(lengths.value(item->Title()) - file) < 0.01 &&
                                   std::abs(item->Length() - file) < 0.01 && std::abs(item->AudioFileLength() - file) < 0.01;
            if (!describes) {
                ++describingOther;
                ADD_FAILURE() << "after kill " << kill << " cart " << cart.toStdString() << " says '"
                              << item->Title().toStdString() << "', " << item->Length() << " s; its file holds " << file
                              << " s";
            }
        }
    }
    std::cout << "crashes on " << (isServer() ? "PostgreSQL" : "SQLite") << ": " << kKills << " kills, " << rounds
              << " rounds finished, " << describingOther << " carts describing other audio, " << leftByKills
              << " temporaries left by the killed processes, " << temporariesLeft << " left after the store opened"
              << std::endl;
    EXPECT_EQ(describingOther, 0);
    EXPECT_EQ(temporariesLeft, 0);
    EXPECT_GT(rounds, 0) << "the workstation was never killed after a whole round";
}

NEWSROOM_ON_BOTH_ENGINES(StoreCrash);

} // namespace
