// Shows, on a real X server, the bulletin editor inside the main window with
// its publishing tab on a prepared four-story bulletin, then the publish
// progress window part way through a publication, and saves them as
// <folder>/frmBulletinEditor-publish.png and frmPublishProgress.png for a
// person to look at.
//   xvfb-run -a desk_bulletins_publish_screenshots <folder>
#include "../main/KelvaneRun.h"
#include "BulletinEditorRun.h"
#include "WindowPicture.h"

#include "bulletins/frmPublishProgress.h"
#include "newscore/publisher/cNewsWKX.h"
#include "widgets/windows/MainWindowServices.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

std::shared_ptr<newscore::cNewsStory> webStory(newscore::cNewsDB &db, const QString &title, const QString &summary)
{
    auto story = bulletintest::savedStory(db, title, QStringLiteral("<p>") + summary + QStringLiteral("</p>"));
    story->setWebTitle(title);
    story->setWebBody(QStringLiteral("<p>") + summary + QStringLiteral("</p>"));
    story->setWebBodyShort(QStringLiteral("<p>") + summary + QStringLiteral("</p>"));
    return story;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;
    kelvanetest::KelvaneRun run;
    bulletintest::BulletinWindows windows;
    if (!run.startedShown(1280, 960))
        return 1;
    desk::frmMain &main = *run.window;
    bulletintest::showClock(false);
    QTest::qWait(200);

    auto &db = *desk::newsProgram().NewsDB;
    QTemporaryDir folders;
    newscore::cNewsWKX &wkx = *db.WKX();
    wkx.setTemplatePath(QStringLiteral(NEWSROOM_TEST_DATA_DIR "/publisher"));
    wkx.setPreparationPath(folders.filePath(QStringLiteral("prepared")));
    QDir().mkpath(wkx.PreparationPath());
    wkx.setDestinationType(newscore::sotfile);
    wkx.setDestinationLocation(folders.filePath(QStringLiteral("site")));
    wkx.PublishedBaseLocation = QStringLiteral("https://radio.example.org/");
    wkx.BulletinStoryTemplate = QStringLiteral("bulletin-story.htm");
    wkx.BulletinStoryDestination = QStringLiteral("news/story-*.htm");
    wkx.BulletinListTemplate = QStringLiteral("bulletin-list.htm");
    wkx.BulletinListDestination = QStringLiteral("news/index.htm");

    auto bulletin = db.GetNewBulletin();
    bulletin->setTitle(QStringLiteral("Eight o'clock news"));
    bulletin->setCategory(1);
    bulletin->AppendItem(webStory(db, QStringLiteral("Harbour fire: crews at the old grain store"),
                                  QStringLiteral("Six appliances were called to the quay just before midnight.")));
    bulletin->AppendItem(webStory(db, QStringLiteral("Night buses kept for another year"),
                                  QStringLiteral("Councillors voted to keep the night service running.")));
    bulletin->AppendItem(bulletintest::advert(60, 8 * 3600 + 180));
    bulletin->AppendItem(webStory(db, QStringLiteral("Lifeboat crew honoured"),
                                  QStringLiteral("Four volunteers receive bravery awards for a winter rescue.")));
    bulletin->AppendItem(webStory(db, QStringLiteral("Weather: dry start, rain by evening"),
                                  QStringLiteral("A dry, bright start; rain spreads from the west after dark.")));
    bulletin->setEdited(false);

    desk::frmBulletinEditor *editor = bulletintest::open(bulletin);
    if (!editor)
        return 1;
    editor->ProcessButton(QStringLiteral("displaypublish"));
    bool saved = testsupport::saveWindowPicture(&main, folder, QStringLiteral("frmBulletinEditor-publish"), 2500);

    // The progress window over the main window, part way through.
    desk::frmPublishProgress *progress = desk::frmPublishProgress::Load(ql::mainForm());
    progress->setNewsWKX(&wkx);
    progress->ShowProgress();
    progress->clsNewsWKX_PublishStatus(QStringLiteral("Copying ") + wkx.DestinationLocation() +
                                           QStringLiteral("/news/story-3.htm"),
                                       QStringLiteral("Uploading Files"));
    bool cancel = false;
    progress->clsNewsWKX_PublishProgress(40, 60, cancel);
    saved = testsupport::saveWindowPicture(progress, folder, QStringLiteral("frmPublishProgress")) && saved;
    progress->Unload(desk::vbFormCode);

    bulletintest::closeEditors();
    return saved ? 0 : 1;
}
