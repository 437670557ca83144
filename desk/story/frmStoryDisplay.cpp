// Showing a story: NewsStory, the Internet and Notes tabs on first need, the
// editors' reset, the pad, the length panels, the edit history and the
// caption.
#include "frmStory.h"

#include "run/ProgramObjects.h"
#include "startup/NewsProgram.h"

#include "trace/Trace.h"
#include "utility/UtilityObjects.h"
#include "widgets/controls/uComboImageBox.h"
#include "widgets/windows/MainWindowServices.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "newscore/controls/pictures/uStoryImages.h"
#include "newscore/controls/storylist/StoryRowFormatter.h"
#include "newscore/items/NewsItemTypes.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/settings/cNewsDBSettings.h"
#include "newscore/storage/StoryTextFilter.h"
#include "pad/uPad.h"
#include "services/Interaction.h"
#include "webbrowser/uWebBrowser.h"

#include "database/Query.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace desk {

namespace {

void trace(const QString &text)
{
    qlGeneral::WriteTrace(text, qlGeneral::kTraceEntryLevel);
}

// The story list's "General Date": the short date, then the long time
// unless it is midnight.
QString generalDate(const QDateTime &localMoment)
{
    static const newscore::StoryRowFormatter formatter{newscore::StoryRowContext{}};
    return formatter.GeneralDateText(localMoment);
}

} // namespace

