// Posting a story from the story window: each posting program is a test
// program that writes the arguments it was given beside itself, so a table
// of command, story and settings is checked against what the program got.
#include "StoryWindowFixture.h"

#include "StoryPosting.h"

#include "audiostore/HDItemList.h"
#include "config/RegistryUtility.h"
#include "newscore/database/DatabaseInfo.h"
#include "utility/UtilityObjects.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>
#include <functional>

using namespace storytest;

namespace {

const QString kEditKey = QString::fromLatin1(desk::kPostingProgramsKey);
const QString kDidozaKey = QStringLiteral("Software\\Quenlow\\Utils\\Devarevu Didoza v1");

// One row of the table: how the story is prepared, which toolbar button is pressed, and what must
// follow. A row names either a program or a warning and leaves the other "".
struct PostingCase {
    const char *name;
    // Key of the toolbar button the row presses, looked up with the window's Button().
    const char *key;
    // Makes the story shown (and the settings) as the case needs; the story
    // is saved before the window opens unless it says otherwise.
    std::function<void(newscore::cNewsStory &)> prepare;
    // Whether the story is stored before the window opens. With false it exists in memory alone,
    // which Facebook and audioBoom refuse and Twitter accepts.
    bool save;
    // The program expected to start ("" for none), and its arguments; "%DB%",
    // "%REF%", "%AUDIO%" and "%IMAGE%" stand for the run's values.
    const char *program;
    // Compared as a whole list, so the order and number of arguments count as well as their text.
    // Not looked at when program is "".
    QStringList arguments;
    // The message expected, or "" for none. It may be just the ending of the sentence in
    // kSavedFirst: "Facebook." matches "This Story must be saved before it can be posted to
    // Facebook."
    const char *warning;
};

class frmStoryPosting : public StoryWindowTest {
protected:
    void SetUp() override
    {
        StoryWindowTest::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function alone, so this one has
        // to stop by itself before it uses a run that was not set up.
        if (HasFatalFailure())
            return;
        programs = run.root() + QStringLiteral("/programs");
        QDir().mkpath(programs);
        // The last name is what "Pravell" + "../x" + ".exe" gives: a file x.exe in a folder called
        // "Pravell..". Because it exists and can be run, its silence in the CMS name test shows
        // that the name was refused, not that the program was missing.
        for (const char *name : {"Zorvath.exe", "Balmerly.exe", "Nembrel.exe", "PravellEktron.exe", "Pravell../x.exe"})
            writeProgram(QDir(programs).filePath(QString::fromLatin1(name)));
        auto &registry = ql::registryUtility();
        const auto machine = config::RegistryRoot::LocalMachine;
        ASSERT_TRUE(registry.WriteString(machine, kEditKey, QStringLiteral("TwitterAppLocation"), programs));
        ASSERT_TRUE(registry.WriteString(machine, kEditKey, QStringLiteral("AudioBoomAppLocation"), programs));
        ASSERT_TRUE(registry.WriteString(machine, kEditKey, QStringLiteral("EktronAppLocation"), programs));
        // Gives the refused name "../x" a folder value of its own, in the same form as
        // "EktronAppLocation", so that a missing setting cannot be the reason nothing starts.
        EXPECT_TRUE(registry.WriteString(machine, kEditKey, QStringLiteral("../xAppLocation"), programs));
        ASSERT_TRUE(registry.WriteString(machine, kDidozaKey, QStringLiteral("AppLocation"), programs));
        settings().setTwitterUsername(QStringLiteral("testfm"));
        // With prefix and suffix empty, the tweets expected below carry "/HEAD=" and "/TAIL=" with
        // nothing after the equals sign.
        settings().setTwitterPrefix(QString());
        settings().setTwitterSuffix(QString());
        // The profile and the trace level belong to the whole program and some cases change them,
        // so both are kept here for TearDown to put back.
        m_profile = desk::programObjects().CurrentProfile;
        m_traceLevel = ql::globalUtility().TraceLevel();
    }
    void TearDown() override
    {
        desk::programObjects().CurrentProfile = m_profile;
        ql::globalUtility().setTraceLevel(m_traceLevel);
        StoryWindowTest::TearDown();
    }

