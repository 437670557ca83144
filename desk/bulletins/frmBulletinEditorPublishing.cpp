// The bulletin editor's publishing tab: the web pages the publisher prepares
// for the bulletin shown in the tab's web-site control, dropped again on
// Cancel, and sent by Publish with the publish progress window, followed by
// the notice e-mail and the published page in a web-site window.
#include "frmBulletinEditor.h"

#include "BulletinPublishing.h"
#include "frmPublishProgress.h"

#include "dispatch/Desk4_FN.h"
#include "forms/ModalShow.h"
#include "frmMain/frmMain.h"
#include "run/ProgramObjects.h"

#include "errors/ErrorReporting.h"
#include "text/HtmlToText.h"
#include "trace/Trace.h"
#include "widgets/windows/MainWindowServices.h"
#include "widgets/windows/frmPrintPreview.h"

#include "directory/DirectoryUser.h"
#include "hoverbutton/uHoverButton.h"
#include "newscore/controls/bulletin/uBulletin.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/publisher/cNewsWKX.h"
#include "newscore/settings/cNewsDBSettings.h"
#include "services/Interaction.h"
#include "website/ctlWebsite.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace desk {

namespace {

const QString kBlankPage = QStringLiteral("about:blank");

// The hourglass from here to the end of the scope.
class Hourglass {
public:
    Hourglass() { services::interaction().setMousePointer(services::vbHourglass); }
    ~Hourglass() { services::interaction().setMousePointer(services::vbDefault); }
    Hourglass(const Hourglass &) = delete;
    Hourglass &operator=(const Hourglass &) = delete;
};

void reportFailure(const QString &action, const std::exception &error)
{
    qlGeneral::ReportProblem(action, QString::fromLocal8Bit(error.what()), false);
}

// The list of stories lacking web texts in the rich-text preview, until the
// person closes it.
void showWarnings(const QString &warnings)
{
    ql::frmPrintPreview preview(ql::mainForm());
    preview.DisplayText(warnings, QStringLiteral("Publish Bulletin warnings .."), 0, false);
    ShowModal(preview);
    preview.Unload();
}

// The notice that the bulletin went out; a notice the server refused does not
// undo the publication, but the person hears why it did not go.
void sendNotice(const newscore::cNewsBulletin &bulletin, const newscore::cNewsWKX &publisher,
                const newscore::cNewsDBSettings &settings, const QString &signerName, const QString &signerAddress)
{
    const PublishNotice notice = MakePublishNotice(
        bulletin, signerName, signerAddress, publisher.PublishNotifyEmailAddress.trimmed(),
        publisher.PublishedBaseLocation + publisher.LastPublishedBulletin(), PublishingComputerName());
    QString reason;
    if (SendPublishNotice(notice, settings, reason))
        return;
    qlGeneral::WriteTrace(QStringLiteral("The publish notice was not sent: ") + reason, qlGeneral::kTraceStepLevel);
    services::msgBox(QStringLiteral("The bulletin was published, but the e-mail telling '") + notice.to +
                         QStringLiteral("' could not be sent:\n\n") + reason,
                     services::vbExclamation);
}

// What the person chose for the stories without an internet version.
struct WebVersionChoice {
    bool publish = true;
    bool copied = false;
    QList<const newscore::cNewsStory *> leftOut;
};

// Asks, story by story, about each story of the bulletin whose page would be
// blank: Yes copies the story's own title and text into its internet
// version, No leaves it out of this publication, Cancel stops.
WebVersionChoice chooseWebVersions(const newscore::cNewsBulletin &bulletin)
{
    WebVersionChoice choice;
    for (int16_t i = 1; i <= bulletin.NumberItems(); ++i) {
        const auto item = bulletin.NewsItem(i);
        const auto story = item && item->ItemType() == newscore::nitStory
                               ? std::dynamic_pointer_cast<newscore::cNewsStory>(item)
                               : nullptr;
        if (!story || newscore::cNewsWKX::HasWebVersion(*story))
            continue;
        const int answer = services::msgBox(
            QLatin1Char('\'') + story->Title() +
                QStringLiteral("' has no internet version: its Web Title or Web Body is empty, so its page would "
                               "be blank.\n\nYes: copy the story's own title and text into its internet version.\n"
                               "No: leave the story out of this publication.\nCancel: publish nothing now."),
            services::vbYesNoCancel | services::vbQuestion | services::vbDefaultButton2);
        if (answer == services::vbYes) {
            if (story->WebTitle().trimmed().isEmpty())
                story->setWebTitle(story->Title());
            if (qlGeneral::HtmlToText(story->WebBody()).trimmed().isEmpty())
                story->setWebBody(story->Body());
            choice.copied = true;
        } else if (answer == services::vbNo) {
            choice.leftOut << story.get();
        } else {
            choice.publish = false;
            break;
        }
    }
    return choice;
}

} // namespace

void frmBulletinEditor::cmdRegenerate_Click()
{
    qlGeneral::TraceScope trace("frmBulletinEditor", "cmdRegenerate_Click");
    ctlWebsite1->Navigate(kBlankPage);
    const auto bulletin = ctlBulletin->Bulletin();
    newscore::cNewsDB *db = newsDB();
    newscore::cNewsWKX *publisher = db ? db->WKX() : nullptr;
    if (!bulletin || !publisher) {
        trace.exit(QStringLiteral("No bulletin or publisher"));
        return;
    }
    QString page;
    {
        const Hourglass busy;
        try {
            publisher->Clear();
            page = publisher->GenerateBulletin(bulletin);
        } catch (const std::exception &error) {
            reportFailure(QStringLiteral("preparing the bulletin's web pages"), error);
            return;
        }
    }
    // With no page prepared the publisher names its folder: nothing to show.
    if (!page.isEmpty() && QFileInfo(page).isFile())
        ctlWebsite1->Navigate(page);
}

