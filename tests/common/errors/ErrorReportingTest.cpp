#include "errors/ErrorReporting.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include "TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qlGeneral;

TEST(ErrorReporting, MessageTexts)
{
    struct Case {
        const char *action;
        int32_t number;
        const char *description; // for ReportProblem when number < 0
        const char *expected;
    };
    const Case cases[] = {
        {" opening the news database ", -1, " timeout ",
         "There was a problem opening the news database and the error's description was reported as : \n\n\"timeout\""},
        {"saving", -1, "   ", "There was a problem saving"},
        {"", -1, "", "There was a problem "},
        {"reading the file", 53, nullptr,
         "There was a problem reading the file and the error's description was reported as : \n\n\"File not found\""},
        {"reading the file", 0, nullptr, "There was a problem reading the file"},
        {"doing it", 31999, nullptr,
         "There was a problem doing it and the error's description was reported as : \n\n\"Application-defined or "
         "object-defined error\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        const QString message = c.number < 0 ? ReportProblem(c.action, c.description, true)
                                             : ErrorMessage(c.action, c.number, true);
        EXPECT_EQ(message, QString::fromUtf8(c.expected));
    }
}

TEST(ErrorReporting, ShownUnlessSilentAlwaysTracedAndPointerRestored)
{
    QTemporaryDir dir;
    ResetTraceState();
    ql::globalUtility().setTraceFolder(dir.path() + "/");
    ql::globalUtility().setTraceLevel(5);
    ql::globalUtility().RegisterApplication("Newsroom Tests");
    auto &answerer = testsupport::freshAnswerer();
    answerer.setMousePointer(services::vbHourglass);

    const QString shown = ReportProblem("loading the list", "disk gone", false);
    const QString silent = ErrorMessage("saving the story", 70, true);

    const auto boxes = answerer.shown("msgbox");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].prompt, shown);
    EXPECT_EQ(boxes[0].title, "Newsroom Tests");
    EXPECT_EQ(boxes[0].style, services::vbExclamation | services::vbOKOnly);
    EXPECT_EQ(answerer.mousePointer(), services::vbHourglass);

    QFile trace(CurrentTraceFile());
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(trace.readAll());
    EXPECT_TRUE(text.contains("There was a problem loading the list"));
    EXPECT_TRUE(text.contains(silent.left(30)));
    EXPECT_TRUE(text.contains("Permission denied"));

    // With the trace off the box still shows; nothing is traced.
    trace.close();
    QFile::remove(trace.fileName());
    ql::globalUtility().setTraceLevel(0);
    ReportProblem("printing", "no printer", false);
    EXPECT_EQ(answerer.shown("msgbox").size(), 2);
    EXPECT_FALSE(QFile::exists(trace.fileName()));
    answerer.setMousePointer(services::vbDefault);
    ResetTraceState();
}
