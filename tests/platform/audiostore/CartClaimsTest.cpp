// Claims of carts given out as empty: successive takes give successive carts,
// no two store objects are given one cart, a claim goes when its holder lets
// it go, closes the store or is gone, and a holder whose cart was filled by
// someone else meanwhile is refused rather than overwriting it.
#include "StoreTestSupport.h"

#include "audiostore/CartClaims.h"
#include "audiostore/StoreFlags.h"
#include "audiostore/StoreSchema.h"
#include "audiostore/StoreTemporaries.h"

#include "database/Connection.h"
#include "services/Clock.h"

#include <QCoreApplication>
#include <QProcess>

namespace {

using namespace storetest;
using audiostore::DuzoRazAudio;
namespace K = audiostore::schema::CartClaims;

class CartClaimsTest : public StoreTest {
protected:
    QString cart(int number) const { return store.NormaliseCart(QString::number(number)); }

    // A claim of cart `number` as another holder left it.
    void plantClaim(int number, const QString &workstation, qint64 process, const QDateTime &seenUtc)
    {
        auto connection = store.CatalogueConnection();
        ASSERT_TRUE(connection->exec(QStringLiteral("INSERT INTO %1 (%2,%3,%4,%5,%6,%7) VALUES (?,?,?,?,?,?)")
                                         .arg(connection->quote(K::Table), connection->quote(K::Cart),
                                              connection->quote(K::Owner), connection->quote(K::Workstation),
                                              connection->quote(K::Process), connection->quote(K::ClaimedUtc),
                                              connection->quote(K::SeenUtc)),
                                     {cart(number), workstation + QStringLiteral("~planted"), workstation, process,
                                      seenUtc, seenUtc}))
            << connection->lastError().toStdString();
    }

