// The story window's "speak": the speech preview opens modally with the
// story body's plain text, whichever editor has the focus.
#include "bulletins/frmSpeechPreview.h"

#include "SpeechTestRenderer.h"

#include "../../main/KelvaneRun.h"

#include "BulletinWindows.h"
#include "forms/ModalShow.h"
#include "forms/WindowCatalogue.h"
#include "startup/NewsProgram.h"
#include "story/frmStory.h"

#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "webbrowser/uWebBrowser.h"

#include <QAction>
#include <QPlainTextEdit>

namespace {

class StorySpeakTest : public kelvanetest::KelvaneRunTest {
protected:
    void SetUp() override
    {
        KelvaneRunTest::SetUp();
        desk::RegisterBulletinWindows();
    }
    void TearDown() override
    {
        desk::setModalShower({});
        KelvaneRunTest::TearDown();
        desk::windowCatalogue().Clear();
    }
    speechtest::ToneRenderers renderers;
};

TEST_F(StorySpeakTest, SpeakPreviewsTheBodyEvenFromTheWebBody)
{
    auto story = desk::newsProgram().NewsDB->GetNewStory();
    story->setTitle("Harbour wall");
    story->setBody("<p>The harbour wall will be rebuilt.</p><p>Work starts in May.</p>");
    story->setWebBody("<p>Web version only.</p>");
    desk::frmStory window;
    window.setNewsStory(story);
    window.show();
    window.wbWebBody->setFocus();

    QString previewed;
    bool modal = false;
    desk::setModalShower([&](QDialog &dialog) {
        if (auto *preview = dynamic_cast<desk::frmSpeechPreview *>(&dialog)) {
            previewed = preview->txtPreview->toPlainText();
            modal = true;
        }
        return int(QDialog::Rejected);
    });
    window.Button("speak")->trigger();
    EXPECT_TRUE(modal);
    EXPECT_EQ(previewed, window.wbBody->DocumentText());
    EXPECT_TRUE(previewed.contains("The harbour wall will be rebuilt."));
    EXPECT_FALSE(previewed.contains("Web version"));
    window.hide();
}

} // namespace
