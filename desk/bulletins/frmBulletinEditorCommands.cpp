// The bulletin editor's commands: one dispatcher for the keys of its
// toolbar and its reader button. Windows that other parts of the program
// build (the chooser, the settings and speech dialogs, the on-air display)
// are reached through the window catalogue; a window or a piece of work not
// in this build says it is not available.
#include "frmBulletinEditor.h"
#include "frmBulletinEditorSend.h"

#include "BulletinChooser.h"

#include "dispatch/Desk4_FN.h"
#include "forms/Forms.h"
#include "forms/ModalShow.h"
#include "forms/WindowCatalogue.h"
#include "frmMain/frmMain.h"
#include "interfaces/IfrmBulletinSettings.h"
#include "interfaces/IfrmSpeakBulletin.h"
#include "interfaces/WindowKinds.h"

#include "errors/NotAvailable.h"
#include "trace/Trace.h"
#include "widgets/windows/MainWindowServices.h"

#include "newscore/controls/HandlerError.h"
#include "newscore/controls/bulletin/uBulletin.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/publisher/cNewsWKX.h"
#include "services/Interaction.h"

#include <QDialog>
#include <QLineEdit>
#include <QTabWidget>

namespace desk {

namespace {

// The loaded single window of the kind, or a new one from the catalogue;
// null after the not-available notice.
Form *singleWindow(const char *kind, const QString &what, QWidget *owner)
{
    const QString name = QString::fromLatin1(kind);
    Form *form = Forms::Find(name);
    if (!form)
        form = windowCatalogue().Create(name, owner);
    if (!form)
        ql::ShowNotAvailable(what);
    return form;
}

// Shows a window modally over its owner (a dialog through the one modal
// show, so no test blocks on it).
void showModal(Form &form)
{
    if (auto *dialog = qobject_cast<QDialog *>(&form.window())) {
        ShowModal(*dialog);
        return;
    }
    form.window().setWindowModality(Qt::ApplicationModal);
    form.window().show();
}

} // namespace

void frmBulletinEditor::toolbarMain_ButtonClick(const QString &key)
{
    // The commands read and write the news database: an error of theirs is
    // reported, and the bulletin shown stays as it is.
    newscore::runReporting(QStringLiteral("carrying out the bulletin command"), [&] { ProcessButton(key); });
}

void frmBulletinEditor::cmdReadBulletin_Click()
{
    toolbarMain_ButtonClick(QStringLiteral("reader"));
}

void frmBulletinEditor::ProcessButton(const QString &ButtonKey)
{
    qlGeneral::TraceScope trace("frmBulletinEditor", "ProcessButton");
    qlGeneral::WriteTrace(QStringLiteral("ButtonKey=") + ButtonKey, qlGeneral::kTraceStepLevel);
    const QString key = ButtonKey.toLower();
    newscore::cNewsDB *db = newsDB();
    if (key == QLatin1String("new")) {
        // The bulletin shown goes without a question, edited or not.
        setNewsBulletin(db ? db->GetNewBulletin() : nullptr);
    } else if (key == QLatin1String("open") || key == QLatin1String("load")) {
        if (!OpenStoredBulletin())
            return;
    } else if (key == QLatin1String("save")) {
        SaveBulletin(false);
    } else if (key == QLatin1String("saveas")) {
        SaveBulletin(true);
    } else if (key == QLatin1String("print")) {
        if (!PrintBulletin())
            return;
    } else if (key == QLatin1String("settings")) {
        ShowBulletinSettings();
    } else if (key == QLatin1String("displayread")) {
        tbsStories->show();
        tbsStories->raise();
        tbsWKXPreview->hide();
        cmdCancelPublish_Click();
    } else if (key == QLatin1String("displaypublish")) {
        tbsWKXPreview->show();
        tbsWKXPreview->raise();
        tbsStories->hide();
        cmdRegenerate_Click();
    } else if (key == QLatin1String("editaudio")) {
        const QString cart = NewsBulletin()->RecordHDReference();
        if (!cart.isEmpty())
            Desk4_FN::OpenAudioEditor(MainWindow(), cart);
    } else if (key == QLatin1String("speak")) {
        SpeakBulletin();
    } else if (key == QLatin1String("reader")) {
        if (!OpenReader())
            return;
    } else if (key == QLatin1String("sendtopad")) {
        if (!SendBulletinToPad(NewsBulletin()))
            return;
    } else if (key == QLatin1String("sendtolog")) {
        if (!SendBulletinToLog(NewsBulletin()))
            return;
    }
    // "undo", the separators and the reader's placeholder: only the focus.
    ParkFocus();
}

bool frmBulletinEditor::OpenStoredBulletin()
{
    const int32_t reference = ChooseStoredBulletin();
    if (reference < 1)
        return false;
    // A bulletin deleted meanwhile reads as nothing: a new one is shown.
    newscore::cNewsDB *db = newsDB();
    setNewsBulletin(db ? db->GetBulletin(reference) : nullptr);
    return true;
}

bool frmBulletinEditor::PrintBulletin()
{
    const auto bulletin = NewsBulletin();
    if (bulletin->NumberItems() == 0) {
        services::msgBox(QStringLiteral("There is nothing in the bulletin to print"), services::vbExclamation);
        return false;
    }
    newscore::cNewsDB *db = newsDB();
    if (!db || !db->WKX())
        return true;
    const QString page =
        db->WKX()->GenerateBulletinPage(bulletin, nullptr, 0, QStringLiteral("PrintBulletin.htm"), QString());
    // The page is the template's; an empty or missing template prints nothing.
    if (!page.isEmpty())
        if (frmMain *main = MainWindow())
            main->PrintHTML(page, true);
    return true;
}

void frmBulletinEditor::ShowBulletinSettings()
{
    Form *dialog =
        singleWindow(WindowKinds::frmBulletinSettings, QStringLiteral("The bulletin settings dialog"), ql::mainForm());
    auto *settings = dynamic_cast<IfrmBulletinSettings *>(dialog);
    if (!settings)
        return;
    const auto bulletin = NewsBulletin();
    if (!settings->DisplayBulletinSettings(bulletin))
        return;
    bulletin->setEdited(true);
    {
        const bool wasLoading = bLoading;
        bLoading = true;
        txtItemTitle->setText(bulletin->Title());
        applySendButtons();
        ctlBulletin->UpdateBulletinType();
        bLoading = wasLoading;
    }
    picBulletin_Resize();
}

void frmBulletinEditor::SpeakBulletin()
{
    Form *dialog =
        singleWindow(WindowKinds::frmSpeakBulletin, QStringLiteral("The speak-bulletin dialog"), ql::mainForm());
    auto *speak = dynamic_cast<IfrmSpeakBulletin *>(dialog);
    if (!speak)
        return;
    speak->setBulletin(NewsBulletin());
    dialog->window().show();
    dialog->window().raise();
}

bool frmBulletinEditor::OpenReader()
{
    const auto bulletin = NewsBulletin();
    if (bulletin->IsEdited()) {
        const int answer = services::msgBox(QStringLiteral("Your Bulletin has been edited, do you want to save the "
                                                           "changes before opening the Bulletin Reader?"),
                                            services::vbYesNoCancel | services::vbQuestion);
        if (answer == services::vbCancel)
            return false;
        if (answer == services::vbYes && !SaveBulletin(false))
            return false;
    }
    // The display reads the stored bulletin again by its Reference.
    Desk4_FN::OpenBulletinDisplay(bulletin);
    return true;
}

} // namespace desk