    // A process id that has just ended.
    static qint64 goneProcess()
    {
        QProcess process;
        process.start(QStringLiteral("true"), {});
        process.waitForFinished();
        return process.processId() > 0 ? process.processId() : 999999;
    }
};

TEST_P(CartClaimsTest, TakesGiveSuccessiveCartsAndNoCartTwice)
{
    DuzoRazAudio other;
    open(other);
    EXPECT_EQ(store.GetNextEmptyCart(QString(), 0), cart(1));
    EXPECT_EQ(store.GetNextEmptyCart(QString(), 0), cart(2));
    EXPECT_EQ(other.GetNextEmptyCart(QString(), 0), cart(3));
    // A look takes nothing: it tells what the next take would give.
    EXPECT_EQ(other.FindNextEmptyCart(QString()), cart(4));
    EXPECT_EQ(other.FindNextEmptyCart(QString()), cart(4));
    // A cart with an entry is not empty either.
    ASSERT_TRUE(store.ImportAudioFile(cart(4), toneFile(QStringLiteral("a.wav"), 0), audiostore::kImportNewAudio));
    EXPECT_EQ(other.GetNextEmptyCart(cart(4), 0), cart(5));
    // Within a range; none left gives none.
    EXPECT_EQ(other.GetNextEmptyCart(QStringLiteral("1"), QStringLiteral("5")), QString());
    EXPECT_EQ(other.GetNextEmptyCart(QStringLiteral("1"), QStringLiteral("6")), cart(6));
}

TEST_P(CartClaimsTest, AClaimGoesWhenLetGoOrWhenItsHolderClosesTheStore)
{
    DuzoRazAudio other;
    open(other);
    ASSERT_EQ(store.GetNextEmptyCart(QString(), 0), cart(1));
    ASSERT_EQ(store.GetNextEmptyCart(QString(), 0), cart(2));
    EXPECT_FALSE(other.ClaimCart(cart(1)));
    EXPECT_EQ(other.LastErrorNumber(), int(audiostore::srCartInUse));
    EXPECT_TRUE(store.ReleaseCart(cart(1)));
    EXPECT_TRUE(other.ClaimCart(cart(1)));
    // A holder may claim its own cart again.
    EXPECT_TRUE(other.ClaimCart(cart(1)));
    store.Close();
    EXPECT_EQ(other.GetNextEmptyCart(QString(), 0), cart(2));
}

TEST_P(CartClaimsTest, ClaimsOfHoldersThatAreGoneLapse)
{
    const QDateTime now = services::nowUtc().toUTC();
    // A process of this machine that no longer runs: at once.
    plantClaim(1, audiostore::ThisWorkstation(), goneProcess(), now);
    // Another machine's holder, silent for longer than a claim stands.
    plantClaim(2, QStringLiteral("elsewhere"), 1, now.addSecs(-audiostore::kClaimLifetimeSeconds - 60));
    // Another machine's holder heard from lately, and a process that runs.
    plantClaim(3, QStringLiteral("elsewhere"), 1, now.addSecs(-60));
    plantClaim(4, audiostore::ThisWorkstation(), QCoreApplication::applicationPid(), now.addDays(-3));
    EXPECT_EQ(store.GetNextEmptyCart(QString(), 0), cart(1));
    EXPECT_EQ(store.GetNextEmptyCart(QString(), 0), cart(2));
    EXPECT_EQ(store.GetNextEmptyCart(QString(), 0), cart(5));
}

TEST_P(CartClaimsTest, AHolderWhoseCartWasFilledMeanwhileIsRefusedAndTheOtherAudioStays)
{
    DuzoRazAudio other;
    open(other);
    const QString given = store.GetNextEmptyCart(QString(), 0);
    ASSERT_TRUE(other.ImportAudioFile(given, toneFile(QStringLiteral("theirs.wav"), 0),
                                      audiostore::kImportNewAudio | audiostore::cifApplyMetadata, QString(),
                                      QStringLiteral("Title=Theirs")));

    const QString mine = toneFile(QStringLiteral("mine.wav"), 2);
    const QString refusal =
        QStringLiteral("Cart %1 was filled by another workstation after it was given to this one").arg(given);
    // Whatever the flags: the cart was given empty.
    EXPECT_FALSE(store.ImportAudioFile(given, mine, audiostore::kImportWizard));
    EXPECT_EQ(store.LastErrorNumber(), int(audiostore::srCartInUse));
    EXPECT_EQ(store.LastError(), refusal);
    const auto theirs = store.GetHDItem(given, audiostore::kLoadEverything);
    ASSERT_TRUE(theirs);
    EXPECT_EQ(theirs->Title(), QStringLiteral("Theirs"));

    // The claim has lost its meaning and is gone: asked again (the person
    // chose to replace), the import goes ahead.
    EXPECT_TRUE(store.ImportAudioFile(given, mine, audiostore::kImportWizard)) << store.LastError().toStdString();

    // A delete or a save of a cart filled meanwhile is refused the same way.
    const QString second = store.GetNextEmptyCart(QString(), 0);
    ASSERT_TRUE(other.ImportAudioFile(second, toneFile(QStringLiteral("theirs2.wav"), 0), audiostore::kImportNewAudio));
    bool deleted = true;
    EXPECT_FALSE(store.DeleteHDItem(second, audiostore::kDeleteForRecording, &deleted));
    EXPECT_FALSE(deleted);
    EXPECT_EQ(store.LastError(),
              QStringLiteral("Cart %1 was filled by another workstation after it was given to this one").arg(second));
    const QString third = store.GetNextEmptyCart(QString(), 0);
    ASSERT_TRUE(other.ImportAudioFile(third, toneFile(QStringLiteral("theirs3.wav"), 0), audiostore::kImportNewAudio));
    audiostore::HDItem prepared;
    prepared.setTitle(QStringLiteral("Recording"));
    EXPECT_EQ(store.SaveHDItem(third, prepared, audiostore::kSaveEverything), int(audiostore::srCartInUse));
    EXPECT_NE(store.GetHDItem(third, audiostore::kLoadEverything)->Title(), QStringLiteral("Recording"));
}

TEST_P(CartClaimsTest, FillingACartLetsItsClaimGo)
{
    const QString given = store.GetNextEmptyCart(QString(), 0);
    ASSERT_TRUE(store.ImportAudioFile(given, toneFile(QStringLiteral("a.wav"), 0), audiostore::kImportNewAudio));
    database::Query left = store.CatalogueConnection()->query(
        QStringLiteral("SELECT COUNT(*) FROM %1").arg(database::Connection::quote(K::Table)));
    ASSERT_TRUE(left.next());
    EXPECT_EQ(left.value(0).toInt(), 0);
    // Its holder's later writes of the cart are ordinary ones.
    audiostore::HDItem details = *store.GetHDItem(given, audiostore::kLoadEverything);
    details.setTitle(QStringLiteral("Renamed"));
    EXPECT_EQ(store.SaveHDItem(given, details, audiostore::kSaveEverything), int(audiostore::srOK));
}

NEWSROOM_ON_BOTH_ENGINES(CartClaimsTest);

} // namespace