void frmStory::setNewsStory(const std::shared_ptr<newscore::cNewsStory> &given)
{
    qlGeneral::TraceScope scope("frmStory", "NewsStory");
    const std::shared_ptr<newscore::cNewsDB> db = newsDB();
    std::shared_ptr<newscore::cNewsStory> story = given;
    if (!story) {
        if (!db)
            throw std::runtime_error("no news database is open");
        story = db->GetNewStory();
        db->AddDefaultDestinationsToStory(story.get());
        const auto &directory = programObjects().Directory;
        if (directory && directory->CurrentUser())
            story->setAuthor(directory->CurrentUser()->Name());
    }
    trace(QStringLiteral("Story Reference: ") + QString::number(story->Reference()) + QStringLiteral(", Title=") +
          story->Title());

    // An unexpected error leaves the window ready for the next story: the
    // dispatcher refuses every story window while one reports loading.
    m_bLoading = true;
    // The lock below waits a moment with the events running, in which the
    // window may be closed: nothing of it is touched after that.
    const QPointer<frmStory> alive(this);
    struct LoadingDone {
        const QPointer<frmStory> &window;
        ~LoadingDone()
        {
            if (window)
                window->m_bLoading = false;
        }
    } loadingDone{alive};

    m_attachmentShown.clear();
    ctlPad->Clear();
    tbsMain->setCurrentIndex(0);
    lvwAttachments->clear();

    if (m_storyEdited)
        disconnect(m_storyEdited);
    mclsStory = story;
    m_storyEdited = connect(story.get(), &newscore::cNewsStory::Edited, this, &frmStory::mclsStory_Edited);
    trace(QStringLiteral("Clearing display"));

    txtEditHistory->clear();
    comboCategory->SelectItemNumber(1);
    comboPriority->SelectItemNumber(1);
    comboAuthor->setEditText(story->Author());

    bWebDetailsShown = false;
    bNotesShown = false;
    ResetBrowser(wbBody, true);
    cmdSummariseWebBody->setEnabled(false);

    const int sent = ColumnIndex(lvwDestinations, QStringLiteral("SENT"));
    // The list reports only the person's own checks.
    const QSignalBlocker quiet(lvwDestinations);
    for (int row = 0; row < lvwDestinations->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = lvwDestinations->topLevelItem(row);
        item->setCheckState(0, Qt::Unchecked);
        if (sent >= 0)
            item->setText(sent, QString());
    }

    Panel(QStringLiteral("audiolength"))->setText(DurationText(story->HDItems()->AudioLength()));
    cmdPlayCart->setEnabled(false);
    cmdPreviewOut->setEnabled(false);

    Button(QStringLiteral("locked"))->setChecked(false);
    bLocked = false;
    ctlStoryImages->setLocked(false);

    trace(QStringLiteral("Displaying Title"));
    txtItemTitle->setText(story->Title().trimmed());
    // The field raises its change only when the text differs: the caption
    // is made once more, so it always names the story now shown.
    UpdateCaption();
    txtAudioOut->setText(story->OutCue().trimmed());
    txtCutNumber->setText(story->Cut().trimmed());
    // Each field shows the start of its text.
    for (QLineEdit *field : {txtItemTitle, txtAudioOut, txtCutNumber})
        field->setCursorPosition(0);
    lblLastModified->setText(story->LastModifiedString());
    lblCreated->setText(story->CreatedString());
    comboCategory->SelectItemNumber(story->Category());
    comboPriority->SelectItemNumber(story->Priority());

    UpdateHistory();

    trace(QStringLiteral("Checking HDItems"));
    for (int i = 1; i <= story->HDItems()->Count(); ++i) {
        if (const auto item = story->HDItems()->Item(i))
            CheckCartCaptureRange(item->HDReference());
        if (i == 1)
            if (const auto first = story->HDItems()->Item(1))
                txtHDRef->setText(first->HDReference());
    }

    if (!story->Hyperlink().isEmpty()) {
        lblHyperlink->setText(story->Hyperlink());
        picHyperlink->show();
    } else {
        lblHyperlink->clear();
        picHyperlink->hide();
    }

    // From here to the destinations a failing step is passed over.
    trace(QStringLiteral("Displaying Body"));
    try {
        if (!story->Body().isEmpty())
            wbBody->setDocumentHTML(story->Body());
    } catch (const std::exception &) {
    }
    try {
        if (story->flags() & newscore::sfLocked)
            Button(QStringLiteral("locked"))->setChecked(true);
        toolbarMain_ButtonClick(Button(QStringLiteral("locked")));
    } catch (const std::exception &) {
    }
    if (!alive) {
        scope.exit(QStringLiteral("Window closed while loading"));
        return;
    }
    wbBody->ScrollToStart();
    trace(QStringLiteral("Displaying Destinations"));
    try {
        ShowDestinations();
    } catch (const std::exception &) {
    }
    Button(QStringLiteral("locked"))->setEnabled(true);

    Panel(QStringLiteral("readlength"))->setText(DurationText(story->ReadDuration()));
    Panel(QStringLiteral("audiolength"))->setText(DurationText(story->HDItems()->AudioLength()));
    UpdateTotalLength();

    UpdateAttachmentsDisplay();
    UpdatePadFromStory();

    trace(QStringLiteral("Updating Edited Status"));
    mclsStory_Edited(story->IsEdited());
    // The body starts under the hyperlink strip when there is one.
    LayoutPage(0);
}

void frmStory::ShowDestinations()
{
    const int sent = ColumnIndex(lvwDestinations, QStringLiteral("SENT"));
    const QSignalBlocker quiet(lvwDestinations);
    for (int16_t i = 1; i <= mclsStory->NumberDestinations(); ++i) {
        const auto destination = mclsStory->Destination(i);
        if (!destination)
            continue;
        QTreeWidgetItem *row =
            FindRow(lvwDestinations, QStringLiteral("c") + QString::number(destination->DestinationItemNumber));
        if (!row)
            continue; // a destination the list does not show
        row->setCheckState(0, Qt::Checked);
        if (sent >= 0)
            row->setText(sent, destination->DateSent > 0
                                   ? generalDate(ql::oleToDateTime(destination->DateSent))
                                   : QStringLiteral("Pending"));
    }
}

