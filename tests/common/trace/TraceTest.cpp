/*
 * Runs the trace log and reads back what it wrote: which levels are written, how scopes indent and
 * close, the line format, the choice of folder, and the level taken from the command line or the
 * registry. Level 0 writes nothing, -1 writes everything, and a positive level writes messages up
 * to its own number. Trace level, folder and indentation are shared by the whole process, so the
 * fixture resets them around each test. It also installs a fixed clock, which makes the file name
 * and time stamps predictable.
 */
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include "TestEnvironment.h"

#include "services/Clock.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <stdexcept>
#include <gtest/gtest.h>

using namespace qlGeneral;

namespace {

class TraceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes first because it also forgets the folder, which is set right after it.
        ResetTraceState();
        ql::globalUtility().setTraceFolder(m_dir.path() + "/");
        m_previousClock = services::installClock(std::make_shared<services::FakeClock>(
            QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3, 456), Qt::UTC)));
    }
    // Puts the shared state back, so later tests neither trace into the deleted folder nor see the
    // fixed clock.
    void TearDown() override
    {
        ql::globalUtility().setTraceLevel(0);
        ResetTraceState();
        services::installClock(m_previousClock);
    }
    // A missing file counts as no lines, which is what level 0 has to give. Dropping empty entries
    // removes the one after the last line break.
    QStringList lines() const
    {
        // The date in the name comes from the fixed clock, 5 March 2026.
        QFile f(m_dir.filePath("NewsroomTests.20260305.log"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList result = QString::fromUtf8(f.readAll()).split('\n');
        result.removeAll(QString());
        return result;
    }
    // The text after the time stamp (and memory figures), indentation kept.
    QStringList bodies() const
    {
        QStringList result;
        // Cuts after the first space only, so the spaces of the indentation remain.
        for (const QString &l : lines())
            result += l.mid(l.indexOf(" ") + 1);
        return result;
    }

    QTemporaryDir m_dir;
    std::shared_ptr<services::Clock> m_previousClock;
};

} // namespace

