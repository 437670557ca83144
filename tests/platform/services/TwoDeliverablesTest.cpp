// Two deliverables in one process: each keeps its own trace level, file and
// indentation, while the process-wide answerer and clock reach both.

#include "TestEnvironment.h"

#include "services/Clock.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

extern "C" {
void alpha_setTrace(int level, const char *folder);
int alpha_traceLevel();
void alpha_trace(const char *text);
void alpha_report(const char *action);
double alpha_nowUtc();
void beta_setTrace(int level, const char *folder);
int beta_traceLevel();
void beta_trace(const char *text);
void beta_report(const char *action);
double beta_nowUtc();
}

namespace {
QString read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

TEST(TwoDeliverables, KeepTheirOwnTraceButShareAnswererAndClock)
{
    QTemporaryDir dir;
    const QByteArray folder = (dir.path() + "/").toUtf8();
    auto previous = services::installClock(
        std::make_shared<services::FakeClock>(QDateTime(QDate(2026, 12, 16), QTime(8, 0), Qt::UTC)));

    alpha_setTrace(5, folder.constData());
    beta_setTrace(0, folder.constData());
    EXPECT_EQ(alpha_traceLevel(), 5);
    EXPECT_EQ(beta_traceLevel(), 0);

    alpha_trace("alpha one"); // indents alpha only
    beta_trace("beta silent");
    beta_setTrace(-1, folder.constData());
    beta_trace("beta one");
    alpha_trace("alpha two");

    EXPECT_EQ(read(dir.filePath("Alpha.20261216.log")), "08:00:00.00 alpha one\n08:00:00.00     alpha two\n");
    EXPECT_EQ(read(dir.filePath("Beta.20261216.log")), "08:00:00.00 beta one\n");

    auto &answerer = testsupport::freshAnswerer();
    alpha_report("in alpha");
    beta_report("in beta");
    const auto boxes = answerer.shown("msgbox");
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].prompt, "There was a problem in alpha");
    EXPECT_EQ(boxes[1].prompt, "There was a problem in beta");

    EXPECT_DOUBLE_EQ(alpha_nowUtc(), beta_nowUtc());
    EXPECT_DOUBLE_EQ(alpha_nowUtc(), 46372 + 8.0 / 24); // 16 December 2026, 08:00

    alpha_setTrace(0, "");
    beta_setTrace(0, "");
    services::installClock(previous);
}
