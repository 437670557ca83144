// The carts pane: the cart browser control in its holder, the requests it
// raises and the pop-up cart menu, each command acting on the browser's
// current cart. The same window also shows the progress of the copy of a
// new-audio task and of a recording's peak scan. The main window takes no
// saved-cart notices of the editors, so it gives them no callback window.
#include "frmMain.h"

#include "frmMain/CartMenuState.h"
#include "frmMain/ImportWizard.h"

#include "dispatch/Desk4_FN.h"
#include "editors/AudioEditor_FN.h"
#include "forms/Form.h"
#include "forms/WindowCatalogue.h"
#include "interfaces/IfrmImportAudio.h"
#include "interfaces/WindowKinds.h"
#include "run/ProgramObjects.h"
#include "startup/NewsProgram.h"

#include "carts/AudioManipulation_FN.h"
#include "players/AudioPlayer_FN.h"

#include "trace/Trace.h"
#include "widgets/windows/frmProgress.h"

#include "audiobrowser/uAudioBrowser.h"
#include "newscore/controls/DragText.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "audiostore/StoreFlags.h"
#include "audiostore/StoredCart.h"
#include "pad/uPad.h"
#include "directory/DirectoryUser.h"
#include "newscore/controls/HandlerError.h"
#include "newscore/controls/storylist/uStoryList.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cSendTo.h"
#include "newscore/newsdb/cNewsDB.h"
#include "services/Interaction.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

