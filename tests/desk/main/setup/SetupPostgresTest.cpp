// Two workstations set up through the wizard's PostgreSQL path on one server
// of the test's own, as a station engineer does it: the first makes the
// directory's database (after a refusal that names the createdb line), its
// first administrator and "Kelvane"; a second one, with a data folder of its
// own or the station's shared one, finds "Kelvane" without the create
// question, and with the shared folder reads the first one's attachments
// and sealed passwords. A start without the directory's database, or without
// the server, says so in a box before it stops.
#include "PostgresStation.h"

#include "config/ProfileLocations.h"
#include "config/SiteKey.h"
#include "newscore/database/DatabaseInfo.h"
#include "newscore/database/DatabaseFolder.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/settings/SiteSecret.h"

#include <QFile>
#include <sys/stat.h>

using namespace kelvanetest;

namespace {

constexpr int kOK = services::vbOK;
constexpr int kYes = services::vbYes;
constexpr int kNo = services::vbNo;

QString createdbLine(int port)
{
    return QStringLiteral("createdb -h 127.0.0.1 -p %1 -U pgws_news -E UTF8 -l C.UTF-8 -T template0 Directory")
        .arg(port);
}

// The first workstation, answered as a person would, refusing the
// directory's database once: the wizard's Test, No and its box, Yes, then
// the owner proposed (its own role) and the workstations' role, then the
// administrator, Yes to "Kelvane", the station name and the edit area.
const QString kDeskRole = QStringLiteral("pgws_desk");
const QVariantList kFirstAnswers = {kOK, kNo, kOK, kYes, QStringLiteral("pgws_news"), kDeskRole,
                                    QStringList{kAdmin, kPassword}, kYes, QStringLiteral("Coast FM"), kYes};
// Without the refusal: the owner proposed, the workstations' role left
// for later.
const QVariantList kOwnerProposed = {QStringLiteral("pgws_news"), QString("")};

QString dataFolderOf(const QString &profile)
{
    return config::ProfileLocation(profile, config::plDataFolder);
}

} // namespace

class SetupPostgresFirstWorkstation : public PostgresStation {};