    // A program that writes each argument, ended by a NUL, to its own name
    // followed by ".args".
    static void writeProgram(const QString &path)
    {
        // Needed for "Pravell../x.exe", whose folder does not exist yet.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile script(path);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The arguments go to a ".tmp" file that is renamed when complete, so received(), which
        // waits for ".args" to exist, cannot read half a list. An argument cannot contain a NUL,
        // so spaces and quotes inside one come back unchanged.
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$0.tmp\"\nmv \"$0.tmp\" \"$0.args\"\n");
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }

    // The arguments the program got; none when it never ran.
    QStringList received(const QString &program, bool expected)
    {
        const QString written = QDir(programs).filePath(program) + QStringLiteral(".args");
        // An expected program is waited for up to ten seconds, but no longer than it takes its
        // file to appear. For an unexpected one there is nothing to wait for, so a fixed 400 ms
        // gives it time to show itself.
        if (expected)
            QTest::qWaitFor([&] { return QFile::exists(written); }, 10000);
        else
            QTest::qWait(400);
        QFile file(written);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Each argument ends with a NUL, so the split leaves an empty piece after the last one;
        // SkipEmptyParts drops it. A wholly empty argument would be dropped too.
        const QStringList arguments = QString::fromUtf8(file.readAll()).split(QLatin1Char('\0'), Qt::SkipEmptyParts);
        file.close();
        // Removed so that the next case starts without it, and so that the closing check of a case
        // also notices the expected program being started a second time.
        file.remove();
        return arguments;
    }

    QString programs;
    int m_traceLevel = 0;

private:
    QString m_profile;
};

// The full argument list for a tweet, given the user name and the empty prefix and suffix from
// SetUp. "/debug" ends it, as it does for each program here except in the case that sets the trace
// level to 0.
QStringList tweet(const char *text)
{
    return {"/USERNAME=testfm", QStringLiteral("/TWEET=") + QString::fromUtf8(text), "/HEAD=", "/TAIL=", "/debug"};
}

const QString kSavedFirst = QStringLiteral("This Story must be saved before it can be posted to ");