void frmStory::DisplayWebDetails()
{
    qlGeneral::TraceScope scope("frmStory", "DisplayWebDetails");
    if (!mclsStory) {
        scope.exit(QStringLiteral("No Story Object"));
        return;
    }
    m_bLoading = true;
    services::BusyPointer hourglass;
    bWebDetailsShown = true;
    ResetBrowser(wbWebBody, true);
    ResetBrowser(wbWebBodyShort, true);
    txtWebTitle->setText(mclsStory->WebTitle());
    txtWebSubTitle->setText(mclsStory->WebSubTitle());
    if (!mclsStory->WebBody().isEmpty()) {
        trace(QStringLiteral("Displaying WebBody"));
        wbWebBody->setDocumentHTML(mclsStory->WebBody());
        wbWebBody->ScrollToStart();
    }
    if (!mclsStory->WebBodyShort().isEmpty()) {
        trace(QStringLiteral("Displaying Web Body Short"));
        wbWebBodyShort->setDocumentHTML(mclsStory->WebBodyShort());
        wbWebBodyShort->ScrollToStart();
    }
    cmdSummariseWebBody->setEnabled(!wbWebBody->DocumentText().isEmpty());
    m_bLoading = false;
}

void frmStory::DisplayNotesDetails()
{
    qlGeneral::TraceScope scope("frmStory", "DisplayNotesDetails");
    if (!mclsStory) {
        scope.exit(QStringLiteral("No Story Object"));
        return;
    }
    services::BusyPointer hourglass;
    m_bLoading = true;
    bNotesShown = true;
    ResetBrowser(wbNotes, true);
    if (!mclsStory->Notes().isEmpty()) {
        trace(QStringLiteral("Display Notes"));
        wbNotes->setDocumentHTML(mclsStory->Notes());
        wbNotes->ScrollToStart();
    }
    m_bLoading = false;
}

void frmStory::ResetBrowser(controls::uWebBrowser *Browser, bool Reset)
{
    qlGeneral::TraceScope scope("frmStory", "ResetBrowser");
    if (!Browser) {
        scope.exit(QStringLiteral("No Browser Object supplied"));
        return;
    }
    trace(QStringLiteral("Browser: ") + Browser->objectName() + QStringLiteral(", Reset=") +
          (Reset ? QStringLiteral("True") : QStringLiteral("False")));
    if (Reset) {
        Browser->NewBlankDocument();
    } else if (Browser->DocumentText().isEmpty()) {
        // Nothing to clean: an empty document written back through the
        // cleaner would hold a line break, and typing would start after it.
    } else {
        // The story HTML cleaner, as the save stores it.
        bool ok = false;
        QString html = newscore::StoryTextFilter::StoredText(Browser->DocumentHTML(), &ok);
        if (ok) {
            static const QRegularExpression emptyParagraph(QStringLiteral("<p></p>"),
                                                           QRegularExpression::CaseInsensitiveOption);
            html.replace(emptyParagraph, QStringLiteral("<p>&nbsp;</p>"));
            Browser->setDocumentHTML(html);
            Browser->ScrollToStart();
        }
    }
    trace(QStringLiteral("Calling SetupHTMLDocument"));
    const std::shared_ptr<newscore::cNewsDB> db = newsDB();
    if (db && db->Settings())
        db->Settings()->SetupHTMLDoc(Browser->Document());
}

void frmStory::UpdatePadFromStory()
{
    bUpdatingAudio = true;
    if (!mclsStory) {
        ctlPad->Clear();
    } else {
        const audiostore::HDItemList *carts = mclsStory->HDItems();
        const int count = carts->Count();
        for (int i = 1; i <= count; ++i) {
            int slot = i;
            ctlPad->ClearItem(slot, false);
            slot = i;
            const auto item = carts->Item(i);
            ctlPad->PlaceHDReference(slot, item ? item->HDReference() : QString(), false);
        }
        const int beyond = ctlPad->ItemCount() - count;
        for (int i = 0; i < beyond; ++i)
            ctlPad->RemoveItem(count + 1);
        ctlPad->EndUpdate();
        ctlPad->Redraw();
    }
    bUpdatingAudio = false;
}

