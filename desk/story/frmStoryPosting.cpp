// Posting the story to the outside posting programs: the tweet through the
// main window, Facebook with the short web body's text, AudioBoom and the
// CMS with the story's reference, the database and the first cart's audio.
// The programs are started on their own with one argument per switch, never
// through a shell; the window neither waits for them nor hears from them.
#include "StoryPosting.h"
#include "frmStory.h"

#include "frmMain/frmMain.h"
#include "run/ProgramObjects.h"
#include "startup/NewsProgram.h"

#include "text/HtmlToText.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "config/RegistryUtility.h"
#include "newscore/database/DatabaseInfo.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/settings/cNewsDBSettings.h"
#include "services/Interaction.h"

#include <QAction>
#include <QFileInfo>
#include <QProcess>

namespace desk {

namespace {

bool tracing()
{
    return ql::globalUtility().TraceLevel() != 0;
}

void warn(const QString &text)
{
    services::msgBox(text, services::vbExclamation);
}

void start(const PostingCommand &command)
{
    qlGeneral::WriteTrace(QStringLiteral("Starting posting program ") + command.Program, qlGeneral::kTraceEntryLevel);
    // A program that does not start is only traced: the posting programs
    // report their own problems.
    if (!QProcess::startDetached(command.Program, command.Arguments))
        qlGeneral::WriteTrace(QStringLiteral("The posting program could not be started: ") + command.Program);
}

QString databaseName(const std::shared_ptr<newscore::cNewsDB> &db)
{
    return db && db->DatabaseInfo() ? db->DatabaseInfo()->DatabaseName() : QString();
}

// The audio file of the story's first cart; empty without a cart or a file
// that can be read.
QString firstCartAudio(const newscore::cNewsStory &story)
{
    const audiostore::HDItemList *carts = story.HDItems();
    const auto &store = programObjects().DuzoRazAudio;
    if (!carts || carts->Count() < 1 || !store)
        return {};
    const std::shared_ptr<audiostore::HDItem> first = carts->Item(1);
    const QString file = first ? store->AudioFileOf(first->HDReference()) : QString();
    return !file.isEmpty() && QFileInfo(file).isReadable() ? file : QString();
}

} // namespace

void frmStory::PostToTwitter()
{
    qlGeneral::TraceScope scope("frmStory", "PostToTwitter");
    const std::shared_ptr<newscore::cNewsDB> db = newsDB();
    if (!mclsStory || !db || !db->Settings())
        return;
    QString text;
    switch (db->Settings()->TwitterPostField()) {
    case 1:
        text = mclsStory->Title();
        break;
    case 2:
        text = mclsStory->WebTitle();
        break;
    case 3:
        text = mclsStory->WebSubTitle();
        break;
    case 4:
        text = qlGeneral::HtmlToText(mclsStory->WebBodyShort());
        break;
    default:
        break;
    }
    if (frmMain *main = MainWindow())
        main->PostTweet(text);
}

void frmStory::PostToFacebook()
{
    qlGeneral::TraceScope scope("frmStory", "PostToFacebook");
    if (!mclsStory)
        return;
    if (mclsStory->Reference() <= 0) {
        warn(QStringLiteral("This Story must be saved before it can be posted to Facebook."));
        return;
    }
    const QString program = FacebookAppPath();
    const QString message = qlGeneral::HtmlToText(mclsStory->WebBodyShort());
    if (message.trimmed().isEmpty()) {
        warn(QStringLiteral("You have not entered any text into the Web Body (Short Summary) text box"));
        return;
    }
    const QString picture = mclsStory->NumberAttachedImages() > 0 ? mclsStory->AttachedImageFullFileName(1) : QString();
    start(BuildFacebookCommand(program, databaseName(newsDB()), picture, message, tracing()));
}

void frmStory::PostToAudioBoom()
{
    qlGeneral::TraceScope scope("frmStory", "PostToAudioBoom");
    if (!mclsStory)
        return;
    if (mclsStory->Reference() <= 0) {
        warn(QStringLiteral("This Story must be saved before it can be posted to audioBoom."));
        return;
    }
    if (!mclsStory->HDItems() || mclsStory->HDItems()->Count() == 0) {
        warn(QStringLiteral("You must have at least 1 piece of audio on this story before it can be posted to "
                            "audioBoom."));
        return;
    }
    PostStoryReference(AudioBoomAppPath(), programObjects().CurrentProfile);
}

void frmStory::PostToCms()
{
    qlGeneral::TraceScope scope("frmStory", "PostToCms");
    if (!mclsStory)
        return;
    if (mclsStory->Reference() <= 0 || mclsStory->IsEdited()) {
        warn(QStringLiteral("This Story must be saved before it can be posted to your CMS."));
        return;
    }
    QAction *cms = Button(QStringLiteral("cms"));
    const QString name = cms ? cms->data().toString() : QString();
    if (name.isEmpty()) {
        scope.exit(QStringLiteral("No CMS is named"));
        return;
    }
    // The name comes from a file anyone with the database folder can write:
    // it may name a program only inside the configured folder.
    if (!IsPlainCmsName(name)) {
        scope.exit(QStringLiteral("The CMS name '") + name +
                   QStringLiteral("' holds characters other than letters, digits and '_'"));
        return;
    }
    const QString folder = ql::registryUtility().ReadString(
        config::RegistryRoot::LocalMachine, QString::fromLatin1(kPostingProgramsKey),
        name + QString::fromLatin1(kCmsFolderValueSuffix));
    // The Directory is opened for the run's profile, so its profile is the
    // run's.
    PostStoryReference(CmsProgramPath(name, folder, ql::fileSystemUtility().ApplicationFolder()),
                       programObjects().CurrentProfile);
}

void frmStory::PostStoryReference(const QString &program, const QString &profile)
{
    start(BuildStoryPostingCommand(program, profile, mclsStory->Reference(), databaseName(newsDB()),
                                   firstCartAudio(*mclsStory), tracing()));
}

} // namespace desk
