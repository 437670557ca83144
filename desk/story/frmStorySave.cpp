// Saving the story of the window: the person's right to edit stories, a
// title, the information the station wants filled in, air versions changed
// without their web versions, carts in the capture range, then the news
// database's save with the history and the recent-stories list after it.
#include "frmStory.h"

#include "dispatch/ColleagueSaves.h"
#include "newscore/controls/HandlerError.h"

#include "dispatch/Desk4_FN.h"
#include "frmMain/frmMain.h"
#include "run/ProgramObjects.h"
#include "startup/NewsProgram.h"

#include "text/Md5.h"
#include "trace/Trace.h"
#include "widgets/windows/GoodInputBox.h"

#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/rights/WriteGuard.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/settings/cNewsDBSettings.h"
#include "newscore/storage/StoryCopy.h"
#include "newscore/storage/StoryTextFilter.h"
#include "services/Interaction.h"
#include "webbrowser/uWebBrowser.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextDocumentFragment>
#include <functional>

namespace desk {

namespace {

void trace(const QString &text)
{
    qlGeneral::WriteTrace(text, qlGeneral::kTraceEntryLevel);
}

// Whether an HTML text shows nothing: the editors never write an empty
// document, only markup around no text.
bool htmlIsBlank(const QString &html)
{
    return QTextDocumentFragment::fromHtml(html).toPlainText().trimmed().isEmpty();
}

// The digest of an HTML text in its stored form, so that the editor's own
// markup of an unchanged text (and the highlight marks reading leaves in a
// stored copy) count as no change.
QString storedDigest(const QString &html)
{
    return ql::CalculateMD5(htmlIsBlank(html) ? QString() : newscore::StoryTextFilter::StoredText(html).trimmed());
}

QString plainDigest(const QString &text)
{
    return ql::CalculateMD5(text.trimmed());
}

bool sameDigest(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

struct MissingInformation {
    bool (newscore::cNewsDBSettings::*setting)() const;
    std::function<bool(const newscore::cNewsStory &)> missing;
    const char *name;
};

// The information the station may want filled in before a story is saved, in
// the order the warning lists it.
const std::vector<MissingInformation> &missingInformation()
{
    using newscore::cNewsDBSettings;
    using newscore::cNewsStory;
    static const std::vector<MissingInformation> table{
        {&cNewsDBSettings::WarnNoAudioOutCue,
         [](const cNewsStory &s) {
             return s.OutCue().trimmed().isEmpty() && s.HDItems() && s.HDItems()->Count() > 0;
         },
         "Audio Out-Cue"},
        {&cNewsDBSettings::WarnNoBody, [](const cNewsStory &s) { return htmlIsBlank(s.Body()); }, "Main Story Body"},
        {&cNewsDBSettings::WarnNoWebTitle, [](const cNewsStory &s) { return s.WebTitle().trimmed().isEmpty(); },
         "Internet Title"},
        {&cNewsDBSettings::WarnNoWebSubTitle, [](const cNewsStory &s) { return s.WebSubTitle().trimmed().isEmpty(); },
         "Internet Sub-Title"},
        {&cNewsDBSettings::WarnNoWebBody, [](const cNewsStory &s) { return htmlIsBlank(s.WebBody()); },
         "Internet Main Body"},
        {&cNewsDBSettings::WarnNoWebShortBody, [](const cNewsStory &s) { return htmlIsBlank(s.WebBodyShort()); },
         "Internet Short Body"},
    };
    return table;
}

QString entry(const QString &text)
{
    return QLatin1Char('\t') + text + QLatin1Char('\n');
}

bool continueAfter(const QString &heading, const QString &list)
{
    return services::msgBox(heading + QStringLiteral("\n\n") + list + QStringLiteral("\nDo you want to continue?"),
                            services::vbYesNo | services::vbQuestion | services::vbDefaultButton2) == services::vbYes;
}

// Clears the saving flag and gives the pointer back however the save ends,
// so an unexpected error never leaves a window that refuses to close.
class SavingState {
public:
    explicit SavingState(bool &saving) : m_saving(saving) {}
    void start()
    {
        m_saving = true;
        m_started = true;
        services::interaction().setMousePointer(services::vbHourglass);
    }
    void end()
    {
        if (!m_started)
            return;
        m_started = false;
        m_saving = false;
        services::interaction().setMousePointer(services::vbDefault);
    }
    ~SavingState() { end(); }
    SavingState(const SavingState &) = delete;
    SavingState &operator=(const SavingState &) = delete;

private:
    bool &m_saving;
    bool m_started = false;
};

} // namespace

bool frmStory::SaveDetails()
{
    qlGeneral::TraceScope scope("frmStory", "SaveDetails");
    const std::shared_ptr<newscore::cNewsDB> db = newsDB();
    if (!mclsStory || !db) {
        scope.exit(QStringLiteral("No story"));
        return false;
    }
    // A save waiting for the server lets the window take clicks: a second
    // one does not start.
    if (bSaving) {
        scope.exit(QStringLiteral("A save is still under way"));
        return false;
    }
    if (!MayWriteNews(newscore::GuardedWrite::SaveStory)) {
        scope.exit(QStringLiteral("No Edit story Permission"));
        return false;
    }
    // Every editor holds the story's own text before it is read back, so
    // tabs never shown give back what the story had.
    if (!bWebDetailsShown)
        DisplayWebDetails();
    if (!bNotesShown)
        DisplayNotesDetails();
    trace(QStringLiteral("Updating Body"));
    mclsStory->setBody(wbBody->DocumentHTML());
    trace(QStringLiteral("Updating WebBody"));
    mclsStory->setWebBody(wbWebBody->DocumentHTML());
    trace(QStringLiteral("Updating WebBod Short"));
    mclsStory->setWebBodyShort(wbWebBodyShort->DocumentHTML());
    trace(QStringLiteral("Updating Notes"));
    mclsStory->setNotes(wbNotes->DocumentHTML());

    if (mclsStory->Title().trimmed().isEmpty()) {
        trace(QStringLiteral("No Story Title"));
        QString title;
        if (ql::GoodInputBox(QStringLiteral("You must enter a title for this story"), QStringLiteral("Save story"),
                             QString(), 256, title, MainWindow(), QString(), true, ql::kButtonFaceColour, QIcon())) {
            scope.exit(QStringLiteral("No story Title"));
            return false;
        }
        txtItemTitle->setText(title);
    }
    if (mclsStory->Title().trimmed().isEmpty()) {
        scope.exit(QStringLiteral("Still no story title"));
        return false;
    }

    const newscore::cNewsDBSettings *settings = db->Settings();
    if (settings) {
        trace(QStringLiteral("Checking Warnings"));
        QString missing;
        for (const MissingInformation &row : missingInformation())
            if ((settings->*row.setting)() && row.missing(*mclsStory))
                missing += entry(QString::fromLatin1(row.name));
        if (!missing.isEmpty()) {
            trace(QStringLiteral("Warnings found: ") + missing);
            if (!continueAfter(
                    QStringLiteral("Warning: The following information has not been entered for this story:"),
                    missing)) {
                scope.exit(QStringLiteral("User Exit due to missing fields"));
                return false;
            }
        }
        if (mclsStory->Reference() > 0 &&
            (settings->WarnBodyNotWebBodyChanged() || settings->WarnTitleNotWebTitleChanged())) {
            trace(QStringLiteral("Checking Original Version"));
            std::shared_ptr<newscore::cNewsStory> stored;
            // A stored version that cannot be read keeps the window, and the
            // person's text, as they are.
            if (!newscore::runReporting(QStringLiteral("reading the stored version of the story"),
                                        [&] { stored = db->GetStory(mclsStory->Reference()); })) {
                scope.exit(QStringLiteral("Stored version not read"));
                return false;
            }
            if (stored) {
                QString unchanged;
                if (settings->WarnBodyNotWebBodyChanged()) {
                    trace(QStringLiteral("MD5 body Check"));
                    if (!sameDigest(storedDigest(stored->Body()), storedDigest(mclsStory->Body())) &&
                        sameDigest(storedDigest(stored->WebBody()), storedDigest(mclsStory->WebBody())))
                        unchanged += entry(QStringLiteral("The main Story Body has changed, but not the Internet Main Body"));
                }
                if (settings->WarnTitleNotWebTitleChanged()) {
                    trace(QStringLiteral("MD5 Title Check"));
                    if (!sameDigest(plainDigest(stored->Title()), plainDigest(mclsStory->Title())) &&
                        sameDigest(plainDigest(stored->WebTitle()), plainDigest(mclsStory->WebTitle())))
                        unchanged += entry(QStringLiteral("The main Story Title has changed, but not the Internet Title"));
                }
                if (!unchanged.isEmpty() &&
                    !continueAfter(QStringLiteral("Warning: You have changed parts of the main story, but not the "
                                                  "internet versions:"),
                                   unchanged)) {
                    scope.exit(QStringLiteral("Exit after internet version not updated"));
                    return false;
                }
            }
        }
        if (settings->WarnForAudioInCaptureRange())
            CheckCartsInCaptureRangeOnSave();
    }

    m_bLoading = true;
    UpdatePadFromStory();
    m_bLoading = false;

    SavingState saving(bSaving);
    saving.start();
    trace(QStringLiteral("Calling SaveStory"));
    // A colleague's save since this story was read is not overwritten
    // without the person's word; No keeps the window and its text.
    // Besides saving over it, the person may keep the colleague's version
    // (shown here) or save theirs as a copy, so no text is lost.
    ColleagueAnswers more;
    more.copyTitle = newscore::SaveConflicts::CopyTitle(mclsStory->Title());
    more.keepTheirs = [&] {
        std::shared_ptr<newscore::cNewsStory> theirs;
        if (newscore::runReporting(QStringLiteral("reading the colleague's version of the story"),
                                   [&] { theirs = db->GetStory(mclsStory->Reference()); }) &&
            theirs)
            setNewsStory(theirs);
    };
    more.saveAsCopy = [&] {
        newscore::MakeStoryCopy(*mclsStory);
        m_bLoading = true;
        txtItemTitle->setText(mclsStory->Title());
        m_bLoading = false;
        return db->SaveStory(mclsStory);
    };
    const SaveOutcome outcome = SaveAskingAboutColleagues(
        QStringLiteral("story"), [&](newscore::SaveConflict &conflict) { return db->SaveStoryChecked(mclsStory, conflict); },
        [&] { return db->SaveStory(mclsStory); }, more);
    if (outcome != SaveOutcome::Saved) {
        trace(QStringLiteral("SaveStory Failed"));
        saving.end();
        if (outcome == SaveOutcome::Failed)
            services::msgBox(QStringLiteral("The story could not be saved - it may be saved if you try again."),
                             services::vbOKOnly | services::vbExclamation);
        return false;
    }
    trace(QStringLiteral("SaveStory Success"));
    services::interaction().setMousePointer(services::vbDefault);
    // The Other tab shows this save's time (the caption lost its mark with
    // the story's edited state).
    lblLastModified->setText(mclsStory->LastModifiedString());
    lblCreated->setText(mclsStory->CreatedString());
    UpdateHistory();
    Desk4_FN::AddToMRUStories(mclsStory->Reference());
    return true;
}

void frmStory::CheckCartsInCaptureRangeOnSave()
{
    trace(QStringLiteral("Checking Audio in Capture range"));
    audiostore::HDItemList *items = mclsStory->HDItems();
    const int count = items ? items->Count() : 0;
    for (int i = 1; i <= count; ++i) {
        const std::shared_ptr<audiostore::HDItem> item = items->Item(i);
        if (!item) {
            trace(QStringLiteral("Audio ") + QString::number(i) + QStringLiteral(" has no HDItem Object"));
            continue;
        }
        const QString moved = MoveCartOutOfCaptureRange(item->HDReference());
        if (!moved.isEmpty() && i == 1) {
            // The field shows the new number; the story follows the move
            // through the audio store's notice, not through the field.
            m_bLoading = true;
            txtHDRef->setText(moved);
            m_bLoading = false;
        }
    }
}

} // namespace desk
