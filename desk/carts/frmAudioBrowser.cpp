#include "frmAudioBrowser.h"

#include "AudioManipulation_FN.h"
#include "CartWindows.h"
#include "dispatch/Desk4_FN.h"
#include "editors/AudioEditor_FN.h"
#include "forms/ModalShow.h"
#include "frmMain/ImportWizard.h"
#include "frmMain/frmMain.h"
#include "run/ProgramObjects.h"
#include "startup/Desk4_Common_API.h"

#include "audiobrowser/uAudioBrowser.h"
#include "newscore/controls/DragText.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "audiostore/StoredCart.h"
#include "pad/uPad.h"
#include "services/Interaction.h"
#include "vb/VirtualKeys.h"
#include "widgets/windows/WindowPlacement.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace desk {

const QString frmAudioBrowser::kSettingsApplication = QStringLiteral("Dorededad3");
const QString frmAudioBrowser::kSettingsSection = QStringLiteral("AudioBrowser");

namespace {

struct SizeLimits {
    int minWidth, minHeight, maxWidth, maxHeight;
};

// The window's size limits in twips for each display mode of the browser.
SizeLimits limitsOf(int mode)
{
    switch (mode) {
    case 1:
        return {10950, 9000, 10950, 9000};
    case 3:
        return {5610, 2000, 90000, 90000};
    default:
        return {5610, 7060, 90000, 7060};
    }
}

frmAudioBrowser::Speech &speech()
{
    static frmAudioBrowser::Speech installed;
    return installed;
}

void speak(const QString &text)
{
    if (speech().speak)
        speech().speak(text);
    else if (frmMain *main = MainWindow())
        main->Speak(text);
}

void stopSpeaking()
{
    if (speech().stop)
        speech().stop();
    else if (frmMain *main = MainWindow())
        main->StopSpeaking();
}

int16_t shiftOf(Qt::KeyboardModifiers modifiers)
{
    return int16_t((modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
                   (modifiers & Qt::AltModifier ? 4 : 0));
}

} // namespace

frmAudioBrowser::Speech frmAudioBrowser::setSpeech(Speech replacement)
{
    Speech previous = std::move(speech());
    speech() = std::move(replacement);
    return previous;
}

frmAudioBrowser::frmAudioBrowser(QWidget *owner)
    : QDialog(owner, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)
    , Form(static_cast<QWidget &>(*this))
    , ctlBrowser(new controls::uAudioBrowser(this))
{
    setObjectName(QStringLiteral("frmAudioBrowser"));
    setDescription(QString());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ctlBrowser);

    using controls::uAudioBrowser;
    ctlBrowser->setDragTextMaker([](const QString &cart) { return newscore::CartDragText{cart}.text(); });
    connect(ctlBrowser, &uAudioBrowser::ItemsToPad, this, &frmAudioBrowser::ctlBrowser_ItemsToPad);
    connect(ctlBrowser, &uAudioBrowser::DisplayModeChanged, this, &frmAudioBrowser::ctlBrowser_DisplayModeChanged);
    connect(ctlBrowser, &uAudioBrowser::EditCart, this, &frmAudioBrowser::ctlBrowser_EditCart);
    connect(ctlBrowser, &uAudioBrowser::ImportCD, this, &frmAudioBrowser::ctlBrowser_ImportCD);
    connect(ctlBrowser, &uAudioBrowser::ImportFiles, this, &frmAudioBrowser::ctlBrowser_ImportFiles);
    connect(ctlBrowser, &uAudioBrowser::CartSelected, this, &frmAudioBrowser::ctlBrowser_CartSelected);
    connect(ctlBrowser, &uAudioBrowser::CartChosen, this, &frmAudioBrowser::ctlBrowser_CartChosen);
    connect(ctlBrowser, &uAudioBrowser::PlayCart, this, &frmAudioBrowser::ctlBrowser_PlayCart);
    connect(ctlBrowser, &uAudioBrowser::Command, this, &frmAudioBrowser::ctlBrowser_Command);
    connect(ctlBrowser, &uAudioBrowser::CartMouseUp, this, &frmAudioBrowser::ctlBrowser_CartMouseUp);

    // Loading.
    resize(ql::twips(this, limitsOf(2).minWidth), height());
    ctlBrowser->setDisplayOption(1, true);
    ctlBrowser->setDisplayOption(2, true);
    ctlBrowser->setDisplayMode(2);
    const ProgramObjects &run = programObjects();
    ctlBrowser->setDuzoRazAudio(run.DuzoRazAudio);
    if (run.Directory) {
        ctlBrowser->setCurrentUser(loggedOnUser());
        ctlBrowser->LoadSettings(kSettingsApplication, kSettingsSection);
    }
    ctlBrowser->Start();
}

frmAudioBrowser::~frmAudioBrowser() = default;

void frmAudioBrowser::setDescription(const QString &text)
{
    m_description = text;
    setWindowTitle(text.isEmpty() ? QStringLiteral("Audio Browser") : text);
}