TEST_F(frmStoryPosting, EachCommandChecksTheStoryAndStartsItsProgramWithOneArgumentPerSwitch)
{
    // Gives every possible source a different text, so the tweet received tells which one the
    // setting picked: 1 must give "Harbour fire", 2 "Fire at the harbour", and 4 the short body
    // without its tags.
    const auto twitterField = [this](newscore::cNewsStory &story, int field) {
        story.setTitle(QStringLiteral("Harbour fire"));
        story.setWebTitle(QStringLiteral("Fire at the harbour"));
        story.setWebSubTitle(QStringLiteral("Crews called at ten"));
        story.setWebBodyShort(QStringLiteral("<p>Hello <b>world</b></p>"));
        settings().setTwitterPostField(int16_t(field));
    };
    const std::vector<PostingCase> cases = {
        {"TwitterNone", "twitter", [=](auto &s) { twitterField(s, 0); }, false, "Zorvath.exe",
         tweet("<Type Here>"), ""},
        {"TwitterTitle", "twitter", [=](auto &s) { twitterField(s, 1); }, false, "Zorvath.exe",
         tweet("Harbour fire"), ""},
        {"TwitterWebTitle", "twitter", [=](auto &s) { twitterField(s, 2); }, true, "Zorvath.exe",
         tweet("Fire at the harbour"), ""},
        {"TwitterWebSubTitle", "twitter", [=](auto &s) { twitterField(s, 3); }, true, "Zorvath.exe",
         tweet("Crews called at ten"), ""},
        {"TwitterShortBodyAsPlainText", "twitter", [=](auto &s) { twitterField(s, 4); }, true,
         "Zorvath.exe", tweet("Hello world"), ""},
        {"FacebookNeverSaved", "facebook",
         [](auto &s) { s.setWebBodyShort(QStringLiteral("<p>Crews were called.</p>")); }, false, "", {},
         "Facebook."},
        {"FacebookEmptyShortBody", "facebook", [](auto &s) { s.setWebBodyShort(QStringLiteral("<p> </p>")); },
         true, "", {}, "You have not entered any text into the Web Body (Short Summary) text box"},
        {"FacebookFirstOfThreePicturesAndAQuoteInTheMessage", "facebook",
         [](auto &s) {
             // The quotes and the "/debug" inside the text must stay within the one "/Message="
             // argument and not be taken for an end or a switch.
             s.setWebBodyShort(QStringLiteral("<p>Fire at the \"Old Mill\" /debug</p>"));
             for (const char *name : {"notes.txt", "one.jpg", "two.gif", "three.bmp"})
                 s.AddAttachmentName(QString::fromLatin1(name));
         },
         true, "Balmerly.exe",
         {"/Post", "/AppAuthRef=OrvellaNewsv4StoryFB-%DB%", "/Image=%IMAGE%",
          "/Message=Fire at the \"Old Mill\" /debug", "/debug"},
         ""},
        {"AudioBoomNeverSaved", "audioboom", nullptr, false, "", {}, "audioBoom."},
        {"AudioBoomWithoutCarts", "audioboom", nullptr, true, "", {},
         "You must have at least 1 piece of audio on this story before it can be posted to audioBoom."},
        {"AudioBoomWithACartAndAProfileNameWithASpace", "audioboom",
         [this](auto &s) {
             s.HDItems()->Add(store().GetHDItem(cartWithAudio(QStringLiteral("9201"), QStringLiteral("Fire")),
                                                audiostore::kLoadForReading));
             // Stays set for the rows after this one, until TearDown; that is why the CMS row asks
             // for %PROFILE% and not for a fixed name.
             desk::programObjects().CurrentProfile = QStringLiteral("Morning Desk");
         },
         true, "Nembrel.exe",
         {"/PROFILE=Morning Desk", "/STORYID=%REF%", "/DATABASE=%DB%", "/AUDIO=%AUDIO%", "/debug"}, ""},
        {"CmsEditedAfterItsSave", "cms", nullptr, true,
         "", {}, "your CMS."},
        {"CmsWithoutCartsAndWithoutTracing", "cms", [](auto &) { ql::globalUtility().setTraceLevel(0); },
         true, "PravellEktron.exe", {"/PROFILE=%PROFILE%", "/STORYID=%REF%", "/DATABASE=%DB%", "/AUDIO="}, ""},
    };
    for (const PostingCase &c : cases) {
        SCOPED_TRACE(c.name);
        auto shown = story(QStringLiteral("Harbour fire"), {}, false);
        if (c.prepare)
            c.prepare(*shown);
        if (c.save) {
            ASSERT_TRUE(db().SaveStory(shown));
            // The window reads attachments from the database: the names
            // given become stored files.
            QStringList names;
            for (int16_t i = 1; i <= shown->NumberAttachments(); ++i)
                names << shown->AttachmentFileName(i);
            // The names were copied out first because this drops them. Without it the loop below
            // would add each file to a list that already holds its name.
            shown->ClearAttachments();
            for (const QString &name : names) {
                QFile file(run.root() + QLatin1Char('/') + name);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("picture");
                file.close();
                ASSERT_TRUE(db().AddAttachmentToStory(shown.get(), file.fileName()));
            }
        }
        // A change after the save (the CMS case) marks the story again.
        if (QString::fromLatin1(c.name).startsWith(QLatin1String("CmsEdited")))
            shown->setNotes(QStringLiteral("<p>Edited again</p>"));
        desk::frmStory *window = open(shown);
        ASSERT_NE(window, nullptr);
        // The button's data is the CMS name, from which "PravellEktron.exe" is made. It is set in
        // every case, though only the "cms" rows press this button.
        window->Button(QStringLiteral("cms"))->setData(QStringLiteral("Ektron"));
        // Forgets whatever opening the window asked, so that prompts() holds just what the button
        // press brings up.
        run.answerer().clear();
        window->toolbarMain_ButtonClick(window->Button(QString::fromLatin1(c.key)));

        const QString program = QString::fromLatin1(c.program);
        QStringList expected;
        for (QString argument : c.arguments) {
            argument.replace(QStringLiteral("%DB%"), db().DatabaseInfo()->DatabaseName());
            argument.replace(QStringLiteral("%REF%"), QString::number(shown->Reference()));
            argument.replace(QStringLiteral("%PROFILE%"), desk::programObjects().CurrentProfile);
            argument.replace(QStringLiteral("%IMAGE%"), shown->AttachedImageFullFileName(1));
            // Item(1) needs a cart to be there. The row without carts expects a bare "/AUDIO=" and
            // has nothing to replace.
            if (shown->HDItems()->Count() > 0)
                argument.replace(QStringLiteral("%AUDIO%"), store().AudioFileOf(shown->HDItems()->Item(1)->HDReference()));
            expected << argument;
        }
        if (!program.isEmpty()) {
            EXPECT_EQ(received(program, true), expected);
        }
        const QString warning = QString::fromLatin1(c.warning);
        if (warning.isEmpty()) {
            EXPECT_TRUE(prompts().isEmpty()) << prompts().join('|').toStdString();
        } else {
            ASSERT_EQ(prompts().size(), 1);
            EXPECT_TRUE(prompts().first() == warning || prompts().first() == kSavedFirst + warning)
                << prompts().first().toStdString();
            EXPECT_EQ(run.answerer().shown(QStringLiteral("msgbox")).first().style, int(services::vbExclamation));
        }
        // Nothing else started.
        QTest::qWait(program.isEmpty() ? 400 : 100);
        // The expected program is in this list as well: received() has already removed its file,
        // so one found here means another start.
        for (const char *other : {"Zorvath.exe", "Balmerly.exe", "Nembrel.exe", "PravellEktron.exe"})
            EXPECT_FALSE(QFile::exists(QDir(programs).filePath(QString::fromLatin1(other)) + QStringLiteral(".args")))
                << other;
        // Undoes the row that turns tracing off, so that a row added after it would still get
        // "/debug".
        ql::globalUtility().setTraceLevel(m_traceLevel);
        closeUnsaved(*window);
    }
}

