// Showing the audio item, its fields, saving, the toolbar and closing.
#include "frmAudio.h"

#include "dispatch/Desk4_FN.h"
#include "frmMain/frmMain.h"
#include "run/ProgramObjects.h"
#include "startup/NewsProgram.h"

#include "carts/AudioManipulation_FN.h"

#include "errors/ErrorReporting.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"
#include "widgets/controls/uComboImageBox.h"
#include "widgets/help/HelpManual.h"
#include "widgets/ui/UserInterfaceUtility.h"
#include "widgets/windows/MainWindowServices.h"

#include "audiostore/DuzoRazAudio.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "newscore/database/NewsSchema.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/newsdb/cNewsDB.h"
#include "services/Interaction.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>

namespace desk {

namespace {
QString product()
{
    return QString::fromLatin1(kProductName);
}
} // namespace

void frmAudio::RunHandler(const char *action, const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &error) {
        qlGeneral::ReportProblem(QString::fromLatin1(action), QString::fromUtf8(error.what()), false);
    }
}

bool frmAudio::TakesEdits() const
{
    return !m_loading && mclsAudio;
}

QString frmAudio::QuestionTitle() const
{
    return txtItemTitle->text().trimmed().isEmpty() ? QStringLiteral("<Untitled>") : txtItemTitle->text();
}

void frmAudio::setNewsAudio(const std::shared_ptr<newscore::cNewsAudio> &audio)
{
    auto shown = audio;
    setNewsAudio(shown);
}

void frmAudio::setNewsAudio(std::shared_ptr<newscore::cNewsAudio> &audio)
{
    const auto db = newsDB();
    if (!audio && db)
        audio = db->GetNewAudio();
    if (m_audioEdited)
        disconnect(m_audioEdited);
    mclsAudio = audio;
    if (mclsAudio)
        m_audioEdited = connect(mclsAudio.get(), &newscore::cNewsAudio::Edited, this, &frmAudio::mclsAudio_Edited);
    if (!mclsAudio)
        return;
    m_loading = true;
    txtItemTitle->setText(mclsAudio->Title());
    // The same title again still rebuilds the caption, as a change would.
    UpdateCaption();
    txtHDRef->setText(mclsAudio->HDReference());
    txtHDRef_Change();
    txtAudioOut->setText(mclsAudio->OutCue());
    comboCategory->SelectItemNumber(mclsAudio->Category());
    comboAuthor->setEditText(mclsAudio->Author());
    for (QLineEdit *field : {txtItemTitle, txtHDRef, txtAudioOut})
        field->setCursorPosition(0);
    Button(QStringLiteral("save"))->setEnabled(mclsAudio->IsEdited());
    Button(QStringLiteral("delete"))->setEnabled(mclsAudio->Reference() > 0);
    Button(QStringLiteral("new"))->setEnabled(true);
    m_loading = false;
    UpdateStoryList();
}

void frmAudio::mclsAudio_Edited(bool Edited)
{
    Button(QStringLiteral("save"))->setEnabled(Edited);
}

void frmAudio::UpdateCaption()
{
    if (!mclsAudio)
        return;
    QString caption = QStringLiteral("Database Information for:");
    if (mclsAudio->IsEdited())
        caption += QLatin1Char('*');
    caption += txtItemTitle->text().trimmed().isEmpty() ? QStringLiteral("Untitled Audio") : txtItemTitle->text();
    setWindowTitle(caption);
    if (ql::MainWindowServices *services = ql::mainWindowServices())
        services->UpdateWindowCaption(caption, this);
}

void frmAudio::txtItemTitle_Change()
{
    // The caption shows the edited state from before this change.
    UpdateCaption();
    if (TakesEdits())
        mclsAudio->setTitle(txtItemTitle->text());
}

void frmAudio::txtHDRef_Change()
{
    const bool valid = IsValidCart(txtHDRef->text());
    cmdPlayCart->setEnabled(valid);
    cmdPreviewOut->setEnabled(valid);
    if (TakesEdits())
        mclsAudio->setHDReference(txtHDRef->text().trimmed());
}

void frmAudio::txtAudioOut_Change()
{
    if (TakesEdits())
        mclsAudio->setOutCue(txtAudioOut->text());
}

void frmAudio::comboAuthor_Change()
{
    if (TakesEdits())
        mclsAudio->setAuthor(comboAuthor->currentText());
}

void frmAudio::comboCategory_Click()
{
    if (TakesEdits() && comboCategory->ChosenIndex() >= 0)
        mclsAudio->setCategory(int16_t(comboCategory->ItemNumber(comboCategory->ChosenIndex())));
}

void frmAudio::FieldFocusChanged(QWidget *field, bool focused)
{
    if (focused) {
        ql::userInterfaceUtility().SelectAllText(field);
        return;
    }
    if (field == txtItemTitle || field == txtAudioOut) {
        auto *edit = static_cast<QLineEdit *>(field);
        edit->setSelection(edit->cursorPosition(), 0);
        edit->deselect();
    } else if (field == txtHDRef) {
        UpdateStoryList();
    }
}

