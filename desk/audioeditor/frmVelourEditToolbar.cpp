// The audio toolbar's clicks and drop-down menus, the waveform view's clip
// buttons, and the section buttons' connections. A button's key goes to the
// command processor; a menu runs the paste, insert, cart-paste, clipboard
// and channel entries itself and passes every other key on.
#include "frmVelourEdit.h"

#include "dispatch/CartBrowsing.h"
#include "dispatch/ItemWindows.h"
#include "forms/Forms.h"
#include "interfaces/IfrmAudioBrowser.h"
#include "interfaces/WindowKinds.h"
#include "run/ProgramObjects.h"

#include "audioeditor/AudioEditor2.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/StoreFlags.h"
#include "hoverbutton/uHoverButton.h"
#include "pad/uPad.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QToolBar>

namespace desk {

namespace {

// The items on the docked pad; 0 without a pad window.
int padItemCount()
{
    // The pad control is looked up by type among the window's children, so an open pad window that
    // holds none also counts as 0.
    Form *window = Forms::Find(QString::fromLatin1(WindowKinds::frmPad));
    const auto *pad = window ? window->window().findChild<controls::uPad *>() : nullptr;
    return pad ? pad->ItemCount() : 0;
}

// Edits then act on the selected channels only: left (1) or right (2).
// On one channel, "right" leaves none selected.
void selectOneChannel(controls::EditorChannels &channels, int32_t channel)
{
    // setCurrent picks the channel that the setSelected and setEnabled calls after it act on, so
    // each group must keep this order. With two channels and channel 2 asked for, channel 1 ends
    // deselected and channel 2 selected, both enabled.
    channels.setCurrent(1);
    channels.setSelected(channel == 1);
    channels.setEnabled(true);
    if (channels.Count() > 1) {
        channels.setCurrent(2);
        channels.setSelected(channel == 2);
        channels.setEnabled(true);
    }
}

} // namespace

void frmVelourEdit::toolAudioEditor_ButtonClick(const QString &Key)
{
    ProcessAudioButton(Key);
}

// Runs as a menu is about to open, so the pad entries match what the pad holds at that moment.
// Only the paste menu has entries that depend on it.
void frmVelourEdit::toolAudioEditor_ButtonDropDown(const QString &Key)
{
    if (Key.toLower() != QLatin1String("paste"))
        return;
    const bool padHoldsItems = padItemCount() > 0;
    // The lookup keys carry "#menu", while the click handler compares the bare "insertpad" and
    // "mixinsertpad".
    for (const char *key : {"insertpad#menu", "mixinsertpad#menu"})
        AudioButton(QString::fromLatin1(key))->setEnabled(padHoldsItems);
}

// Keys are compared in lower case, but a key that falls through to the command processor keeps the
// case it came with.
void frmVelourEdit::toolAudioEditor_ButtonMenuClick(const QString &Key)
{
    const QString key = Key.toLower();
    bool mix = false;
    QString noFile;
    if (key == QLatin1String("copy")) {
        AudioCopy();
    } else if (key == QLatin1String("copytoclipboard")) {
        ShowProgress(QStringLiteral("Copy to Clip.."));
        const int32_t rc = ctlEditor->CopyToClipboard();
        // A copy changes no audio, so nothing else would hide the panel.
        HideProgress();
        SurfaceResult(QStringLiteral("copying the audio to the clipboard"), rc);
    } else if (key == QLatin1String("copytocart")) {
        // The flag only receives the outcome; nothing here depends on it.
        bool copied = false;
        ExportSectionToCart(copied);
    } else if (key == QLatin1String("pastefromclipboard")) {
        SetAudioEdited();
        ShowProgress(QStringLiteral("Pasting.."));
        // EndInsert follows whatever the paste returns, so the insert is closed before its result
        // is reported.
        ctlEditor->BeginInsert();
        const int32_t rc = ctlEditor->PasteFromClipboard();
        ctlEditor->EndInsert();
        SurfaceResult(QStringLiteral("pasting the audio from the clipboard"), rc);
    } else if (key == QLatin1String("paste")) {
        AudioPaste();
    } else if (key == QLatin1String("pastemix")) {
        AudioMixPaste();
    } else if (key == QLatin1String("insertfile") || key == QLatin1String("mixinsertfile")) {
        mix = key == QLatin1String("mixinsertfile");
        AudioInsertFile(mix, noFile);
    } else if (key == QLatin1String("insertpad") || key == QLatin1String("mixinsertpad")) {
        mix = key == QLatin1String("mixinsertpad");
        AudioInsertPad(mix);
    } else if (key == QLatin1String("pastecart") || key == QLatin1String("mixpastecart")) {
        PasteCart(key == QLatin1String("mixpastecart"));
    } else if (key == QLatin1String("leftchannel")) {
        // No audio changes here; the choice decides which channel later edits work on.
        selectOneChannel(ctlEditor->Channels(), 1);
    } else if (key == QLatin1String("rightchannel")) {
        selectOneChannel(ctlEditor->Channels(), 2);
    } else {
        ProcessAudioButton(Key);
    }
}

// Inserts a chosen cart's audio, or mixes it in when Mix is set. Each early return after the
// progress panel is shown hides it again, except when the window itself is gone.
void frmVelourEdit::PasteCart(bool Mix)
{
    // Tested before anything else, so without an open audio browser the window is neither marked
    // edited nor shows progress.
    if (ItemWindows::OfKind<IfrmAudioBrowser>().isEmpty())
        return;
    SetAudioEdited();
    ShowProgress(QStringLiteral("Pasting.."));
    QString startingCart;
    // The window may be closed while the person chooses.
    const QPointer<frmVelourEdit> alive(this);
    const QString cart = AudioManipulation_FN::BrowseForCart(startingCart, 1);
    // Once the window is destroyed no member may be touched, not even to hide the progress panel,
    // so this test comes before the one for an empty choice.
    if (!alive)
        return;
    if (cart.isEmpty()) {
        HideProgress();
        return;
    }
    const auto &store = programObjects().DuzoRazAudio;
    const auto item = store ? store->GetHDItem(cart, audiostore::kLoadForReading) : nullptr;
    // Written as a negated "greater than" so that a zero, negative or NaN length is turned away
    // along with a cart that did not load.
    if (!item || !(item->Length() > 0)) {
        HideProgress();
        return;
    }
    // A plain insert needs no levels, so it finishes here without asking for them.
    if (!Mix) {
        ctlEditor->BeginInsert();
        const int32_t rc = ctlEditor->InsertFile(item->FileName());
        ctlEditor->EndInsert();
        SurfaceResult(QStringLiteral("inserting the cart's audio"), rc);
        return;
    }
    int16_t original = 0;
    int16_t incoming = 0;
    if (!AskMixLevels(original, incoming)) {
        HideProgress();
        return;
    }
    // Levels are stored once they are accepted and before the mix runs, so they are kept whatever
    // the mix returns. Declining the question leaves the stored ones alone.
    StoreMixLevels(original, incoming);
    SurfaceResult(QStringLiteral("mixing in the cart's audio"),
                        ctlEditor->MixInsertFile(original, item->FileName(), incoming));
}

void frmVelourEdit::hovWaveExportClip_Click()
{
    QString file;
    bool exported = false;
    ExportSectionToFile(file, exported);
}

void frmVelourEdit::hoxWaveAddClipToPad_Click()
{
    ExportSectionToPad();
}

// Walks the toolbar once, so its buttons and menus must exist by then; one added later gets no
// handler. A second call would connect everything twice and run each click twice.
void frmVelourEdit::connectToolbarHandlers()
{
    for (QAction *button : toolAudioEditor->actions()) {
        const QString key = button->property("key").toString();
        // Skipping a button without a key skips its menu as well.
        if (button->isSeparator() || key.isEmpty())
            continue;
        // The lambdas hold their own copy of the key, as the loop's variable is gone by the time a
        // click comes.
        connect(button, &QAction::triggered, this, [this, key] { toolAudioEditor_ButtonClick(key); });
        QMenu *menu = button->menu();
        if (!menu)
            continue;
        connect(menu, &QMenu::aboutToShow, this, [this, key] { toolAudioEditor_ButtonDropDown(key); });
        // A button's key is in its "key" property, a menu entry's in its object name, which must
        // therefore match the names the menu click handler compares.
        for (QAction *entry : menu->actions())
            if (!entry->isSeparator())
                connect(entry, &QAction::triggered, this,
                        [this, entryKey = entry->objectName()] { toolAudioEditor_ButtonMenuClick(entryKey); });
    }
    // This button is connected by itself with a fixed key and goes straight to the command
    // processor.
    connect(PreviewButton(QStringLiteral("rmsnormalise")), &QAction::triggered, this,
            [this] { ProcessAudioButton(QStringLiteral("rmsnormalise")); });
    connect(hovWaveExportClip, &QAbstractButton::clicked, this, [this] { hovWaveExportClip_Click(); });
    connect(hoxWaveAddClipToPad, &QAbstractButton::clicked, this, [this] { hoxWaveAddClipToPad_Click(); });
    connect(hovPlayIntro, &QAbstractButton::clicked, this, [this] { hovPlayIntro_Click(); });
    connect(hovPlayHook, &QAbstractButton::clicked, this, [this] { hovPlayHook_Click(); });
    connect(hovPlayEnding, &QAbstractButton::clicked, this, [this] { hovPlayEnding_Click(); });
    connect(hovKeyboardHelp, &QAbstractButton::clicked, this, [this] { hovKeyboardHelp_Click(); });
    connect(hovAutoExtro, &QAbstractButton::clicked, this, [this] { hovAutoExtro_Click(); });
}

} // namespace desk