void frmBulletinEditor::cmdCancelPublish_Click()
{
    qlGeneral::TraceScope trace("frmBulletinEditor", "cmdCancelPublish_Click");
    newscore::cNewsDB *db = newsDB();
    if (newscore::cNewsWKX *publisher = db ? db->WKX() : nullptr) {
        try {
            publisher->Clear();
        } catch (const std::exception &error) {
            reportFailure(QStringLiteral("dropping the bulletin's prepared web pages"), error);
        }
    }
    ctlWebsite1->Navigate(kBlankPage);
}

void frmBulletinEditor::cmdPublish_Click()
{
    qlGeneral::TraceScope trace("frmBulletinEditor", "cmdPublish_Click");
    newscore::cNewsDB *db = newsDB();
    newscore::cNewsWKX *publisher = db ? db->WKX() : nullptr;
    const auto bulletin = ctlBulletin->Bulletin();
    if (!publisher || !bulletin) {
        trace.exit(QStringLiteral("No bulletin or publisher"));
        return;
    }
    // After Cancel or a reading of the bulletin live nothing is prepared, and
    // a publication of nothing would be reported as a success.
    if (publisher->PreparedFilesCount() == 0) {
        services::msgBox(QStringLiteral("There is nothing prepared to publish. Press Refresh to prepare the "
                                        "Bulletin's pages again."),
                         services::vbExclamation);
        trace.exit(QStringLiteral("Nothing prepared"));
        return;
    }

    const auto user = loggedOnUser();
    const QString signerAddress = PublishingAddress(user.get());
    const QString notifyAddress = publisher->PublishNotifyEmailAddress.trimmed();
    if (!notifyAddress.isEmpty() && signerAddress.isEmpty()) {
        services::msgBox(QStringLiteral("You cannot publish this bulletin because you do not have a valid email "
                                        "address"),
                         services::vbExclamation);
        trace.exit(QStringLiteral("No address to sign the notice"));
        return;
    }

    const QString warnings = MissingWebTextWarnings(*bulletin, *publisher);
    if (!warnings.isEmpty() &&
        services::msgBox(QStringLiteral("At least one of the items in the bulletin is missing some information - "
                                        "do you want to see a list of these problems?"),
                         services::vbYesNo | services::vbQuestion | services::vbDefaultButton2) == services::vbYes)
        showWarnings(warnings);

    if (services::msgBox(QStringLiteral("Are you sure you want to publish this Bulletin?"),
                         services::vbYesNo | services::vbQuestion | services::vbDefaultButton2) != services::vbYes) {
        trace.exit(QStringLiteral("Not confirmed"));
        return;
    }

    // A story without its internet version would go out as a blank page:
    // the person copies the story's own title and text into it, or leaves
    // the story out of this publication; the pages are then prepared again.
    const WebVersionChoice choice = chooseWebVersions(*bulletin);
    if (!choice.publish) {
        trace.exit(QStringLiteral("Stopped at a story without its internet version"));
        return;
    }
    const auto forgetLeftOut = qScopeGuard([publisher] { publisher->LeftOutStories.clear(); });
    if (choice.copied || !choice.leftOut.isEmpty()) {
        publisher->LeftOutStories = choice.leftOut;
        cmdRegenerate_Click();
        if (publisher->PreparedFilesCount() == 0) {
            services::msgBox(QStringLiteral("There is nothing left to publish."), services::vbExclamation);
            trace.exit(QStringLiteral("Nothing left"));
            return;
        }
    }

    frmPublishProgress *progress = frmPublishProgress::Load(ql::mainForm());
    // The progress window goes however the publication ends.
    const auto unloadProgress = [] {
        if (frmPublishProgress *open = frmPublishProgress::Instance())
            open->Unload(vbFormCode);
    };
    const auto closeProgress = qScopeGuard(unloadProgress);
    progress->setNewsWKX(publisher);
    progress->ShowProgress();

    bool published = false;
    try {
        // The feed follows the settings of this moment, not of the last Refresh.
        publisher->PrepareBulletinFeed(bulletin);
        published = publisher->PublishFiles();
    } catch (const std::exception &error) {
        reportFailure(QStringLiteral("publishing the bulletin"), error);
    }
    // The outcome is told over the editor: a box on the finished progress
    // window would go with it when it closes itself, unread.
    unloadProgress();
    // Success is said only of a publication that wrote all it was asked to.
    const QString unwritten = publisher->PublishProblemsText();
    if (!published) {
        // A folder publication names what it could not copy; an FTP one has
        // shown its problems as they happened.
        if (!unwritten.isEmpty())
            services::msgBox(QStringLiteral("Your Bulletin was not completely published. Not written:\n\n") +
                                 unwritten,
                             services::vbExclamation);
        trace.exit(QStringLiteral("Not published"));
        return;
    }

    const newscore::cNewsDBSettings *settings = db->Settings();
    if (!signerAddress.isEmpty() && !notifyAddress.isEmpty() && settings && settings->EmailEnabled())
        sendNotice(*bulletin, *publisher, *settings, PublishingName(user.get()), signerAddress);
    // Only an address the destination serves: an unset one would show an
    // error page over the editor.
    const QString address = publisher->PublishedAddress(publisher->LastPublishedBulletin());
    bool cancel = false;
    if (!address.isEmpty())
        Desk4_FN::OpenURL(address, cancel);
    if (unwritten.isEmpty())
        services::msgBox(QStringLiteral("Your Bulletin has been successfully published!"), services::vbExclamation);
    else
        services::msgBox(QStringLiteral("Your Bulletin's pages were published, but not everything. Not written:\n\n") +
                             unwritten,
                         services::vbExclamation);
}

} // namespace desk
