// What the store gives a list or a walk of every cart number, on both
// engines: the stored carts of a range with their titles and lengths from one
// read, the next cart whose title begins with a text, going round the store,
// and the audio files of a range found at once as they are found one by one.

#include "StoreTestSupport.h"

#include "audiostore/StoreFlags.h"

#include "audiofile/AudioFileType.h"

#include <QDir>
#include <QFile>

using namespace audiostore;

namespace {

class CartListsTest : public storetest::StoreTest {
protected:
    void SetUp() override
    {
        storetest::StoreTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        save("5", "Weather at noon", 30.5f);
        save("12", "weather warning: gales", 10.0f);
        save("200", "Sport 100% results", 61.25f);
        save("201", "Sport 1x0 results", 5.0f);
        // A cart that is no whole number sorts among the whole ones as text.
        save("1A", "Weather special", 12.0f);
        save("99990", "Weather late", 20.0f);
    }
    void save(const QString &cart, const QString &title, float length)
    {
        auto item = store.GetHDItem(cart);
        ASSERT_TRUE(item) << store.LastError().toStdString();
        item->setTitle(title);
        item->setLength(length);
        ASSERT_EQ(store.SaveHDItem(cart, *item, kSaveEverything), srOK) << store.LastError().toStdString();
    }
    QStringList summaries(const QString &first, const QString &last)
    {
        QList<CartSummary> carts;
        EXPECT_TRUE(store.GetCartSummaries(first, last, &carts)) << store.LastError().toStdString();
        QStringList shown;
        for (const CartSummary &c : carts)
            shown << QStringLiteral("%1 %2 %3").arg(c.cart, c.title).arg(c.length);
        return shown;
    }
};

TEST_P(CartListsTest, SummariesOfARangeHoldOnlyItsStoredWholeCarts)
{
    EXPECT_EQ(summaries("1", "300"), (QStringList{"00005 Weather at noon 30.5", "00012 weather warning: gales 10",
                                                  "00200 Sport 100% results 61.25", "00201 Sport 1x0 results 5"}));
    EXPECT_EQ(summaries("00013", "199"), QStringList());
    EXPECT_EQ(summaries("12", "12"), QStringList({"00012 weather warning: gales 10"}));
    // A range beyond the store's carts is cut to them.
    EXPECT_EQ(summaries("99000", "9999999"), QStringList({"99990 Weather late 20"}));
    EXPECT_EQ(summaries("300", "200"), QStringList());

    QList<CartSummary> carts;
    EXPECT_FALSE(store.GetCartSummaries(QStringLiteral("1A"), QStringLiteral("5"), &carts));
    EXPECT_EQ(store.LastErrorNumber(), srInvalidCart);
    EXPECT_TRUE(carts.isEmpty());
}

TEST_P(CartListsTest, TitleSearchFindsTheNextWholeCartGoingRound)
{
    struct Case {
        const char *text;
        const char *from;
        const char *found;
    };
    for (const Case &c : {
             Case{"weath", "1", "00005"},
             Case{"WEATH", "6", "00012"}, // letter case aside
             Case{"Weather", "13", "99990"}, // past "1A", which has no row
             Case{"weather", "99991", "00005"}, // round to the start
             Case{"Weather at", "5", "00005"}, // the cart it starts from counts
             Case{"Sport 100%", "1", "00200"}, // "%" is itself
             Case{"Sport 1_0", "1", ""},       // and so is "_"
             Case{"Sport 1x", "1", "00201"},
             Case{"Nothing like it", "1", ""},
             Case{"Weather", "NEWS", ""}, // no whole cart to start from
         }) {
        EXPECT_EQ(store.FindCartByTitle(QString::fromUtf8(c.text), QString::fromLatin1(c.from)),
                  QString::fromLatin1(c.found))
            << c.text << " from " << c.from;
    }
}

TEST_P(CartListsTest, TheAudioFilesOfARangeAreThoseEachCartFindsAlone)
{
    const auto touch = [&](const QString &cart, int type) {
        QFile file(store.GetCartFileName(cart, type));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << file.fileName().toStdString();
        file.write("audio");
    };
    touch("5", audiofile::aftWAV);  // a cart with its row and its file
    touch("7", audiofile::aftMP3);  // a file without a row
    touch("12", audiofile::aftOGG); // a row naming no file of its type
    touch("250", audiofile::aftWAV);
    touch("250", audiofile::aftMP2); // two files: the first type wins
    // A folder where a cart's file would be is no file.
    ASSERT_TRUE(QDir().mkpath(store.GetCartFileName("20", audiofile::aftWAV)));

    QList<QPair<QString, QString>> files;
    ASSERT_TRUE(store.GetAudioFiles("1", "300", &files));
    QList<QPair<QString, QString>> alone;
    for (int cart = 1; cart <= 300; ++cart)
        if (const QString file = store.AudioFileOf(QString::number(cart)); !file.isEmpty())
            alone << qMakePair(store.NormaliseCart(QString::number(cart)), file);
    EXPECT_EQ(files, alone);
    ASSERT_EQ(files.size(), 4);
    EXPECT_EQ(files.at(1), qMakePair(QStringLiteral("00007"), store.GetCartFileName("7", audiofile::aftMP3)));

    EXPECT_TRUE(store.GetAudioFiles("13", "19", &files));
    EXPECT_TRUE(files.isEmpty());
    EXPECT_FALSE(store.GetAudioFiles("NEWS", "19", &files));
}

NEWSROOM_ON_BOTH_ENGINES(CartListsTest);

} // namespace
