// A story amended in the bulletin editor on both engines: the amendment is
// saved with the bulletin and read back with it, while the story's own body
// and row stay as they were.
#include "../BulletinEditorRun.h"

#include "../../main/database/KelvaneDatabaseFixture.h"

#include "bulletins/frmHTMLEdit.h"
#include "hoverbutton/uHoverButton.h"
#include "newscore/controls/bulletin/uBulletin.h"
#include "webbrowser/uWebBrowser.h"

#include "database/Connection.h"
#include "database/Query.h"

#include <QPushButton>
#include <QTest>
#include <QTextEdit>

using namespace bulletintest;
using desk::frmBulletinEditor;

namespace {

class frmBulletinEditorAmendment : public KelvaneDatabaseFixture {
protected:
    void SetUp() override
    {
        KelvaneDatabaseFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(run->firstRun()) << run->trace().toStdString();
        run->answerer().clear();
        windows = std::make_unique<BulletinWindows>();
    }
    void TearDown() override
    {
        desk::setModalShower({});
        closeEditors();
        run.reset();
        windows.reset();
        KelvaneDatabaseFixture::TearDown();
    }

    newscore::cNewsDB &news() { return *desk::newsProgram().NewsDB; }
    QString storedBody(int32_t reference)
    {
        auto q = news().ADOConnection()->query(QStringLiteral(R"(SELECT "Body" FROM "Stories" WHERE "Reference" = ?)"),
                                               {reference});
        return q.next() ? q.value(0).toString() : QStringLiteral("(no row)");
    }

    std::unique_ptr<BulletinWindows> windows;
};

TEST_P(frmBulletinEditorAmendment, IsSavedWithTheBulletinAndLeavesTheStoryAlone)
{
    auto story = news().GetNewStory();
    story->setTitle(QStringLiteral("Harbour fire"));
    story->setBody(QStringLiteral("<p>Crews at the grain store.</p>"));
    ASSERT_TRUE(news().SaveStory(story));
    const QString body = storedBody(story->Reference());

    auto bulletin = bulletinOf(QStringLiteral("Eight o'clock"), {story, advert(30)});
    frmBulletinEditor *editor = open(bulletin);
    ASSERT_TRUE(editor);
    editor->ctlBulletin->SelectItem(1);
    desk::setModalShower([](QDialog &dialog) {
        auto &text = dynamic_cast<desk::frmHTMLEdit &>(dialog);
        QTest::keyClicks(text.wbBody->editor(), QStringLiteral("Update: "));
        text.cmdOK->click();
        return dialog.result();
    });
    editor->hovAmendment->click();
    const QString amendment = story->BulletinAmends();
    ASSERT_TRUE(amendment.contains(QStringLiteral("Update: Crews"))) << qPrintable(amendment);
    ASSERT_TRUE(editor->SaveBulletin(false));

    auto reread = news().GetBulletin(bulletin->Reference());
    ASSERT_TRUE(reread);
    auto readStory = std::dynamic_pointer_cast<newscore::cNewsStory>(reread->NewsItem(1));
    ASSERT_TRUE(readStory);
    EXPECT_EQ(readStory->BulletinAmends(), amendment);
    EXPECT_EQ(readStory->Body(), QStringLiteral("<p>Crews at the grain store.</p>"));
    EXPECT_EQ(storedBody(story->Reference()), body);
    auto own = news().GetStory(story->Reference());
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->BulletinAmends().isEmpty());
}

NEWSROOM_ON_BOTH_ENGINES(frmBulletinEditorAmendment);

} // namespace
