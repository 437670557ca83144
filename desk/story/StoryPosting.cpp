#include "StoryPosting.h"

#include <QDir>
#include <QRegularExpression>

namespace desk {

PostingCommand BuildFacebookCommand(const QString &program, const QString &databaseName, const QString &picture,
                                    const QString &message, bool debug)
{
    PostingCommand command;
    command.Program = program;
    command.Arguments << QStringLiteral("/Post")
                      << QStringLiteral("/AppAuthRef=OrvellaNewsv4StoryFB-") + databaseName;
    if (!picture.isEmpty())
        command.Arguments << QStringLiteral("/Image=") + picture;
    command.Arguments << QStringLiteral("/Message=") + message;
    if (debug)
        command.Arguments << QStringLiteral("/debug");
    return command;
}

PostingCommand BuildStoryPostingCommand(const QString &program, const QString &profile, int32_t storyReference,
                                        const QString &databaseName, const QString &audioFile, bool debug)
{
    PostingCommand command;
    command.Program = program;
    command.Arguments << QStringLiteral("/PROFILE=") + profile
                      << QStringLiteral("/STORYID=") + QString::number(storyReference)
                      << QStringLiteral("/DATABASE=") + databaseName << QStringLiteral("/AUDIO=") + audioFile;
    if (debug)
        command.Arguments << QStringLiteral("/debug");
    return command;
}

bool IsPlainCmsName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
    return plain.match(name).hasMatch();
}

QString CmsProgramPath(const QString &name, const QString &folder, const QString &programFolder)
{
    return QDir(folder.isEmpty() ? programFolder : folder)
        .filePath(QStringLiteral("Pravell") + name + QStringLiteral(".exe"));
}

} // namespace desk
