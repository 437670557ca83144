#pragma once
// The web publishing tests' set-up on top of the bulletin editor's: the news
// database's real publisher with the templates of tests/data, a preparation
// folder and a destination folder of the test's own, the published site's
// address, a recorded web-site window, and the logged-on user "Ann" without
// e-mail addresses.
#include "BulletinEditorRun.h"
#include "WebsiteWindowRecorder.h"

#include "directory/DirectoryUser.h"
#include "newscore/publisher/cNewsWKX.h"
#include "run/ProgramObjects.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

namespace publishtest {

inline const QString kSiteAddress = QStringLiteral("https://radio.example.org/");

class PublishingRun : public kelvanetest::KelvaneRunTest {
protected:
    void SetUp() override
    {
        KelvaneRunTest::SetUp();
        if (HasFatalFailure())
            return;
        windows = std::make_unique<bulletintest::BulletinWindows>();
        WebsiteWindowRecorder::install();
        newscore::cNewsWKX &wkx = publisher();
        wkx.setTemplatePath(QStringLiteral(NEWSROOM_TEST_DATA_DIR "/publisher"));
        wkx.setPreparationPath(m_folders.filePath(QStringLiteral("prepared")));
        wkx.setDestinationType(newscore::sotfile);
        wkx.setDestinationLocation(site());
        wkx.PublishedBaseLocation = kSiteAddress;
        wkx.BulletinStoryTemplate = QStringLiteral("bulletin-story.htm");
        wkx.BulletinStoryDestination = QStringLiteral("news/story-*.htm");
        wkx.BulletinListTemplate = QStringLiteral("bulletin-list.htm");
        wkx.BulletinListDestination = QStringLiteral("news/index.htm");
        // No feed unless a test asks for one.
        wkx.RSSDestinationFilename.clear();
        QDir().mkpath(wkx.PreparationPath());
        user().setFullName(QStringLiteral("Ann"));
        user().Details().EMail1.clear();
        user().Details().EMail2.clear();
        user().Details().EMail3.clear();
    }
    void TearDown() override
    {
        bulletintest::closeEditors();
        KelvaneRunTest::TearDown();
        windows.reset();
    }

    newscore::cNewsDB &db() { return *desk::newsProgram().NewsDB; }
    newscore::cNewsWKX &publisher() { return *db().WKX(); }
    directory::DirectoryUser &user() { return *desk::loggedOnUser(); }
    services::ScriptedInteraction &answerer() { return run.answerer(); }
    QStringList prompts()
    {
        QStringList shown;
        for (const auto &box : answerer().shown(QStringLiteral("msgbox")))
            shown << box.prompt;
        return shown;
    }

    QString site() const { return m_folders.filePath(QStringLiteral("site")); }
    // The files under a folder, relative to it, sorted.
    static QStringList filesUnder(const QString &folder)
    {
        QStringList names;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            names << QDir(folder).relativeFilePath(it.next());
        names.sort();
        return names;
    }
    QStringList prepared() { return filesUnder(publisher().PreparationPath()); }
    QStringList published() const { return filesUnder(site()); }

    // A saved story with its web texts as given (a web title, sub-title,
    // body and summary when `complete`).
    std::shared_ptr<newscore::cNewsStory> story(const QString &title, bool complete = true)
    {
        auto made = bulletintest::savedStory(db(), title, QStringLiteral("<p>") + title + QStringLiteral("</p>"));
        if (complete) {
            made->setWebTitle(title + QStringLiteral(" (web)"));
            made->setWebSubTitle(QStringLiteral("Latest"));
            made->setWebBody(QStringLiteral("<p>") + title + QStringLiteral(" in full.</p>"));
            made->setWebBodyShort(QStringLiteral("<p>") + title + QStringLiteral(".</p>"));
        }
        made->setEdited(false);
        return made;
    }

    std::unique_ptr<bulletintest::BulletinWindows> windows;

private:
    QTemporaryDir m_folders;
};

} // namespace publishtest