TEST_F(SetupPostgresFirstWorkstation, MakesTheDirectoryOnConsentThenTheAdministratorAndKelvane)
{
    const testdb::WorkstationHome home(passwordLine());
    QString error;
    ASSERT_TRUE(server().addRole(kDeskRole, QStringLiteral("Desk-Tower-3"), false, &error)) << error.toStdString();
    KelvaneRun run;
    ASSERT_TRUE(startWorkstation(run, {}, kFirstAnswers)) << run.trace().toStdString();

    const QStringList shown = boxes(run);
    ASSERT_GE(shown.size(), 5) << shown.join("\n---\n").toStdString();
    EXPECT_EQ(shown.at(0), "The connection to the PostgreSQL server was successful.");
    // Asked, refused: the box says what is missing and the exact line.
    EXPECT_TRUE(shown.at(1).contains("has no database \"Directory\" for it yet")) << shown.at(1).toStdString();
    EXPECT_TRUE(shown.at(1).contains("Do you want the Directory's database to be created now?"));
    EXPECT_TRUE(shown.at(2).contains("cannot be used: the PostgreSQL server 127.0.0.1:" +
                                     QString::number(server().port()) + " has no database \"Directory\""));
    EXPECT_TRUE(shown.at(2).contains("\n\n" + createdbLine(server().port()) + "\n\n")) << shown.at(2).toStdString();
    EXPECT_TRUE(shown.at(2).contains("Then click Next again."));
    // Asked again on the next Next, and made.
    EXPECT_TRUE(shown.at(3).contains("Do you want the Directory's database to be created now?"));
    EXPECT_TRUE(server().hasDatabase("Directory"));
    EXPECT_TRUE(shown.at(4).startsWith("Do you want a new News Database")) << shown.at(4).toStdString();
    // The directory is its owner's; the workstations' role has its rows, not
    // its schema.
    const auto directory = server().superuser("Directory", &error);
    ASSERT_TRUE(directory) << error.toStdString();
    database::Query rights = directory->query(
        "SELECT pg_get_userbyid(datdba), has_table_privilege(?, '\"Users\"', 'INSERT'), "
        "has_table_privilege(?, '\"Users\"', 'DELETE'), has_schema_privilege(?, 'public', 'CREATE') "
        "FROM pg_database WHERE datname = current_database()",
        {kDeskRole, kDeskRole, kDeskRole});
    ASSERT_TRUE(rights.next()) << directory->lastError().toStdString();
    EXPECT_EQ(rights.value(0).toString(), kRole);
    EXPECT_TRUE(rights.value(1).toBool());
    EXPECT_TRUE(rights.value(2).toBool());
    EXPECT_FALSE(rights.value(3).toBool());

    const auto &db = desk::newsProgram().NewsDB;
    ASSERT_TRUE(db->DatabaseInfo());
    EXPECT_EQ(db->DatabaseInfo()->DatabaseName(), "Kelvane");
    EXPECT_TRUE(db->DatabaseInfo()->IsSQLServer());
    EXPECT_TRUE(server().hasDatabase("Kelvane"));
    const auto user = desk::programObjects().Directory->CurrentUser();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->LoginName(), kAdmin);
    EXPECT_TRUE(user->Rights().NewsAdministration());

    // The station's site key is in the data folder, for its group only.
    const QString keyFile = dataFolderOf("Profile1") + "/" + config::kStationKeyFileName;
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(keyFile).constData(), &info), 0) << keyFile.toStdString();
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(config::ReadSiteKey().size(), config::kSiteKeyBytes);
    run.stop();
}

