#pragma once
// The commands that start the Facebook, AudioBoom and CMS posting programs
// for a story. Each switch travels with its value as one argument, so a
// profile or database name holding a blank, or a message holding a quote,
// adds no switch of its own.

#include <QString>
#include <QStringList>

namespace desk {

struct PostingCommand {
    QString Program;
    QStringList Arguments;
};

// Where the posting programs' folders are kept (machine scope).
inline constexpr const char *kPostingProgramsKey = "Software\\Quenlow\\Orvella News v4\\Edit";
// The CMS program's folder is the value named by the CMS name and this.
inline constexpr const char *kCmsFolderValueSuffix = "AppLocation";

// "/Post", "/AppAuthRef=" with the database's reference, "/Image=" with the
// picture (left out when empty), "/Message=" with the text, "/debug".
PostingCommand BuildFacebookCommand(const QString &program, const QString &databaseName, const QString &picture,
                                    const QString &message, bool debug);
// "/PROFILE=", "/STORYID=", "/DATABASE=", "/AUDIO=" (empty for no audio),
// "/debug".
PostingCommand BuildStoryPostingCommand(const QString &program, const QString &profile, int32_t storyReference,
                                        const QString &databaseName, const QString &audioFile, bool debug);

// A CMS name names a program and a settings value: letters, digits and "_"
// only, so it can never lead out of the program's folder.
bool IsPlainCmsName(const QString &name);
// "Pravell" + name + ".exe" in the folder (the program's own when empty).
QString CmsProgramPath(const QString &name, const QString &folder, const QString &programFolder);

} // namespace desk
