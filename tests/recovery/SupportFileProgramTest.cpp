// The recovery utility's "Create Quenlow Support File": it starts the
// support file program beside it, without arguments, in the profile's data
// folder, and not waited for; a program that is not there is said so.
#include "RecoveryFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

namespace {

class SupportFileProgram : public RecoveryFixture {
protected:
    void TearDown() override { tarnvik::frmMain::setSupportProgram({}); }
};

TEST_F(SupportFileProgram, TheRecoveryUtilityStartsItAndSaysWhenItIsMissing)
{
    EXPECT_EQ(tarnvik::frmMain::SupportProgram(), QCoreApplication::applicationDirPath() + "/pelvaro");
    auto window = loaded();

    QTemporaryDir scratch;
    const QString record = scratch.filePath("started");
    qputenv("NEWSROOM_STANDIN_RECORD", record.toUtf8());
    const auto unset = qScopeGuard([] { qunsetenv("NEWSROOM_STANDIN_RECORD"); });
    tarnvik::frmMain::setSupportProgram(SUPPORT_STANDIN_PROGRAM);
    window->mnuCreateSupportFile_Click();
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(" | ").toStdString();
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(record) && waited.elapsed() < 20000)
        QThread::msleep(20);
    QFile started(record);
    ASSERT_TRUE(started.open(QIODevice::ReadOnly)) << "the stand-in was not started";
    // Its folder, then no arguments.
    EXPECT_EQ(QString::fromUtf8(started.readAll()), data() + "\n");

    const QString missing = scratch.filePath("Support/pelvaro");
    tarnvik::frmMain::setSupportProgram(missing);
    window->mnuCreateSupportFile_Click();
    EXPECT_EQ(boxes(),
              QStringList{"The support file program cannot be found. It is installed beside the recovery utility "
                          "as:\n\n" +
                          missing});
}

} // namespace