void frmAudioBrowser::Show()
{
    // Whoever is logged on now sees the personal area in bold.
    ctlBrowser->setCurrentUser(loggedOnUser());
    show();
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void frmAudioBrowser::ShowModal()
{
    // Whoever shows it modally waits for a choice.
    const bool wasChoosing = m_choosing;
    setChoosing(true);
    desk::ShowModal(*this);
    setChoosing(wasChoosing);
}

void frmAudioBrowser::setChoosing(bool choosing)
{
    m_choosing = choosing;
    showHint();
}

void frmAudioBrowser::showHint()
{
    ctlBrowser->setHint(choosing()
                            ? QStringLiteral("Enter or double-click chooses the cart, F2 edits it, Space plays it; "
                                             "right-click for more")
                            : controls::uAudioBrowser::DefaultHint());
}

QString frmAudioBrowser::HDReference() const
{
    return ctlBrowser->HDReference();
}

void frmAudioBrowser::setHDReference(const QString &cart)
{
    services::BusyPointer busy;
    ctlBrowser->setHDReference(cart);
}

int frmAudioBrowser::DisplayMode() const
{
    return ctlBrowser->DisplayMode();
}

void frmAudioBrowser::setDisplayMode(int mode)
{
    ctlBrowser->setDisplayMode(mode);
}

void frmAudioBrowser::setCurrentUser(const std::shared_ptr<directory::DirectoryUser> &user)
{
    ctlBrowser->setCurrentUser(user);
}

void frmAudioBrowser::ctlBrowser_ItemsToPad(const std::shared_ptr<audiostore::HDItemList> &items)
{
    if (!items)
        return;
    controls::uPad *pad = ShowPadWindow();
    if (!pad)
        return;
    pad->AddHDItems(*items);
}

void frmAudioBrowser::ctlBrowser_DisplayModeChanged(int mode)
{
    const SizeLimits limits = limitsOf(mode);
    const QSize least(ql::twips(this, limits.minWidth), ql::twips(this, limits.minHeight));
    const QSize most(ql::twips(this, limits.maxWidth), ql::twips(this, limits.maxHeight));
    // Qt cannot make a window larger than this.
    const QSize largest(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setMinimumSize(least);
    setMaximumSize(most.boundedTo(largest));
    resize(std::clamp(width(), least.width(), maximumWidth()), std::clamp(height(), least.height(), maximumHeight()));
}

void frmAudioBrowser::ctlBrowser_EditCart(const QString &cart)
{
    const std::shared_ptr<audiostore::DuzoRazAudio> store = programObjects().DuzoRazAudio;
    if (!store || !audiostore::GetStoredCart(store.get(), cart))
        return;
    Form *editor = AudioEditor_FN::EditHDItem(nullptr, cart);
    // The editor lies in the main window: it comes in front of this window,
    // which stays open behind it.
    if (editor && isVisible() && !isModal()) {
        QWidget *main = editor->window().window();
        main->raise();
        main->activateWindow();
    }
}

void frmAudioBrowser::ctlBrowser_ImportCD(const QString &cart)
{
    DisplayImportWizard(this, 1, cart, QStringList(), QString());
}

void frmAudioBrowser::ctlBrowser_ImportFiles(const QString &cart)
{
    DisplayImportWizard(this, 2, cart, QStringList(), QString());
}

void frmAudioBrowser::ctlBrowser_CartSelected(const QString &cart)
{
    // A caller's preset while another window is active stays silent.
    if (cart.isEmpty() || QApplication::activeWindow() != this)
        return;
    const std::shared_ptr<audiostore::DuzoRazAudio> store = programObjects().DuzoRazAudio;
    if (const auto item = store ? audiostore::GetStoredCart(store.get(), cart) : nullptr)
        speak(Desk4_Common_API::GetItemSpeechText(QVariant(item->HDReference()), true));
}

void frmAudioBrowser::ctlBrowser_CartChosen(const QString &cart)
{
    if (!choosing()) {
        ctlBrowser_EditCart(cart);
        return;
    }
    stopSpeaking();
    m_cancelled = false;
    if (isModal())
        QDialog::accept();
    else
        hide();
}

void frmAudioBrowser::ctlBrowser_PlayCart(const QString &cart)
{
    AudioManipulation_FN::PlayStoredCart(cart);
}

void frmAudioBrowser::ctlBrowser_Command(const QString &key, bool &Handled)
{
    if (key.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
        return;
    if (frmMain *main = MainWindow())
        Handled = main->DeleteBrowserCart(ctlBrowser);
}

void frmAudioBrowser::ctlBrowser_CartMouseUp(int Button, int, int, int)
{
    // The browser has made the cart under the pointer its current one.
    if (Button != 2)
        return;
    if (frmMain *main = MainWindow())
        main->PopupCartMenu(QCursor::pos(), ctlBrowser);
}

void frmAudioBrowser::Form_Activate()
{
    if (ctlBrowser->DisplayMode() != 3)
        ctlBrowser->Refresh();
    ctlBrowser_CartSelected(ctlBrowser->HDReference());
    m_cancelled = false;
}

bool frmAudioBrowser::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return handled;
}

void frmAudioBrowser::keyPressEvent(QKeyEvent *event)
{
    int16_t keyCode = int16_t(ql::qtKeyToVirtualKey(event->key(), event->modifiers()));
    if (keyCode != 0)
        keyCode = Desk4_FN::ProcessGlobalKey(keyCode, shiftOf(event->modifiers()), HDReference(), false, false);
    if (keyCode == 0)
        return;
    if (event->key() == Qt::Key_Escape) {
        cancelAndHide();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmAudioBrowser::reject()
{
    cancelAndHide();
}

void frmAudioBrowser::cancelAndHide()
{
    m_cancelled = true;
    stopSpeaking();
    if (isModal())
        QDialog::reject();
    else
        hide();
}

void frmAudioBrowser::Form_QueryUnload(bool &Cancel, int UnloadMode)
{
    if (ctlBrowser->OperationInProgress())
        ctlBrowser->Stop();
    if (UnloadMode == vbFormControlMenu) {
        Cancel = true;
        cancelAndHide();
        return;
    }
    ctlBrowser->SaveSettings(kSettingsApplication, kSettingsSection);
    ctlBrowser->Close();
}

void frmAudioBrowser::Form_Unload(bool &)
{
    m_cancelled = false;
}

} // namespace desk
