#pragma once
// The command that starts the tweet posting program: "Zorvath.exe" in its
// folder, with the account, the tweet, the text put before it and the text
// put after it. Each switch travels with its value as one argument, so an
// account name or a text holding blanks, "/" or quotes adds no switch of its
// own; double quotes in the texts still reach the program as "{0x22}", the
// form it reads them in.

#include <QString>
#include <QStringList>

namespace desk {

// The posting program's file name.
inline constexpr const char *kTweetProgram = "Zorvath.exe";
// Where the posting program's folder is kept (machine scope); an empty
// folder means the program's own.
inline constexpr const char *kTweetProgramKey = "Software\\Quenlow\\Orvella News v4\\Edit";
inline constexpr const char *kTweetProgramFolderValue = "TwitterAppLocation";
// What the tweet says when no text was given.
inline constexpr const char *kEmptyTweet = "<Type Here>";

struct TweetCommand {
    QString Program;
    QStringList Arguments;
};

// The hour tags of the tweet, head and tail are expanded at the clock's
// current time; a tweet without text (blanks only) is kEmptyTweet. `folder`
// empty takes `programFolder`. "/debug" is added when `debug` is set.
TweetCommand BuildTweetCommand(const QString &tweet, const QString &userName, const QString &head, const QString &tail,
                               const QString &folder, const QString &programFolder, bool debug);

} // namespace desk