namespace desk {

namespace {

// The cart menu's commands, by the name of their entry.
const char *const kCartCommands[] = {
    "mnuCartPlay",         "mnuCartEdit",         "mnuCartEditExternal",          "mnuCartEditInfo",
    "mnuCartUpdateDBInfo", "mnuCartFindStories",  "mnuCartFindAudio",             "mnuCartJumpNextEmptyPersonal",
    "mnuCartJumpNextEmpty", "mnuCartExport",      "mnuCartImport",                "mnuCartRecord",
    "mnuCartDelete",
};

// Fetches the store afresh for each use instead of keeping a member. The result can be null, so
// callers test it before they call on it; the shared pointer also keeps the store alive until the
// caller is done.
std::shared_ptr<audiostore::DuzoRazAudio> store()
{
    return programObjects().DuzoRazAudio;
}

// With nobody logged on the answer is false, the same as for a person who never set the
// preference.
bool alwaysUseExternalEditor(const directory::DirectoryUser *user)
{
    return user && user->Preferences().GetValue(QStringLiteral("AudioAlwaysUseExternalEditor"), false).toBool();
}

// The import wizard over the main window with the source preselected
// (1 CD, 2 files) and the cart as its first cart.
void importWizard(QWidget *owner, int32_t source, const QString &cart)
{
    DisplayImportWizard(owner, source, cart, QStringList(), QString());
}

} // namespace

// Needs the menus to exist already, since the cart commands are looked up by name and connected
// here. Call it once, before the other CartBrowser_ methods: they use ctlCartBrowser without
// testing it.
void frmMain::buildCartBrowser()
{
    auto *holder = new QVBoxLayout(CartBrowser);
    holder->setContentsMargins(0, 0, 0, 0);
    ctlCartBrowser = new controls::uAudioBrowser(CartBrowser);
    ctlCartBrowser->setObjectName(QStringLiteral("ctlCartBrowser"));
    holder->addWidget(ctlCartBrowser);

    using controls::uAudioBrowser;
    connect(ctlCartBrowser, &uAudioBrowser::ItemsToPad, this, &frmMain::CartBrowser_ItemsToPad);
    connect(ctlCartBrowser, &uAudioBrowser::Command, this, &frmMain::CartBrowser_Command);
    connect(ctlCartBrowser, &uAudioBrowser::EditCart, this, &frmMain::CartBrowser_EditCart);
    connect(ctlCartBrowser, &uAudioBrowser::ImportCD, this, &frmMain::CartBrowser_ImportCD);
    connect(ctlCartBrowser, &uAudioBrowser::ImportFiles, this, &frmMain::CartBrowser_ImportFiles);
    connect(ctlCartBrowser, &uAudioBrowser::CartChosen, this, &frmMain::CartBrowser_CartChosen);
    connect(ctlCartBrowser, &uAudioBrowser::PlayCart, this, &frmMain::CartBrowser_PlayCart);
    connect(ctlCartBrowser, &uAudioBrowser::CartMouseUp, this, &frmMain::CartBrowser_MouseUp);
    // The signal brings just a point, so the lambda leaves out the browser and the menu acts on
    // this pane. Unlike the mouse path, the menu opens where the control says and not at the
    // pointer.
    connect(ctlCartBrowser, &uAudioBrowser::CartMenuKey, this, [this](const QPoint &at) { PopupCartMenu(at); });
    // A cart dragged out of the pane onto a running order, a story or the
    // pad travels as the audio engine's controls send it.
    ctlCartBrowser->setDragTextMaker([](const QString &cart) { return newscore::CartDragText{cart}.text(); });

    // One slot serves the whole table: each connection holds its own copy of the entry's name, and
    // CartCommand branches on that name. A new command needs a row here and a branch there.
    for (const char *name : kCartCommands)
        connect(mnu(QString::fromLatin1(name)), &QAction::triggered, this,
                [this, name = QString::fromLatin1(name)] { mnuCart_Click(name); });
    // The keys the browsers answer with the same commands, shown beside
    // their entries; they act in the menu only while it is open, so they
    // never take the keys from another window.
    const std::pair<const char *, QKeySequence> keys[] = {
        {"mnuCartPlay", QKeySequence(Qt::Key_Space)},
        {"mnuCartEdit", QKeySequence(Qt::Key_F2)},
        {"mnuCartDelete", QKeySequence(Qt::Key_Delete)},
    };
    for (const auto &[name, key] : keys) {
        QAction *entry = mnu(QString::fromLatin1(name));
        entry->setShortcut(key);
        entry->setShortcutContext(Qt::WidgetShortcut);
    }
    // The send-to entries are made as the locations are read; each reports
    // its own position.
    connect(m_menus.menu(QStringLiteral("mnuCartSendToMenu")), &QMenu::triggered, this, [this](QAction *action) {
        // The position is looked up at click time, so entries added to the list later need no
        // connection of their own. An action that is not in the list gives -1 and is ignored.
        const int index = int(mnuCartSendTo.indexOf(action));
        if (index >= 0)
            mnuCartSendTo_Click(index);
    });
}

// Gives the control its store first and then initialises it. CartBrowser_Disconnect is the
// counterpart that takes the store away again.
void frmMain::CartBrowser_Initialise()
{
    ctlCartBrowser->setDuzoRazAudio(store());
    ctlCartBrowser->Initialise();
}

// Passes the user on even when it is null, so a log-off reaches the control as well. The starting
// cart is changed just for somebody logged on; after a log-off the earlier one stays set.
void frmMain::CartBrowser_UserChanged()
{
    ctlCartBrowser->setCurrentUser(mclsCurrentUser);
    if (!mclsCurrentUser)
        return;
    bool ok = false;
    // A missing preference comes back as 0 with ok true, and text that is no number gives ok
    // false, so both tests below are needed. A stored 1200 starts the browser at cart 1200; 0 or
    // "abc" starts it at the first cart of the personal area.
    const int32_t wallCart =
        mclsCurrentUser->AudioWallPreferences().GetValue(QStringLiteral("CartNumber"), 0).toInt(&ok);
    ctlCartBrowser->setStartingCart(QString::number(
        ok && wallCart > 0 ? wallCart : mclsCurrentUser->CartRights().PersonalAreaFirst()));
}

// Afterwards the control has neither user nor store, until CartBrowser_UserChanged and
// CartBrowser_Initialise supply them again.
void frmMain::CartBrowser_Disconnect()
{
    ctlCartBrowser->setCurrentUser(nullptr);
    ctlCartBrowser->setDuzoRazAudio(nullptr);
}

// --- The browser's requests -------------------------------------------------------

void frmMain::CartBrowser_ItemsToPad(std::shared_ptr<audiostore::HDItemList> items)
{
    // The pad is brought up before its control is asked for. With no list, or when the pad can't
    // be displayed, the items are dropped without a message.
    if (!items || !DisplayDockedPad(true))
        return;
    if (controls::uPad *pad = DockedPadControl())
        pad->AddHDItems(*items);
}

// For any key but "delete", Handled keeps the value the browser gave it. For "delete" it becomes
// true just when the cart was really deleted, so a refusal or a "No" reports false.
void frmMain::CartBrowser_Command(const QString &key, bool &Handled)
{
    if (key.compare(QLatin1String("delete"), Qt::CaseInsensitive) == 0)
        Handled = DeleteBrowserCart();
}

void frmMain::CartBrowser_EditCart(const QString &cart)
{
    Desk4_FN::OpenAudioEditor(nullptr, cart);
}

void frmMain::CartBrowser_ImportCD(const QString &cart)
{
    importWizard(this, 1, cart);
}

void frmMain::CartBrowser_ImportFiles(const QString &cart)
{
    // The import works on a local copy, so whatever it does to the cart number stays here and the
    // browser's string is untouched.
    QString into = cart;
    Desk4_FN::ImportFileAsNewAudio(into, 0, QString(), nullptr);
}

// What the store holds decides the outcome: a cart with audio opens in the editor, an empty one
// starts a new item. Without a store the two can't be told apart, so nothing happens.
void frmMain::CartBrowser_CartChosen(const QString &cart)
{
    qlGeneral::TraceScope trace("frmMain", "CartBrowser_CartChosen");
    const auto audio = store();
    if (!audio)
        return;
    if (audiostore::GetStoredCart(audio.get(), cart)) {
        // The cart joins the recently used audio after the editor has opened, so a failed opening
        // leaves no entry behind.
        if (Desk4_FN::OpenAudioEditor(nullptr, cart))
            Desk4_FN::AddToMRUAudio(cart);
        return;
    }
    // An empty cart becomes a new audio item in that cart.
    QString into = cart;
    Desk4_FN::NewAudio(nullptr, 0, into);
}

void frmMain::CartBrowser_PlayCart(const QString &cart)
{
    PlayCart(cart);
}

void frmMain::PlayCart(const QString &cart)
{
    AudioManipulation_FN::PlayStoredCart(cart);
}

// Button 2 is the right button. The coordinates of the signal are ignored and the menu opens at
// the pointer's present screen position.
void frmMain::CartBrowser_MouseUp(int Button, int, int, int)
{
    if (Button == 2)
        PopupCartMenu(QCursor::pos());
}

// --- The cart menu ------------------------------------------------------------------

controls::uAudioBrowser *frmMain::cartMenuBrowser() const
{
    // The browser the menu was last opened on, or the pane's own one when none is remembered. The
    // cart commands and the send-to entries both find their target through this.
    return m_cartMenuBrowser ? m_cartMenuBrowser.data() : ctlCartBrowser;
}

// Returns false, showing no menu, when there is no store, no current cart or no item for it. On
// success it returns as soon as the menu is up, before anything is chosen.
bool frmMain::PopupCartMenu(const QPoint &globalPos, controls::uAudioBrowser *browser)
{
    // Remembered before the checks, because the command arrives later through mnuCart_Click, which
    // knows just the entry's name. A call that then returns false has still changed the target.
    m_cartMenuBrowser = browser ? browser : ctlCartBrowser;
    const QString cart = cartMenuBrowser()->HDReference();
    const auto audio = store();
    const auto item = audio && !cart.isEmpty() ? audio->GetHDItem(cart, audiostore::kLoadForReading) : nullptr;
    if (!item)
        return false;
    const CartMenuState state = CartMenuStateFor(*item, AudioManipulation_FN::CanEditCart(cart, false),
                                                 alwaysUseExternalEditor(mclsCurrentUser.get()));
    // The entries are shared by all uses of this menu, so their enabled state is set again at each
    // opening; otherwise the state of the previous cart would show.
    mnu(QStringLiteral("mnuCartDelete"))->setEnabled(state.deleteCart);
    for (const char *name : {"mnuCartRecord", "mnuCartImport", "mnuCartEdit", "mnuCartEditExternal"})
        mnu(QString::fromLatin1(name))->setEnabled(state.editCart);
    for (const char *name : {"mnuCartExport", "mnuCartPlay"})
        mnu(QString::fromLatin1(name))->setEnabled(state.playCart);
    QMenu *menu = m_menus.menu(QStringLiteral("mnuPopupCart"));
    // The preference just moves the default mark between the two edit entries. Choosing
    // mnuCartEdit still opens the built-in editor.
    menu->setDefaultAction(mnu(QString::fromLatin1(state.externalEditorDefault ? "mnuCartEditExternal" : "mnuCartEdit")));
    // popup() doesn't wait for a choice, unlike exec(), so nothing that the command needs may live
    // in this method's locals.
    menu->popup(globalPos);
    return true;
}

void frmMain::mnuCart_Click(const QString &name)
{
    newscore::runReporting(QStringLiteral("carrying out the cart command"), [&] { CartCommand(name); });
}

// The order of the branches matters: those above the cart.isEmpty() test also run without a cart,
// while those below it can rely on having one. A new command that needs a cart belongs below that
// test.
void frmMain::CartCommand(const QString &name)
{
    qlGeneral::TraceScope trace("frmMain", "mnuCart_Click");
    qlGeneral::WriteTrace(name, qlGeneral::kTraceEntryLevel);
    controls::uAudioBrowser *browser = cartMenuBrowser();
    // Read when the command runs, not when the menu opened, so the command acts on the cart the
    // browser shows now.
    const QString cart = browser->HDReference();
    const auto audio = store();
    const auto &db = newsProgram().NewsDB;

    // Commands that need no cart.
    if (name == QLatin1String("mnuCartPlay")) {
        PlayCart(cart);
    } else if (name == QLatin1String("mnuCartEdit")) {
        // Always the built-in editor, whatever the person's preference.
        AudioEditor_FN::EditHDItem(nullptr, cart, 0);
    } else if (name == QLatin1String("mnuCartEditExternal")) {
        Desk4_FN::EditAudioExternally(cart);
    } else if (name == QLatin1String("mnuCartJumpNextEmptyPersonal")) {
        // A jump looks; it takes nothing.
        const QString next = AudioManipulation_FN::FindNextFreePersonalCart();
        // A cart that is found but that the browser refuses to go to counts as not found, and the
        // person gets the same message.
        if (next.isEmpty() || !browser->setHDReference(next))
            services::msgBox(QStringLiteral("No more empty carts could be found in your personal cart range"),
                             services::vbExclamation);
    } else if (name == QLatin1String("mnuCartJumpNextEmpty")) {
        // Stays empty when there is no store, when the current cart has no next one and when the
        // search finds nothing, so all three end in the one message below. With no current cart
        // the search begins at cart 1.
        QString next;
        if (audio) {
            // The search starts after the current cart; the last cart has none after it.
            const QString from = cart.isEmpty() ? QStringLiteral("1") : audio->GetNextCart(cart);
            if (!from.isEmpty())
                next = audio->FindNextEmptyCart(from);
        }
        if (next.isEmpty() || !browser->setHDReference(next))
            services::msgBox(QStringLiteral("No more empty carts could be found"), services::vbExclamation);
    } else if (name == QLatin1String("mnuCartDelete")) {
        // Passes on the browser the menu was opened on; without the argument the pane's own
        // current cart would be the one deleted.
        DeleteBrowserCart(browser);
    } else if (cart.isEmpty()) {
        // The commands below act on a cart only.
        return;
    } else if (name == QLatin1String("mnuCartEditInfo")) {
        if (!db)
            return;
        // A reference of 0 means that the database has no audio item for this cart, which leads to
        // the offer of a new one.
        const int32_t reference = db->GetAudioReferenceByHDRef(cart);
        if (reference != 0) {
            Desk4_FN::OpenAudio(db->GetAudio(reference));
        } else if (services::msgBox(QStringLiteral("This Cart is not in the Audio Database yet, would you like a New "
                                                   "Audio Information window to be opened for it?"),
                                    services::vbYesNo | services::vbQuestion) == services::vbYes) {
            auto item = db->GetNewAudio();
            item->setHDReference(cart);
            Desk4_FN::OpenAudio(item);
        }
    } else if (name == QLatin1String("mnuCartUpdateDBInfo")) {
        // The same cart at both ends makes a range of one: for cart 1500 the update runs from 1500
        // to 1500. Success is announced; a failed update shows no message here.
        if (db && db->UpdateAudioFromHDRange(cart, cart, false))
            services::msgBox(QStringLiteral("The Database was successfully updated"), services::vbInformation);
    } else if (name == QLatin1String("mnuCartFindStories") || name == QLatin1String("mnuCartFindAudio")) {
        // The pane is switched even if there is no story list to search in. The two commands
        // differ in one step: the audio one selects the audio category first, the stories one
        // searches in whatever category is selected.
        SetActivePane(1);
        if (!m_storyList)
            return;
        if (name == QLatin1String("mnuCartFindAudio"))
            m_storyList->SetCategory(newscore::nitAudio, 0, false);
        // The search text carries a prefix, so cart 1234 is looked up as "Cart:1234".
        m_storyList->setSearchText(QStringLiteral("Cart:") + cart);
    } else if (name == QLatin1String("mnuCartExport")) {
        ExportBrowserCart(cart);
    } else if (name == QLatin1String("mnuCartImport")) {
        QString into = cart;
        Desk4_FN::ImportFileAsNewAudio(into, 0, QString(), nullptr);
    } else if (name == QLatin1String("mnuCartRecord")) {
        RecordIntoBrowserCart(cart);
    }
}

void frmMain::mnuCartSendTo_Click(int index)
{
    const auto &db = newsProgram().NewsDB;
    if (!db || index < 0 || index >= mnuCartSendTo.size())
        return;
    bool ok = false;
    // The entry carries its location's reference as text. Text that is no number leaves the
    // location null, and the click then does nothing.
    const int32_t reference = mnuCartSendTo[index]->data().toString().toInt(&ok);
    const auto location = ok ? db->GetSendToLocation(reference) : nullptr;
    if (location)
        PromptToSendCart(cartMenuBrowser()->HDReference(), location);
}

// Without a browser the pane's own one is meant. The result is true just when the store confirmed
// the deletion; missing rights, a "No" and a failure all give false.
bool frmMain::DeleteBrowserCart(controls::uAudioBrowser *browser)
{
    const QString cart = (browser ? browser : ctlCartBrowser)->HDReference();
    if (!AudioManipulation_FN::CanEditCart(cart, true))
        return false;
    // "No" is the default button, so pressing Enter straight away keeps the cart.
    if (services::msgBox(QStringLiteral("Are you sure you want to delete cart ") + cart + QStringLiteral("?"),
                         services::vbYesNo | services::vbQuestion | services::vbDefaultButton2) != services::vbYes)
        return false;
    const auto audio = store();
    bool deleted = false;
    if (audio)
        audio->DeleteHDItem(cart, audiostore::kDeleteNotifying, &deleted);
    // The flag started as false and the store alone can set it, so this message also appears when
    // there is no store; the reason is added just when there is a store to ask for it.
    if (!deleted)
        services::msgBox(QStringLiteral("Cart ") + cart + QStringLiteral(" could not be deleted") +
                             (audio ? QStringLiteral(": ") + audio->LastError() : QString()),
                         services::vbExclamation);
    return deleted;
}

void frmMain::ExportBrowserCart(const QString &cart)
{
    const auto audio = store();
    const auto item = audiostore::GetStoredCart(audio.get(), cart, audiostore::kLoadForReading);
    const QString source = audio ? audio->AudioFileOf(cart) : QString();
    // Without a store the source is empty, so this test also covers a null store. The calls on
    // audio further down depend on it.
    if (!item || source.isEmpty()) {
        services::msgBox(QStringLiteral("Cart ") + cart + QStringLiteral(" holds no audio to export"),
                         services::vbExclamation);
        return;
    }
    // The audio keeps its own format, so the file keeps its kind's extension.
    const QString suffix = QFileInfo(source).suffix().toLower();
    // For a source ending in ".WAV" the suffix is "wav" and the filter reads "WAV audio (*.wav)".
    QString file = services::interaction().chooseSaveFile(
        QStringLiteral("Export Audio to a File"), QString(),
        suffix.toUpper() + QStringLiteral(" audio (*.") + suffix + QStringLiteral(")"));
    if (file.isEmpty())
        return;
    // The suffix is added, not swapped: for a wav source "interview" becomes "interview.wav" and
    // "interview.mp3" becomes "interview.mp3.wav". The dialog was answered for the shorter name,
    // so the question about replacing a file has to be asked here for the new one.
    if (QFileInfo(file).suffix().compare(suffix, Qt::CaseInsensitive) != 0) {
        file += QLatin1Char('.') + suffix;
        if (QFileInfo::exists(file) &&
            services::msgBox(QLatin1Char('\'') + file + QStringLiteral("' already exists, would you like to replace it?"),
                             services::vbYesNo | services::vbQuestion | services::vbDefaultButton2) != services::vbYes)
            return;
    }
    bool exported = false;
    {
        // The inner block ends the busy pointer before an error message can come up.
        services::BusyPointer busy;
        exported = audio->ExportAudioFile(cart, file, nullptr);
    }
    if (!exported)
        services::msgBox(audio->LastError(), services::vbExclamation);
}

void frmMain::RecordIntoBrowserCart(const QString &cart)
{
    if (!mclsCurrentUser)
        return;
    if (!AudioManipulation_FN::CanEditCart(cart, true))
        return;
    const QString who = mclsCurrentUser->FullName().isEmpty() ? mclsCurrentUser->Name() : mclsCurrentUser->FullName();
    const auto typed = services::inputBox(QStringLiteral("Please enter the name for this recording"),
                                          QStringLiteral("Enter Name for Cut"), QStringLiteral("Recording by ") + who);
    // A box that gives no value ends the recording before it starts. An empty text is still an
    // answer and goes on as an empty title.
    if (!typed)
        return;
    const QString title = typed->left(50);
    // QuickRecord gets copies, so title still holds the typed name, cut to 50 characters, for the
    // title box afterwards.
    QString into = cart;
    QString recordingTitle = title;
    float maxLength = 0;
    bool skipLevelTrigger = false;
    if (AudioPlayer_FN::QuickRecord(into, recordingTitle, maxLength, skipLevelTrigger))
        txtHDTitle->setText(title);
}

// --- Progress of other work -----------------------------------------------------------

void frmMain::mclsCopyAudio_AddAudioProgress(int16_t Percent, bool &Cancel)
{
    // Without a progress window Cancel is left as the caller set it, and the copy carries on by
    // that value.
    if (!frmCopyProgress)
        return;
    frmCopyProgress->SetProgress(Percent);
    Cancel = frmCopyProgress->BeenCancelled;
}

void frmMain::mclsPeakFile_ScanAudioStart(const QString &name)
{
    // Closes a window left from an earlier scan first; otherwise the new pointer would replace it
    // and nothing would delete the old one.
    mclsPeakFile_ScanAudioEnd();
    frmPeakProgress = new ql::frmProgress(this);
    // ScanAudioEnd deletes the window itself, so closing it must not delete it too.
    frmPeakProgress->setAttribute(Qt::WA_DeleteOnClose, false);
    frmPeakProgress->SetCurrentTaskCaption(QStringLiteral("Scanning ") + name);
    frmPeakProgress->SetProgress(0);
    frmPeakProgress->show();
}

void frmMain::mclsPeakFile_ScanAudioProgress(int16_t Percent)
{
    if (frmPeakProgress)
        frmPeakProgress->SetProgress(Percent);
    // The window stays live while the scan runs on this thread.
    QCoreApplication::processEvents();
}

// Does nothing without a window, so it can be called twice or before a scan has begun, as
// ScanAudioStart does.
void frmMain::mclsPeakFile_ScanAudioEnd()
{
    if (!frmPeakProgress)
        return;
    frmPeakProgress->Unload();
    delete frmPeakProgress.data();
    frmPeakProgress = nullptr;
}

} // namespace desk
