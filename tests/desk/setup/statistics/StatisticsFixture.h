#pragma once
// The statistics window's tests: the news database fixture of each engine
// with small category trees of the test's own and items filed in them as the
// run's news database, a directory in a folder of the test's own, and a real
// audio store of carts made from a tone.

#include "NewsDBFixture.h"
#include "SystemDirectory.h"

#include "AudioFixtures.h"
#include "ScopedConfigFolders.h"
#include "TestEnvironment.h"

#include "run/ProgramObjects.h"
#include "setup/frmStatistics.h"
#include "startup/NewsProgram.h"

#include "audiostore/DuzoRazAudio.h"
#include "directory/Applications.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "directory/SystemAccount.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <memory>

class StatisticsFixture : public NewsDBFixture {
protected:
    void SetUp() override
    {
        NewsDBFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_scopes = std::make_unique<testsupport::ScopedConfigFolders>();
        for (const char *table : {"StoryCategories", "AudioCategories", "BulletinCategories"})
            ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM \"%1\"").arg(QString::fromLatin1(table))));
        // Stories: 10 Local (11 Council (13 Planning), 12 Courts), 20 and
        // 30 without descriptions. Audio: 1 Music (2 Jingles). Bulletins: 5.
        const struct {
            const char *table;
            int number, parent;
            const char *description;
        } categories[] = {
            {"StoryCategories", 10, 0, "Local"},    {"StoryCategories", 11, 10, "Council"},
            {"StoryCategories", 13, 11, "Planning"}, {"StoryCategories", 12, 10, "Courts"},
            {"StoryCategories", 20, 0, ""},          {"StoryCategories", 30, 0, ""},
            {"AudioCategories", 1, 0, "Music"},      {"AudioCategories", 2, 1, "Jingles"},
            {"BulletinCategories", 5, 0, "Hourly"},
        };
        int sortKey = 0;
        for (const auto &c : categories)
            ASSERT_TRUE(db().exec(QStringLiteral(R"(INSERT INTO "%1" ("ItemNumber", "ParentItemNumber", "SortKey",)"
                                                 R"( "Description", "BackColour") VALUES (?, ?, ?, ?, 0))")
                                      .arg(QString::fromLatin1(c.table)),
                                  {c.number, c.parent, ++sortKey, QString::fromUtf8(c.description)}))
                << db().lastError().toStdString();
        // Category 2 holds stories too, which no story row counts; 99 is in
        // no tree.
        int story = 0;
        for (const int category : {10, 11, 13, 13, 30, 99, 2, 2, 2})
            ASSERT_TRUE(db().exec(R"(INSERT INTO "Stories" ("GUID", "Title", "Priority", "Category", "LastModified"))"
                                  R"( VALUES (?, ?, 1, ?, ?))",
                                  {QStringLiteral("guid-%1").arg(++story), QStringLiteral("Story %1").arg(story),
                                   category, QDateTime(QDate(2026, 3, 5), QTime(9, 0))}))
                << db().lastError().toStdString();
        int audio = 0;
        for (const int category : {1, 1, 2})
            ASSERT_TRUE(db().exec(R"(INSERT INTO "Audio" ("HDReference", "Title", "TitleSoundEx", "Category",)"
                                  R"( "OutCue", "Author", "AudioDuration", "Created", "LastModified"))"
                                  R"( VALUES (?, 'Audio', 'A300', ?, '', '', 0, ?, ?))",
                                  {QString::number(9000 + ++audio), category, QDateTime(QDate(2026, 3, 5), QTime(9, 0)),
                                   QDateTime(QDate(2026, 3, 5), QTime(9, 0))}))
                << db().lastError().toStdString();
        ASSERT_TRUE(db().exec(R"(INSERT INTO "Bulletins" ("Title", "Category") VALUES ('Morning', 5))"));
        loadTrees();
        desk::newsProgram().NewsDB = std::shared_ptr<newscore::cNewsDB>(&newsDB(), [](newscore::cNewsDB *) {});
        testsupport::freshAnswerer();
    }

    void TearDown() override
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        desk::newsProgram().NewsDB.reset();
        desk::programObjects().Directory.reset();
        desk::programObjects().DuzoRazAudio.reset();
        if (m_store)
            m_store->Close();
        m_store.reset();
        m_scopes.reset();
        NewsDBFixture::TearDown();
    }

    // A directory of two users and a contact, "jsmith" logged on, and two
    // web sites, one of them without an address.
    void openDirectory()
    {
        QString error;
        auto dir = testsupport::openDirectoryAsSystem({m_folder.path(), QString(), "Directory"}, &error);
        ASSERT_TRUE(dir) << error.toStdString();
        for (const auto &[login, name] : {std::pair{"jsmith", "Jo Smith"}, std::pair{"akhan", "Ali Khan"}}) {
            auto user = dir->CreateUser(login, name);
            ASSERT_TRUE(user);
            // Mapped to this account, so the test logs on without a password.
            user->setSystemAccount(directory::SystemAccount::Current());
            ASSERT_TRUE(dir->SaveUser(*user)) << dir->LastError().toStdString();
        }
        auto contact = dir->NewEntry(0);
        ASSERT_TRUE(contact);
        contact->setFullName("Pat Caller");
        ASSERT_TRUE(dir->SaveContact(*contact)) << dir->LastError().toStdString();
        directory::Website site;
        site.setAddress("https://example.org/news");
        site.setTitle("Example");
        ASSERT_TRUE(dir->SaveWebsite(site)) << dir->LastError().toStdString();
        ASSERT_EQ(dir->LoginUser("jsmith", directory::kNewsApplication, "Orvella News"), directory::LoginResult::LoggedIn);
        desk::programObjects().Directory = dir;
    }

    // A store of carts 1 to 2500 whose carts in `carts` hold a tone.
    void openStore(const QStringList &carts)
    {
        m_store = std::make_shared<audiostore::DuzoRazAudio>();
        ASSERT_TRUE(m_store->Open(m_folder.filePath("store"))) << m_store->LastError().toStdString();
        ASSERT_TRUE(m_store->setMaxCartNumber("2500")) << m_store->LastError().toStdString();
        const QString wav = m_folder.filePath("tone.wav");
        ASSERT_TRUE(audiotest::writeWav(wav, audiotest::Tone{8000, 1, 8000}));
        for (const QString &cart : carts)
            ASSERT_TRUE(m_store->ImportAudioFile(cart, wav, audiostore::kImportNewAudio))
                << m_store->LastError().toStdString();
        desk::programObjects().DuzoRazAudio = m_store;
    }

    setup::frmStatistics &open()
    {
        window.reset();
        window = std::make_unique<setup::frmStatistics>();
        return *window;
    }

    // Gathers with the answer to the audio store question.
    void gather(int answer)
    {
        testsupport::freshAnswerer().answer(answer);
        window->cmdGather_Click();
    }

    // Every row as "item|statistic", bold rows marked with a leading "*".
    QStringList rows() const
    {
        QStringList all;
        for (int r = 0; r < window->lvwItems->topLevelItemCount(); ++r) {
            const QTreeWidgetItem *row = window->lvwItems->topLevelItem(r);
            all << (row->font(0).bold() ? QStringLiteral("*") : QString()) + row->text(0) + '|' + row->text(1);
        }
        return all;
    }
    // The rows from the one whose item text is `first` up to the next empty
    // row (or the end).
    QStringList section(const QString &first) const
    {
        const QStringList all = rows();
        QStringList part;
        bool in = false;
        for (const QString &row : all) {
            if (row.section('|', 0, 0).remove('*') == first)
                in = true;
            else if (in && row == "|")
                break;
            if (in)
                part << row;
        }
        return part;
    }
    QStringList messages() const
    {
        QStringList prompts;
        for (const auto &box : testsupport::TestEnvironment::instance().answerer().shown("msgbox"))
            prompts << box.prompt;
        return prompts;
    }

    std::unique_ptr<setup::frmStatistics> window;
    std::shared_ptr<audiostore::DuzoRazAudio> m_store;
    QTemporaryDir m_folder;

private:
    std::unique_ptr<testsupport::ScopedConfigFolders> m_scopes;
};
