// The audio store's question before a cart is deleted, heard by a running
// main window on both engines: a cart no story uses goes without a question;
// one that stories use is named with their titles after tabs on one line,
// and No keeps it; a story without a title adds nothing; a cart number with a
// quote finds its stories; when the stories cannot be read the cart stays.
#include "KelvaneDatabaseFixture.h"

#include "DatabaseFixture.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "audiostore/StoreFlags.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "services/Interaction.h"

using namespace kelvanetest;

namespace {

class CartInUse : public KelvaneDatabaseFixture {
protected:
    void SetUp() override
    {
        KelvaneDatabaseFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(run->firstRun()) << run->trace().toStdString();
        for (const char *cart : {"9001", "9002"}) {
            auto item = store().GetHDItem(QString::fromLatin1(cart));
            item->setTitle(QStringLiteral("Cart ") + QString::fromLatin1(cart));
            item->setLength(10);
            ASSERT_EQ(store().SaveHDItem(QString::fromLatin1(cart), *item, audiostore::kSaveEverything),
                      audiostore::srOK);
        }
        run->answerer().clear();
    }

    newscore::cNewsDB &db() { return *desk::newsProgram().NewsDB; }
    audiostore::DuzoRazAudio &store() { return *desk::programObjects().DuzoRazAudio; }
    int32_t saveStory(const QString &title, const QString &cart)
    {
        auto story = db().GetNewStory();
        story->setTitle(title);
        auto hd = std::make_shared<audiostore::HDItem>();
        hd->setReference(cart);
        hd->setLength(10);
        story->HDItems()->Add(hd);
        EXPECT_TRUE(db().SaveStory(story));
        return story->Reference();
    }
    // The store's deletion of the cart as the carts pane asks for it.
    bool deleteCart(const QString &cart)
    {
        bool deleted = false;
        store().DeleteHDItem(cart, audiostore::kDeleteNotifying, &deleted);
        return deleted;
    }
    QList<services::ShownInteraction> questions() { return run->answerer().shown(QStringLiteral("msgbox")); }
};

} // namespace

TEST_P(CartInUse, ACartNoStoryUsesGoesWithoutAQuestion)
{
    saveStory(QStringLiteral("Flood warning"), QStringLiteral("9002"));
    EXPECT_TRUE(deleteCart(QStringLiteral("9001")));
    EXPECT_TRUE(questions().isEmpty());
}

TEST_P(CartInUse, StoriesUsingTheCartAreNamedOnceAndNoKeepsIt)
{
    saveStory(QStringLiteral("Flood warning"), QStringLiteral("9001"));
    const int32_t untitled = saveStory(QStringLiteral("to be emptied"), QStringLiteral("9001"));
    saveStory(QStringLiteral("Bypass vote"), QStringLiteral("9001"));
    saveStory(QStringLiteral("Other cart"), QStringLiteral("9002"));
    ASSERT_TRUE(db().ADOConnection()->exec(
        QStringLiteral(R"(UPDATE "Stories" SET "Title" = NULL WHERE "Reference" = ?)"), {untitled}));

    run->answerer().answer(int(services::vbNo));
    EXPECT_FALSE(deleteCart(QStringLiteral("9001")));
    ASSERT_EQ(questions().size(), 1);
    const services::ShownInteraction box = questions()[0];
    EXPECT_EQ(box.style, services::vbYesNo | services::vbQuestion | services::vbDefaultButton2);
    EXPECT_TRUE(box.prompt.startsWith(QStringLiteral("WARNING! Cart 09001 is in use by these stories:\n\n\t")) ||
                box.prompt.startsWith(QStringLiteral("WARNING! Cart 9001 is in use by these stories:\n\n\t")))
        << box.prompt.toStdString();
    EXPECT_TRUE(box.prompt.endsWith(QStringLiteral("\n\nAre you sure you want to delete it?")));
    const QString listed = box.prompt.section(QStringLiteral("\n\n"), 1, 1);
    QStringList titles = listed.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
    titles.sort();
    EXPECT_EQ(titles, (QStringList{"Bypass vote", "Flood warning"})) << listed.toStdString();
    EXPECT_EQ(listed.count(QLatin1Char('\t')), 2) << "the untitled story adds nothing";
    EXPECT_EQ(store().GetHDItem(QStringLiteral("9001"))->Title(), QStringLiteral("Cart 9001"));

    run->answerer().clear();
    run->answerer().answer(int(services::vbYes));
    EXPECT_TRUE(deleteCart(QStringLiteral("9001")));
    EXPECT_EQ(questions().size(), 1);
}

TEST_P(CartInUse, ACartNumberWithAQuoteFindsItsStories)
{
    // The audio store takes whole cart numbers only; a story may still hold
    // any text as a cart, and the question is asked with what the store names.
    const QString cart = QStringLiteral("12'3 OR '1'='1");
    saveStory(QStringLiteral("Quoted cart"), cart);
    saveStory(QStringLiteral("Other cart"), QStringLiteral("9002"));
    QString first = cart;
    QString second;
    bool cancel = false;
    run->answerer().answer(int(services::vbNo));
    run->window->Callback(audiostore::kEventCartAboutToDelete, first, second, 0, cancel);
    EXPECT_TRUE(cancel);
    ASSERT_EQ(questions().size(), 1);
    EXPECT_TRUE(questions()[0].prompt.contains(QStringLiteral(":\n\n\tQuoted cart\n\n")))
        << questions()[0].prompt.toStdString();
}

TEST_P(CartInUse, WhenItsStoriesCannotBeReadTheCartStaysAndThePersonIsTold)
{
    saveStory(QStringLiteral("Flood warning"), QStringLiteral("9001"));
    ASSERT_TRUE(db().ADOConnection()->exec(QStringLiteral(R"(ALTER TABLE "StoriesAudio" RENAME TO "StoriesAudioGone")")));

    EXPECT_FALSE(deleteCart(QStringLiteral("9001")));
    EXPECT_EQ(store().GetHDItem(QStringLiteral("9001"))->Title(), QStringLiteral("Cart 9001"));
    ASSERT_FALSE(questions().isEmpty());
    const services::ShownInteraction told = questions().last();
    EXPECT_TRUE(told.prompt.contains(QStringLiteral("has not been deleted"))) << told.prompt.toStdString();
    EXPECT_EQ(told.style & services::vbExclamation, services::vbExclamation);
    for (const services::ShownInteraction &box : questions())
        EXPECT_FALSE(box.prompt.contains(QStringLiteral("Are you sure"))) << "nothing to agree to";
}

NEWSROOM_ON_BOTH_ENGINES(CartInUse);