void frmStory::RefreshCartListDuration()
{
    qlGeneral::TraceScope scope("frmStory", "RefreshCartListDuration");
    if (!mclsStory) {
        scope.exit(QStringLiteral("No Story Object"));
        return;
    }
    mclsStory->GetAudioDuration(audioStore().get());
    Panel(QStringLiteral("audiolength"))->setText(DurationText(mclsStory->HDItems()->AudioLength()));
    UpdateTotalLength();
}

void frmStory::UpdateTotalLength()
{
    if (mclsStory)
        Panel(QStringLiteral("totallength"))->setText(DurationText(mclsStory->TotalDuration()));
}

QString frmStory::DurationText(double seconds) const
{
    return ql::dateUtility().FormatSeconds(seconds, 3);
}

void frmStory::UpdateHistory()
{
    qlGeneral::TraceScope scope("frmStory", "UpdateHistory");
    txtEditHistory->clear();
    if (!mclsStory) {
        scope.exit(QStringLiteral("No Story Object"));
        return;
    }
    if (mclsStory->Reference() == 0) {
        scope.exit(QStringLiteral("Story not saved"));
        return;
    }
    const std::shared_ptr<newscore::cNewsDB> db = newsDB();
    std::optional<database::Query> rows =
        db ? db->GetEditHistory(newscore::nitStory, mclsStory->Reference()) : std::nullopt;
    QString text;
    if (rows) {
        while (rows->next()) {
            QString line;
            const QDateTime stored = rows->dateValue(QStringLiteral("ActionDate"));
            if (stored.isValid()) {
                // The stored fields are UTC.
                const double utc = ql::dateTimeToOle(QDateTime(stored.date(), stored.time()));
                line = generalDate(ql::oleToDateTime(ql::dateUtility().UtcToLocal(utc)));
            }
            line += QStringLiteral(" : Edited by ") + rows->value(QStringLiteral("LoginName")).toString() +
                    QStringLiteral(" on ") + rows->value(QStringLiteral("ComputerName")).toString();
            text = line + QStringLiteral("\r\n") + text;
        }
    }
    txtEditHistory->setPlainText(text);
}

void frmStory::UpdateCaption()
{
    if (!mclsStory)
        return;
    QString caption = mclsStory->IsEdited() ? QStringLiteral("*") : QString();
    caption += txtItemTitle->text().trimmed().isEmpty() ? QStringLiteral("Untitled Story") : txtItemTitle->text();
    setWindowTitle(caption);
    if (ql::MainWindowServices *services = ql::mainWindowServices())
        services->UpdateWindowCaption(caption, this);
}

void frmStory::setBodyText(const QString &text)
{
    wbBody->setDocumentText(text);
    if (mclsStory)
        mclsStory->setBody(newscore::StoryTextFilter::StoredText(wbBody->DocumentHTML()));
}

void frmStory::UpdateDisplay(int32_t CartNumber)
{
    if (CartNumber >= 1)
        txtHDRef->setText(QString::number(CartNumber));
}

void frmStory::ResetEditorFormatting(controls::uWebBrowser *Editor)
{
    const std::shared_ptr<newscore::cNewsDB> db = newsDB();
    if (!Editor || !db || !db->Settings() || db->Settings()->StoryBodyFont().Name.isEmpty())
        return;
    Editor->SelectAll();
    Editor->ExecCommand(QStringLiteral("RemoveFormat"));
    Editor->ExecWB(controls::uWebBrowser::CmdClearSelection, 0);
}

void frmStory::mclsStory_Edited(bool Edited)
{
    if (QAction *save = Button(QStringLiteral("save")))
        save->setEnabled(Edited);
    // The caption's mark follows the story: set by the first change, gone
    // with a save.
    UpdateCaption();
}

} // namespace desk