TEST_F(frmStoryPosting, ACmsNameThatIsNoPlainNameStartsNothing)
{
    auto shown = story(QStringLiteral("Harbour fire"));
    desk::frmStory *window = open(shown);
    ASSERT_NE(window, nullptr);
    // A way out of the folder, an empty name and a name with a space. Each must be refused without
    // a message to the user.
    for (const char *name : {"../x", "", "Ek tron"}) {
        SCOPED_TRACE(name);
        run.answerer().clear();
        window->Button(QStringLiteral("cms"))->setData(QString::fromLatin1(name));
        window->toolbarMain_ButtonClick(window->Button(QStringLiteral("cms")));
        EXPECT_TRUE(prompts().isEmpty());
    }
    // Looked at once, after all three names, since the file would still be there from any of them.
    EXPECT_TRUE(received(QStringLiteral("Pravell../x.exe"), false).isEmpty());
    EXPECT_TRUE(run.trace().contains(QStringLiteral("holds characters other than letters, digits and '_'")));
    closeUnsaved(*window);
}

TEST(frmStoryPostingCommands, ProgramsComeOnlyFromTheirFolder)
{
    // The CMS's own folder is used when there is one; when it is empty, the folder given last
    // takes its place.
    EXPECT_EQ(desk::CmsProgramPath(QStringLiteral("Ektron"), QStringLiteral("/opt/cms"), QStringLiteral("/usr/bin")),
              QStringLiteral("/opt/cms/PravellEktron.exe"));
    EXPECT_EQ(desk::CmsProgramPath(QStringLiteral("Ektron"), QString(), QStringLiteral("/usr/bin")),
              QStringLiteral("/usr/bin/PravellEktron.exe"));
    for (const char *name : {"Ektron", "CMS_2"})
        EXPECT_TRUE(desk::IsPlainCmsName(QString::fromLatin1(name))) << name;
    // Path separators of both kinds, a dot, a space and the empty name are all refused, so a name
    // can add no folder or extension of its own.
    for (const char *name : {"", "../x", "a/b", "a b", "a.exe", "x\\y"})
        EXPECT_FALSE(desk::IsPlainCmsName(QString::fromLatin1(name))) << name;
}

} // namespace