TEST_F(SetupPostgresFirstWorkstation, AStartThatCannotOpenTheDirectorySaysWhyInABoxBeforeItStops)
{
    const testdb::WorkstationHome home(passwordLine());
    KelvaneRun run;
    ASSERT_TRUE(startWorkstation(run, {}, QVariantList{kOK, kYes} + kOwnerProposed +
                                              QVariantList{QStringList{kAdmin, kPassword}, kYes,
                                                           QStringLiteral("Coast FM"), kYes}))
        << run.trace().toStdString();
    run.stop();
    const QString port = QString::number(server().port());

    const struct Case {
        const char *name;
        std::function<void()> arrange;
        QVariantList answers;
        QStringList said; // in the last box
    } cases[] = {
        {"the directory's database dropped, and refused",
         [] {
             QString error;
             const auto admin = server().superuser("postgres", &error);
             ASSERT_TRUE(admin) << error.toStdString();
             ASSERT_TRUE(admin->exec("DROP DATABASE \"Directory\" WITH (FORCE)")) << admin->lastError().toStdString();
         },
         {kNo, kOK},
         {"has no database \"Directory\"", createdbLine(server().port()), "Then start the program again."}},
        {"no password in the password file", [&home] { home.setPasswordFileLine({}); }, {kOK},
         {"could not be opened, so the program cannot start",
          "127.0.0.1:" + port + " was reached, but it asks for the password of user 'pgws_news'",
          "127.0.0.1:" + port + ":*:pgws_news:"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        run.answerer().clear();
        for (const QVariant &answer : c.answers)
            run.answerer().answer(answer);
        EXPECT_FALSE(restart(run));
        const QStringList shown = boxes(run);
        ASSERT_EQ(shown.size(), c.answers.size()) << shown.join("\n---\n").toStdString();
        for (const QString &part : c.said)
            EXPECT_TRUE(shown.last().contains(part)) << part.toStdString() << "\nin: " << shown.last().toStdString();
        EXPECT_TRUE(run.traceHoldsInOrder({"Directory not", "Failed so finished"})) << run.trace().toStdString();
    }
    EXPECT_FALSE(server().hasDatabase("Directory"));
}

class SetupPostgresSecondWorkstation : public PostgresStation {};

TEST_F(SetupPostgresSecondWorkstation, FindsKelvaneWithoutTheCreateQuestionAndSharesTheDataFolder)
{
    // The first workstation: the station, a story with an attachment and a
    // sealed password.
    auto first = std::make_unique<KelvaneRun>();
    int32_t storyReference = 0;
    QString sealed;
    QString firstData;
    {
        const testdb::WorkstationHome home(passwordLine());
        ASSERT_TRUE(startWorkstation(*first, {}, QVariantList{kOK, kYes} + kOwnerProposed +
                                                     QVariantList{QStringList{kAdmin, kPassword}, kYes,
                                                                  QStringLiteral("Coast FM"), kYes}))
            << first->trace().toStdString();
        firstData = dataFolderOf("Profile1");
        auto &db = *desk::newsProgram().NewsDB;
        auto story = db.GetNewStory();
        story->setTitle("Harbour closed");
        ASSERT_TRUE(db.SaveStory(story));
        storyReference = story->Reference();
        const QString source = first->root() + "/Map.txt";
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the harbour map");
        file.close();
        ASSERT_TRUE(db.AddAttachmentToStory(story.get(), source));
        QString error;
        ASSERT_TRUE(newscore::SiteSecret::Encrypt("mail-secret", &sealed, &error)) << error.toStdString();
        first->stop();
    }

    const struct Case {
        const char *name;
        bool sharedDataFolder;
    } cases[] = {{"its own data folder", false}, {"the station's shared data folder", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const testdb::WorkstationHome home(passwordLine());
        KelvaneRun second;
        // jo's login (the first workstation's administrator here) and the
        // news database's choice an administrator gets; no other question.
        ASSERT_TRUE(startWorkstation(second, c.sharedDataFolder ? firstData : QString(),
                                     {kOK, QStringList{kAdmin, kPassword}, QStringLiteral("Kelvane")}))
            << second.trace().toStdString();
        const QStringList shown = boxes(second);
        EXPECT_EQ(shown, QStringList{"The connection to the PostgreSQL server was successful."});
        const auto &db = desk::newsProgram().NewsDB;
        ASSERT_TRUE(db->DatabaseInfo());
        EXPECT_EQ(db->DatabaseInfo()->DatabaseName(), "Kelvane");
        EXPECT_EQ(db->DatabaseInfo()->StationName(), "Coast FM");

        // The database's folder on this workstation, marked as its own.
        const QString location = db->DatabaseInfo()->DatabaseLocation();
        EXPECT_EQ(location.startsWith(firstData), c.sharedDataFolder) << location.toStdString();
        EXPECT_EQ(newscore::DatabaseFolder::ReadOwner(location).name, "Kelvane");
        const auto story = db->GetStory(storyReference);
        ASSERT_TRUE(story);
        ASSERT_EQ(story->NumberAttachments(), 1);
        QFile attachment(story->AttachmentFullFileName(1));
        ASSERT_FALSE(attachment.fileName().isEmpty());
        QString clear, error;
        if (c.sharedDataFolder) {
            ASSERT_TRUE(attachment.open(QIODevice::ReadOnly)) << attachment.fileName().toStdString();
            EXPECT_EQ(attachment.readAll(), "the harbour map");
            // The station's key came with the shared folder.
            EXPECT_TRUE(newscore::SiteSecret::Decrypt(sealed, &clear, &error)) << error.toStdString();
            EXPECT_EQ(clear, "mail-secret");
        } else {
            EXPECT_FALSE(attachment.exists());
            EXPECT_FALSE(newscore::SiteSecret::Decrypt(sealed, &clear, &error));
            EXPECT_TRUE(error.contains("shared data folder")) << error.toStdString();
        }
        second.stop();
    }
}
