#include "TweetCommand.h"

#include "icons/HourTokens.h"

#include <QDir>

namespace desk {

namespace {

QString prepared(const QString &text)
{
    QString result = ql::ExpandHourTokens(text);
    return result.replace(QLatin1Char('"'), QLatin1String("{0x22}"));
}

} // namespace

TweetCommand BuildTweetCommand(const QString &tweet, const QString &userName, const QString &head, const QString &tail,
                               const QString &folder, const QString &programFolder, bool debug)
{
    const QString text = tweet.trimmed().isEmpty() ? QString::fromLatin1(kEmptyTweet) : tweet;
    TweetCommand command;
    command.Program = QDir(folder.isEmpty() ? programFolder : folder).filePath(QString::fromLatin1(kTweetProgram));
    command.Arguments = {QStringLiteral("/USERNAME=") + userName, QStringLiteral("/TWEET=") + prepared(text),
                         QStringLiteral("/HEAD=") + prepared(head), QStringLiteral("/TAIL=") + prepared(tail)};
    if (debug)
        command.Arguments << QStringLiteral("/debug");
    return command;
}

} // namespace desk
