// The main window's tweet posting and its speech members.
#include "frmMain.h"

#include "frmMain/TweetCommand.h"
#include "startup/NewsProgram.h"

#include "newscore/newsdb/cNewsDB.h"
#include "newscore/settings/cNewsDBSettings.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include <QProcess>

namespace desk {

void frmMain::PostTweet(const QString &TweetBody)
{
    QString userName, head, tail;
    if (const auto &db = newsProgram().NewsDB; db && db->Settings()) {
        const newscore::cNewsDBSettings &settings = *db->Settings();
        userName = settings.TwitterUsername();
        head = settings.TwitterPrefix();
        tail = settings.TwitterSuffix();
    }
    const QString folder =
        ql::registryUtility().ReadString(config::RegistryRoot::LocalMachine, QString::fromLatin1(kTweetProgramKey),
                                         QString::fromLatin1(kTweetProgramFolderValue));
    const TweetCommand command =
        BuildTweetCommand(TweetBody, userName, head, tail, folder, ql::fileSystemUtility().ApplicationFolder(),
                          ql::globalUtility().TraceLevel() != 0);
    // Started on its own, never through a shell; a program that does not
    // start is only traced: the posting program reports its own problems.
    if (!QProcess::startDetached(command.Program, command.Arguments))
        qlGeneral::WriteTrace(QStringLiteral("The tweet posting program could not be started: ") + command.Program);
}

// The speech members other windows call have no voice to drive.
void frmMain::Speak(const QString &)
{
}

void frmMain::StopSpeaking()
{
}

} // namespace desk
