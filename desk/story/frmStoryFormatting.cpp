// The toolbar's commands on the story and its editors: a new story, the
// font, its sizes and the two resets, the character formats, bullets, links
// and publishing the story to the web site. The formatting commands act on
// the focused story editor and do nothing, saying nothing, without one.
#include "frmStory.h"

#include "dispatch/Desk4_FN.h"

#include "trace/Trace.h"

#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/publisher/cNewsWKX.h"
#include "services/Interaction.h"
#include "webbrowser/uWebBrowser.h"

#include <QAction>
#include <QLineEdit>

namespace desk {

namespace {

const QString kResetQuestion = QStringLiteral(
    "Do you want to reset the font for all of the text in this story (including the main story body as well as the "
    "Internet body versions)?");

// Enables the button again however its command ends.
class DisabledWhileRunning {
public:
    explicit DisabledWhileRunning(QAction *button) : m_button(button)
    {
        if (m_button)
            m_button->setEnabled(false);
    }
    ~DisabledWhileRunning()
    {
        if (m_button)
            m_button->setEnabled(true);
    }
    DisabledWhileRunning(const DisabledWhileRunning &) = delete;
    DisabledWhileRunning &operator=(const DisabledWhileRunning &) = delete;

private:
    QAction *m_button;
};

} // namespace

void frmStory::NewStoryCommand()
{
    const QString title = txtItemTitle->text().trimmed().isEmpty() ? QStringLiteral("<Untitled>") : txtItemTitle->text();
    const int answer = services::msgBox(QStringLiteral("Do you want to save the changes you made to the story titled '") +
                                            title + QStringLiteral("'?"),
                                        services::vbYesNoCancel | services::vbExclamation);
    if (answer == services::vbCancel)
        return;
    // A save that does not go through keeps the story; the save has said why.
    if (answer == services::vbYes && !SaveDetails())
        return;
    setNewsStory(nullptr);
}

void frmStory::FontCommand()
{
    if (controls::uWebBrowser *editor = FocusedEditor())
        editor->FontDialog();
    UpdateFormatButtons();
}

void frmStory::FontSizeCommand(const QString &key)
{
    if (controls::uWebBrowser *editor = FocusedEditor())
        editor->setFontSize(key.mid(8).toInt());
}

void frmStory::ResetFontCommand()
{
    controls::uWebBrowser *editor = FocusedEditor();
    const int answer = services::msgBox(kResetQuestion, (editor ? services::vbYesNoCancel : services::vbYesNo) |
                                                            services::vbQuestion);
    if (answer == services::vbNo && editor) {
        ResetEditorFormatting(editor);
        return;
    }
    if (answer != services::vbYes)
        return;
    // Editors never shown yet are filled first, so their stored text is
    // what gets reset.
    if (!bWebDetailsShown)
        DisplayWebDetails();
    if (!bNotesShown)
        DisplayNotesDetails();
    for (controls::uWebBrowser *each : StoryEditors())
        ResetEditorFormatting(each);
}

void frmStory::ResetFontForceCommand()
{
    controls::uWebBrowser *editor = FocusedEditor();
    if (!editor)
        return;
    if (services::msgBox(QStringLiteral("Are you sure want to force-reset the font for the text in this story?"),
                         services::vbYesNo | services::vbQuestion) == services::vbNo)
        return;
    const QString text = editor->DocumentText();
    ResetBrowser(editor, true);
    editor->setDocumentText(text);
    UpdateFormatButtons();
}

void frmStory::HyperlinkCommand()
{
    if (controls::uWebBrowser *editor = FocusedEditor())
        editor->SendBrowserCommand(QStringLiteral("CreateLink"), true);
    wbBody_ContentChanged();
}

void frmStory::PublishCommand()
{
    qlGeneral::TraceScope scope("frmStory", "PublishCommand");
    const DisabledWhileRunning busy(Button(QStringLiteral("internet")));
    const std::shared_ptr<newscore::cNewsDB> db = newsDB();
    newscore::cNewsWKX *publisher = db ? db->WKX() : nullptr;
    if (!publisher || !mclsStory) {
        scope.exit(QStringLiteral("No publisher or story"));
        return;
    }
    // Without its internet version the story's page would be blank: the
    // journalist copies the story's own title and text in (the copy buttons
    // of the Internet tab), or the story is not published.
    const bool makesPage = !publisher->IndividualStoryTemplate.isEmpty() && !publisher->IndividualStoryDestination.isEmpty();
    if (makesPage && !newscore::cNewsWKX::HasWebVersion(*mclsStory)) {
        if (services::msgBox(QStringLiteral("This story has no internet version: its Web Title or Web Body is "
                                            "empty, so its page would be blank.\n\nCopy the story's own title and "
                                            "text into its internet version and publish it?"),
                             services::vbYesNo | services::vbQuestion | services::vbDefaultButton2) != services::vbYes) {
            scope.exit(QStringLiteral("No internet version"));
            return;
        }
        if (mclsStory->WebTitle().trimmed().isEmpty())
            cmdCopyTitleToWebTitle_Click();
        if (!newscore::cNewsWKX::HasWebVersion(*mclsStory))
            cmdCopyBodyToWebBody_Click();
    }
    try {
        const QString page = publisher->GenerateIndividualStory(mclsStory, true);
        if (page.isEmpty()) {
            scope.exit(QStringLiteral("No page was prepared"));
            return;
        }
        if (!publisher->PublishFiles()) {
            // A folder publication names what it could not copy; an FTP one
            // has shown its problems as they happened.
            const QString unwritten = publisher->PublishProblemsText();
            if (!unwritten.isEmpty())
                services::msgBox(QStringLiteral("Your story was not completely published. Not written:\n\n") +
                                     unwritten,
                                 services::vbExclamation);
            scope.exit(QStringLiteral("The page was not published"));
            return;
        }
        // Only an address the destination serves: an unset one would show
        // an error page over the story.
        const QString address = publisher->PublishedAddress(publisher->LastPublishedIndividualStory());
        bool cancel = false;
        if (!address.isEmpty())
            Desk4_FN::OpenURL(address, cancel);
        services::msgBox(QStringLiteral("Your story has been published to '") + page + QStringLiteral("'"),
                         services::vbInformation);
    } catch (const std::exception &error) {
        // A failure the publisher raised instead of reporting ends the
        // command, said once.
        const QString why = QString::fromLocal8Bit(error.what());
        scope.exit(QStringLiteral("Publishing failed: ") + why);
        services::msgBox(QStringLiteral("The story could not be published:\n") + why, services::vbExclamation);
    }
}

} // namespace desk