TEST_F(TraceTest, LevelsAndIndentation)
{
    struct Case {
        int32_t level;
        QStringList expected;
    };
    // The same routine traced at each level: a Start line (indent after), two
    // steps at 5 and -1, a Finish line (outdent before), then a reset line.
    const Case cases[] = {
        {0, {}},
        {5, {"step five", "step minus one", "reset"}},
        {-1, {"Start M:R", "    step five", "    step minus one", "Finish M:R", "Outdent below 0", "reset"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level);
        // Each case starts without indentation or a file from the one before. The reset clears the
        // folder too, so it is set again.
        ResetTraceState();
        ql::globalUtility().setTraceFolder(m_dir.path() + "/");
        QFile::remove(m_dir.filePath("NewsroomTests.20260305.log"));
        ql::globalUtility().setTraceLevel(c.level);
        WriteTrace("Start M:R", 10, tiIndent);
        WriteTrace("step five", 5);
        WriteTrace("step minus one", -1);
        WriteTrace("Finish M:R", 10, tiOutdent);
        WriteTrace("Outdent below 0", 99, tiOutdent); // stays at 0; written only at -1
        WriteTrace("reset", 5, tiReset);
        EXPECT_EQ(bodies(), c.expected);
    }
    EXPECT_FALSE(QFile::exists(m_dir.filePath("never")));
}

TEST_F(TraceTest, ScopesCloseWithFinishExitOrTheirOwnLine)
{
    // The routine is a function so that its scope has ended, and the closing line is written,
    // before the file is read.
    struct Case {
        const char *name;
        std::function<void()> routine;
        QStringList expected;
    };
    // Each routine writes a step inside its scope; the closing line is
    // written on leaving, outdented, at the scope's level.
    const Case cases[] = {
        {"finish",
         [] {
             TraceScope scope("M", "R");
             WriteTrace("step", 5);
         },
         {"Start M:R", "    step", "Finish M:R"}},
        {"exit",
         [] {
             TraceScope scope("M", "R");
             // The scope closes only once: after exit() no "Finish" line follows from the
             // destructor.
             scope.exit("no connection");
         },
         {"Start M:R", "Exit M:R - no connection"}},
        {"own start line, finish with a reason",
         [] {
             TraceScope scope(QStringLiteral("M:R"), QStringLiteral("Start M:R 7,True"));
             WriteTrace("step", 5);
             // The reason is added to the usual closing line, which uses the name and not the
             // longer start text.
             scope.finish("already there");
         },
         {"Start M:R 7,True", "    step", "Finish M:R - already there"}},
        {"own closing line",
         [] {
             TraceScope scope(QStringLiteral("Save"), QStringLiteral("Started Save"));
             scope.closeWith("Finished Save");
         },
         {"Started Save", "Finished Save"}},
        {"closed while an exception leaves",
         [] {
             try {
                 // Leaving by the exception destroys the scope before the handler runs. That
                 // "after" stands at the left edge shows that the indentation was taken back.
                 TraceScope scope("M", "R");
                 scope.exit("failed");
                 throw std::runtime_error("x");
             } catch (const std::runtime_error &) {
             }
             WriteTrace("after", 5);
         },
         {"Start M:R", "Exit M:R - failed", "after"}},
    };
    // Level -1 writes the start and closing lines as well as the steps.
    ql::globalUtility().setTraceLevel(-1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(m_dir.filePath("NewsroomTests.20260305.log"));
        c.routine();
        EXPECT_EQ(bodies(), c.expected);
    }

    // A scope traces at its own level: at level 5 an entry-level scope writes
    // nothing, a step-level one both its lines.
    QFile::remove(m_dir.filePath("NewsroomTests.20260305.log"));
    ql::globalUtility().setTraceLevel(5);
    {
        // This scope is not written at level 5 and must not indent either: "Start Step" is
        // expected at the left edge.
        TraceScope entry("M", "Entry");
        TraceScope step(QStringLiteral("Step"), QStringLiteral("Start Step"), kTraceStepLevel);
    }
    EXPECT_EQ(bodies(), QStringList({"Start Step", "Finish Step"}));
}

TEST_F(TraceTest, LineFormatAndMemoryFigures)
{
    // Level 10 adds the memory figures to each line; -1 writes everything but leaves them out.
    ql::globalUtility().setTraceLevel(10);
    WriteTrace("with figures", 5);
    ql::globalUtility().setTraceLevel(-1);
    WriteTrace("without figures", 5);
    const QStringList all = lines();
    // Both lines are indexed below, so a wrong count has to end the test.
    ASSERT_EQ(all.size(), 2);
    // Time with hundredths, two figures right-aligned in (at least) 10 characters, the text.
    EXPECT_TRUE(QRegularExpression(R"(^09:07:03\.45 (?=[ \d]{10,} ) *\d+ (?=[ \d]{10,} ) *\d+ with figures$)")
                    .match(all[0])
                    .hasMatch())
        << all[0].toStdString();
    // The clock stands at 3.456 seconds. The hundredths are cut to 45, not rounded to 46.
    EXPECT_EQ(all[1], "09:07:03.45 without figures");
    int64_t ws = 0, pf = 0;
    EXPECT_TRUE(GetProcessMemoryFigures(ws, pf));
    EXPECT_GT(ws, 0);
    EXPECT_GT(pf, 0);
}

TEST_F(TraceTest, FolderComesFromDebugPathOnceAndFallsBackToTheStateFolder)
{
    ResetTraceState(); // no folder set: looked up in the machine scope
    ql::globalUtility().setTraceLevel(5);
    auto &reg = ql::registryUtility();
    // The missing slash must be added before the file name is joined on, and the stored folder is
    // expected with it.
    const QString configured = m_dir.path() + "/configured"; // no final slash
    ASSERT_TRUE(reg.WriteString(config::RegistryRoot::LocalMachine, config::kMakerKey, "DebugPath", configured));
    WriteTrace("into the configured folder");
    EXPECT_TRUE(QFile::exists(configured + "/NewsroomTests.20260305.log"));
    EXPECT_EQ(ql::globalUtility().TraceFolder(), configured + "/");

    // Without DebugPath the default folder is used and not stored.
    ASSERT_TRUE(reg.DeleteValue(config::RegistryRoot::LocalMachine, config::kMakerKey, "DebugPath"));
    // The folder found above is remembered. Without this reset the registry would not be asked
    // again and the default never reached.
    ResetTraceState();
    WriteTrace("into the default folder");
    const QString fallback = testsupport::TestEnvironment::instance().root() + "/state/quenlow/DebugFiles/";
    EXPECT_EQ(CurrentTraceFile(), fallback + "NewsroomTests.20260305.log");
    EXPECT_TRUE(QFile::exists(CurrentTraceFile()));
    // The default is worked out but not stored, so the setting stays empty.
    EXPECT_TRUE(ql::globalUtility().TraceFolder().isEmpty());
}

TEST_F(TraceTest, AFolderThatCannotBeMadeIsReportedOnceAndTracingResumes)
{
    auto &answerer = testsupport::freshAnswerer();
    // An ordinary file takes the name of the parent folder, so the folder below it cannot be
    // created.
    const QString blocked = m_dir.filePath("blocked");
    {
        QFile f(blocked);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ql::globalUtility().setTraceFolder(blocked + "/traces/");
    ql::globalUtility().setTraceLevel(5);
    WriteTrace("lost one");
    WriteTrace("lost two");
    const auto boxes = answerer.shown("msgbox");
    // Two lines were lost but only one box may appear; otherwise each traced line would interrupt
    // the user.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].prompt, "The Debug Files folder could not be created in '" + blocked + "/traces/'!");
    // Only bits 4 to 6 of the style are compared, so its other bits do not affect the test.
    EXPECT_EQ(boxes[0].style & 0x70, 48);

    // The failure is not remembered as final: the next line tries the folder again, without a
    // restart or a reset.
    QFile::remove(blocked); // the folder can be made now
    WriteTrace("found again");
    QFile f(blocked + "/traces/NewsroomTests.20260305.log");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("found again"));
    EXPECT_EQ(answerer.shown("msgbox").size(), 1);
}

TEST(InitialiseDebugMode, SwitchesAndTheMachineValue)
{
    struct Case {
        const char *commandLine;
        int32_t registryValue;
        int32_t expected;
    };
    // The switch goes before the machine value: "OFF" beats 7, and 7 counts only without a switch.
    // "normal" and "medium" give 5, "off" and "none" 0, and a missing or unknown value gives 10.
    // In "/SILENTX/DEBUG=OFF" the switch is noticed but its value is not read, hence 10 and not 0
    // or 7.
    const Case cases[] = {
        {"/DEBUG=MAX /SILENT", 0, 10},
        {"/silent /debug=normal", 0, 5},
        {"/DEBUG=Medium", 0, 5},
        {"/DEBUG", 0, 10},
        {"/DEBUG= /User=anna", 0, 10},
        {"/DEBUG=OFF", 7, 0},
        {"/DEBUG=none", 0, 0},
        {"/DEBUG=whatever", 0, 10},
        {"/SILENTX/DEBUG=OFF", 7, 10}, // "/DEBUG" inside a longer word has no value
        {"/User=anna", 7, 7},
        {"", 0, 0},
    };
    auto &reg = ql::registryUtility();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.commandLine);
        // InitialiseDebugMode leaves a level that is already set alone, so each case has to begin
        // at 0.
        ql::globalUtility().setTraceLevel(0);
        // Written even when it is 0, since a 7 from an earlier case would otherwise remain.
        ASSERT_TRUE(reg.WriteNumber(config::RegistryRoot::LocalMachine, config::kMakerKey, "DebugMode", c.registryValue));
        InitialiseDebugMode(c.commandLine);
        EXPECT_EQ(ql::globalUtility().TraceLevel(), c.expected);
    }
    // Once set, the level stays for the run.
    ql::globalUtility().setTraceLevel(5);
    InitialiseDebugMode("/DEBUG=MAX");
    EXPECT_EQ(ql::globalUtility().TraceLevel(), 5);
    // This test has no fixture to tidy up, so it clears the level and the registry value itself.
    ql::globalUtility().setTraceLevel(0);
    reg.DeleteValue(config::RegistryRoot::LocalMachine, config::kMakerKey, "DebugMode");
}
