// The latest bulletin opened at the main window's request, on both engines:
// the latest changed of the stored bulletins, or a new one in the user's
// default bulletin category when none is stored.
#include "../DispatchTestWindows.h"
#include "KelvaneDatabaseFixture.h"

#include "DatabaseFixture.h"

#include "config/ProfileLocations.h"
#include "directory/DirectoryUser.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/newsdb/cNewsDB.h"

#include <QThread>

using namespace kelvanetest;

namespace {

class LatestBulletin : public KelvaneDatabaseFixture {
protected:
    void SetUp() override
    {
        KelvaneDatabaseFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(run->firstRun()) << run->trace().toStdString();
        run->answerer().clear();
    }
    void TearDown() override
    {
        run.reset();
        windows.reset();
        KelvaneDatabaseFixture::TearDown();
    }
    std::unique_ptr<TestWindowCatalogue> windows = std::make_unique<TestWindowCatalogue>();
};

TEST_P(LatestBulletin, TheLatestChangedBulletinOrANewOneInTheDefaultCategory)
{
    auto &db = *desk::newsProgram().NewsDB;
    desk::programObjects().Directory->CurrentUser()->Preferences().SetValue(QStringLiteral("BulletinDefaultCategory"),
                                                                            "7");
    auto *editor = dynamic_cast<TestBulletinEditor *>(desk::Desk4_FN::OpenLatestBulletin());
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->bulletin);
    EXPECT_EQ(editor->bulletin->Reference(), 0);
    EXPECT_EQ(editor->bulletin->Category(), 7);

    QList<int32_t> references;
    for (const QString &title : {QStringLiteral("Eight o'clock"), QStringLiteral("Nine o'clock")}) {
        auto bulletin = db.GetNewBulletin();
        bulletin->setTitle(title);
        ASSERT_TRUE(db.SaveBulletin(bulletin));
        references << bulletin->Reference();
        QThread::msleep(1100); // a later change, whatever the stored precision
    }
    // The first one changed again is now the latest.
    auto first = db.GetBulletin(references[0]);
    first->setTitle(QStringLiteral("Eight o'clock news"));
    ASSERT_TRUE(db.SaveBulletin(first));
    editor = dynamic_cast<TestBulletinEditor *>(desk::Desk4_FN::OpenLatestBulletin());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->bulletin->Reference(), references[0]);
    EXPECT_EQ(editor->bulletin->Title(), QStringLiteral("Eight o'clock news"));
    EXPECT_TRUE(run->answerer().shown().isEmpty());
}

NEWSROOM_ON_BOTH_ENGINES(LatestBulletin);

} // namespace