void frmAudio::comboAuthor_DropDown()
{
    const QString typed = comboAuthor->currentText();
    {
        const QSignalBlocker quiet(comboAuthor);
        comboAuthor->clear();
    }
    RunHandler("reading the authors of audio items", [this] {
        const auto db = newsDB();
        const auto connection = db ? db->ADOConnection() : nullptr;
        if (!connection)
            return;
        namespace A = newscore::schema::Audio;
        using database::Connection;
        database::Query query = connection->query(QStringLiteral("SELECT DISTINCT %1 FROM %2 ORDER BY %1")
                                                      .arg(Connection::quote(A::Author), Connection::quote(A::Table)));
        const QSignalBlocker quiet(comboAuthor);
        while (query.isOk() && query.next())
            comboAuthor->addItem(query.value(0).isNull() ? QString() : query.value(0).toString());
    });
    // Putting the typed text back is no change of the author.
    const QSignalBlocker quiet(comboAuthor);
    comboAuthor->setEditText(typed);
}

bool frmAudio::SaveDetails()
{
    qlGeneral::TraceScope trace("frmAudio", "SaveDetails");
    if (!mclsAudio)
        return false;
    if (mclsAudio->Title().isEmpty())
        txtItemTitle->setText(QStringLiteral("<Untitled Audio>"));
    if (!IsValidCart(mclsAudio->HDReference())) {
        services::msgBox(QStringLiteral("You must enter a valid Cart Number"),
                         services::vbOKOnly | services::vbExclamation, product());
        return false;
    }
    const auto db = newsDB();
    if (db && offerTheCartsItem(*db))
        return false;
    bool saved = false;
    RunHandler("saving the audio item", [&] { saved = db && db->SaveAudio(mclsAudio, true); });
    if (!saved)
        return false;
    auto same = mclsAudio;
    setNewsAudio(same);
    return true;
}

bool frmAudio::offerTheCartsItem(newscore::cNewsDB &db)
{
    // A cart has one audio item. The database refuses a second one as well
    // (two workstations at once); this says so before, in plain words.
    const int32_t holder = db.GetAudioReferenceByHDRef(mclsAudio->HDReference());
    if (holder == 0 || holder == mclsAudio->Reference())
        return false;
    const std::shared_ptr<newscore::cNewsAudio> existing = db.GetAudio(holder);
    if (!existing)
        return false;
    const QString title = existing->Title().trimmed().isEmpty() ? QStringLiteral("<Untitled>") : existing->Title();
    if (services::msgBox(QStringLiteral("Cart %1 already has the audio item '%2', so this one cannot be saved for "
                                        "it.\n\nDo you want to open '%2'?")
                             .arg(mclsAudio->HDReference().trimmed(), title),
                         services::vbYesNo | services::vbExclamation, product()) == services::vbYes)
        Desk4_FN::OpenAudio(existing);
    return true;
}

void frmAudio::toolbarMain_ButtonClick(QAction *Button)
{
    const QString key = Button ? Button->property("key").toString().toLower() : QString();
    if (key == QLatin1String("new"))
        NewItem();
    else if (key == QLatin1String("save"))
        SaveDetails();
    else if (key == QLatin1String("delete"))
        DeleteItem();
    else if (key == QLatin1String("help"))
        ql::ShowHelp(ql::HelpPageOf(this));
}

void frmAudio::NewItem()
{
    if (mclsAudio && mclsAudio->IsEdited()) {
        const int answer = services::msgBox(QStringLiteral("Do you want to save the changes you made to the Audio '") +
                                                QuestionTitle() + QStringLiteral("'?"),
                                            services::vbYesNoCancel | services::vbExclamation |
                                                services::vbDefaultButton1,
                                            product());
        if (answer == services::vbCancel)
            return;
        if (answer == services::vbYes && !SaveDetails())
            return;
    }
    std::shared_ptr<newscore::cNewsAudio> fresh;
    setNewsAudio(fresh);
}

void frmAudio::DeleteItem()
{
    if (!mclsAudio || mclsAudio->Reference() == 0)
        return;
    if (services::msgBox(QStringLiteral("Are you sure you want to delete this Audio Item?"),
                         services::vbYesNo | services::vbQuestion | services::vbDefaultButton2,
                         product()) != services::vbYes)
        return;
    // The cart goes from the shared audio store with the item: only someone
    // who may edit that cart may delete it.
    const QString cart = mclsAudio->HDReference();
    if (!cart.trimmed().isEmpty() && IsValidCart(cart) && !AudioManipulation_FN::CanEditCart(cart, true))
        return;
    const auto db = newsDB();
    bool deleted = false;
    RunHandler("deleting the audio item", [&] {
        deleted = db && db->DeleteAudio(mclsAudio->Reference(), true, true, true);
    });
    if (!deleted)
        return;
    if (m_audioEdited)
        disconnect(m_audioEdited);
    mclsAudio.reset();
    Unload();
}

void frmAudio::Form_QueryUnload(bool &Cancel, int)
{
    if (!mclsAudio || !mclsAudio->IsEdited())
        return;
    const int answer = services::msgBox(
        QStringLiteral("Do you want to save the changes you made to this Audio Item '") + QuestionTitle() +
            QStringLiteral("'?"),
        services::vbYesNoCancel | services::vbExclamation | services::vbDefaultButton1, product());
    if (answer == services::vbYes) {
        if (!SaveDetails())
            Cancel = true;
    } else if (answer == services::vbCancel) {
        if (frmMain *main = MainWindow())
            main->bUnloadCancelled = true;
        Cancel = true;
    }
}

void frmAudio::Form_Unload(bool &)
{
    if (m_audioEdited)
        disconnect(m_audioEdited);
    mclsAudio.reset();
    mclsPlayers.reset();
    if (m_openItemsBar) {
        m_openItemsBar = false;
        if (ql::MainWindowServices *services = ql::mainWindowServices())
            services->WindowClosed(this);
    }
}

} // namespace desk
