// The story's carts: the cart field that stands for the story's first cart,
// its Browse, Import, Record and Edit buttons, Add Audio, the audio store's
// notices of saved and moved carts and the recorder's events.
#include "frmSelectNewsItem.h"
#include "frmStory.h"

#include "dispatch/CartBrowsing.h"
#include "dispatch/Desk4_FN.h"
#include "dispatch/DispatcherState.h"
#include "dispatch/ItemWindows.h"
#include "forms/Forms.h"
#include "run/ProgramObjects.h"

#include "carts/AudioManipulation_FN.h"
#include "players/AudioPlayer_FN.h"

#include "errors/ErrorReporting.h"
#include "errors/NotAvailable.h"
#include "trace/Trace.h"
#include "vb/VbMath.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "audiostore/Players.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "newscore/items/NewsItemTypes.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "pad/uPad.h"
#include "services/Interaction.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QToolButton>
#include <stdexcept>

namespace desk {

namespace {

// The cart field's tag is "1" while the window itself writes the field or
// edits the list from it, and goes back to what it was after (also when the
// scope is left by an error).
QScopedValueRollback<QString> fieldTag(QString &tag)
{
    return QScopedValueRollback<QString>(tag, QStringLiteral("1"));
}

bool userPrefersCartBrowser()
{
    const auto user = loggedOnUser();
    return user && user->Preferences().GetValue(QStringLiteral("StoryUseCartBrowser"), false).toBool();
}

} // namespace

void frmStory::RunCartHandler(const char *action, const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &error) {
        qlGeneral::ReportProblem(QString::fromLatin1(action), QString::fromUtf8(error.what()), false);
    }
}

std::shared_ptr<audiostore::HDItem> frmStory::FetchCart(const QString &cart) const
{
    const auto store = audioStore();
    return store ? store->GetHDItem(cart, audiostore::kLoadForReading) : nullptr;
}

void frmStory::FieldTakes(const QString &cart)
{
    // The same number again re-reads the cart: its change rule runs though
    // the text does not change.
    if (txtHDRef->text() == cart)
        txtHDRef_Change();
    else
        txtHDRef->setText(cart);
}

void frmStory::ShowFirstCart(const QString &cart)
{
    const auto tag = fieldTag(txtHDRefTag);
    txtHDRef->setText(cart);
}

void frmStory::setPlayers(std::shared_ptr<audiostore::Players> players)
{
    if (m_recorderEvents)
        disconnect(m_recorderEvents);
    mclsPlayers = std::move(players);
    ctlPad->setPlayers(mclsPlayers.get());
    if (mclsPlayers)
        m_recorderEvents =
            connect(mclsPlayers.get(), &audiostore::Players::RecorderEvent, this, &frmStory::mclsPlayers_RecorderEvent);
}

void frmStory::txtHDRef_Change()
{
    if (ql::vbVal(txtHDRefTag) != 0)
        return;
    const auto store = audioStore();
    const QString text = txtHDRef->text();
    const bool valid = store && store->IsValidHDReference(text);
    for (QToolButton *button : {cmdPlayCart, cmdEditCart, cmdPreviewOut})
        button->setEnabled(valid);
    if (m_bLoading) {
        // The field now shows the story's own first cart.
        m_firstCartRemovedByField = false;
        return;
    }
    if (!mclsStory)
        return;
    RunCartHandler("changing the story's first cart", [&] {
        const auto tag = fieldTag(txtHDRefTag);
        audiostore::HDItemList *carts = mclsStory->HDItems();
        if (carts->Count() == 0) {
            if (const auto item = FetchCart(text))
                carts->Add(item);
            m_firstCartRemovedByField = false;
        } else if (valid) {
            // After the field took the first cart out, the cart now first
            // is another one: the new cart goes in before it.
            if (m_firstCartRemovedByField)
                carts->Add(FetchCart(text), 1, 1);
            else
                carts->Replace(1, FetchCart(text));
            m_firstCartRemovedByField = false;
        } else if (!m_firstCartRemovedByField) {
            carts->Remove(1);
            m_firstCartRemovedByField = true;
        }
        UpdatePadFromStory();
        RefreshCartListDuration();
    });
}

void frmStory::cmdBrowseCart_Click()
{
    RunCartHandler("browsing for a cart", [this] {
        // The window may be closed while the person chooses.
        const QPointer<frmStory> alive(this);
        if (userPrefersCartBrowser()) {
            QString start = txtHDRef->text();
            const QString cart = AudioManipulation_FN::BrowseForCart(start, 0);
            if (alive && !cart.isEmpty())
                FieldTakes(cart);
            return;
        }
        const int32_t reference =
            frmSelectNewsItem::SelectNewsItem(newscore::nitAudio, Desk4_FN::audioDefaultCategory());
        if (!alive || reference == 0)
            return;
        const auto db = newsDB();
        const auto store = audioStore();
        const auto audio = db ? db->GetAudio(reference) : nullptr;
        if (audio && store && store->IsValidHDReference(audio->HDReference()))
            FieldTakes(audio->HDReference());
    });
}

void frmStory::cmdBrowseCart_MouseDown(int Button)
{
    if (Button != 2)
        return;
    RunCartHandler("finding a free personal cart", [this] {
        const QString cart = AudioManipulation_FN::GetNextFreePersonalCart();
        if (!cart.isEmpty())
            FieldTakes(cart);
    });
}

void frmStory::cmdAddAudio_Click()
{
    RunCartHandler("adding audio to the story", [this] {
        // Without a cart browser there is nothing to choose from: the
        // person hears that before any search for a free cart.
        if (!HasCartBrowser())
            return;
        const auto store = audioStore();
        QString start = txtHDRef->text().trimmed();
        if (!store || !store->IsValidHDReference(start))
            start = AudioManipulation_FN::GetNextFreePersonalCart();
        const QPointer<frmStory> alive(this);
        const QString chosen = AudioManipulation_FN::BrowseForCart(start, 0);
        if (!alive || chosen.isEmpty() || !mclsStory)
            return;
        audiostore::HDItemList *carts = mclsStory->HDItems();
        const auto item = FetchCart(chosen);
        if (!item || !carts->Add(item))
            return;
        // The list changed beside the field: the field stands for its
        // first cart again.
        m_firstCartRemovedByField = false;
        if (const auto first = carts->Item(1))
            FieldTakes(first->HDReference());
        UpdatePadFromStory();
    });
}

void frmStory::cmdImportAudio_Click()
{
    RunCartHandler("importing audio into the story's cart", [this] {
        const auto store = audioStore();
        if (!store)
            return;
        if (!store->IsValidHDReference(txtHDRef->text()))
            FieldTakes(AudioManipulation_FN::GetNextFreePersonalCart());
        const QString cart = txtHDRef->text();
        if (cart.isEmpty())
            return;
        if (!AudioManipulation_FN::CanEditCart(cart, true))
            return;
        const auto item = FetchCart(cart);
        if (!item) {
            services::msgBox(QStringLiteral("That is not a valid Cart Number"), services::vbExclamation);
            return;
        }
        const bool holdsAudio = item->Length() > 0;
        if (holdsAudio) {
            const int answer = services::msgBox(QStringLiteral("That cart already contains '") + item->Title() +
                                                    QStringLiteral("'.\n\nAre you sure you want to replace it?"),
                                                services::vbYesNo | services::vbQuestion | services::vbDefaultButton2);
            if (answer != services::vbYes)
                return;
        }
        QString into = cart;
        if (Desk4_FN::ImportFileAsNewAudio(into, 0, QString(), nullptr, holdsAudio))
            txtHDRef_Change();
    });
}

void frmStory::cmdRecord_Click()
{
    RunCartHandler("recording into the story's cart", [this] {
        QString cart = txtHDRef->text().trimmed();
        QString title;
        float maxLength = 0;
        bool skipLevelTrigger = false;
        if (AudioPlayer_FN::QuickRecord(cart, title, maxLength, skipLevelTrigger))
            FieldTakes(cart);
    });
}

void frmStory::OpenCartInEditor(const QString &cart)
{
    Desk4_FN::OpenAudioEditor(this, cart);
}

void frmStory::cmdEditCart_Click()
{
    qlGeneral::TraceScope scope("frmStory", "cmdEditCart_Click");
    RunCartHandler("editing the story's cart", [&] {
        const auto store = audioStore();
        if (!store)
            return;
        if (!store->IsValidHDReference(txtHDRef->text()))
            FieldTakes(AudioManipulation_FN::GetNextFreePersonalCart());
        if (!store->IsValidHDReference(txtHDRef->text())) {
            scope.exit(QStringLiteral("No HD Reference found"));
            return;
        }
        OpenCartInEditor(txtHDRef->text());
    });
}

// The marker goes into the body through the window's own edit command, at
// the caret or over the selection.
void frmStory::cmdInsertAudioTag_Click()
{
    ProcessAction(7);
}

int32_t frmStory::Callback(int32_t EventReference, QString &HDReference1, QString &HDReference2, int32_t, bool &)
{
    qlGeneral::TraceScope scope(QStringLiteral("frmStory:IAudioCallback_Callback"),
                                QStringLiteral("Start frmStory:IAudioCallback_Callback Code=") +
                                    QString::number(EventReference) + QStringLiteral(", ") + HDReference1 +
                                    QStringLiteral(", ") + HDReference2);
    if (!mclsStory) {
        scope.exit(QStringLiteral("No Story Object"));
        return 0;
    }
    if (EventReference != audiostore::kEventCartSaved && EventReference != audiostore::kEventCartMoved)
        return 0;
    RunCartHandler("following a changed cart", [&] {
        // A saved cart is read again; a moved one is read under its new
        // number, so the story keeps following its audio.
        const QString fetch = EventReference == audiostore::kEventCartMoved ? HDReference2 : HDReference1;
        bool firstReplaced = false;
        {
            bUpdatingAudio = true;
            const auto updated = qScopeGuard([this] { bUpdatingAudio = false; });
            audiostore::HDItemList *carts = mclsStory->HDItems();
            for (int i = 1; i <= carts->Count(); ++i) {
                const auto item = carts->Item(i);
                if (!item || item->HDReference().compare(HDReference1, Qt::CaseInsensitive) != 0)
                    continue;
                auto fresh = FetchCart(fetch);
                if (!fresh) {
                    fresh = std::make_shared<audiostore::HDItem>(*item);
                    fresh->setReference(fetch);
                }
                carts->Replace(i, fresh);
                firstReplaced = firstReplaced || i == 1;
            }
        }
        // The field goes on standing for the first cart, under its new
        // number, so Play, Edit and Import act on the audio that moved.
        if (EventReference == audiostore::kEventCartMoved && firstReplaced && !m_firstCartRemovedByField)
            ShowFirstCart(mclsStory->HDItems()->Item(1)->HDReference());
        UpdatePadFromStory();
        RefreshCartListDuration();
    });
    return 0;
}

void frmStory::mclsPlayers_RecorderEvent(int32_t EventReference, const QString &HDReference, float sValue1, float,
                                         const QString &, const QString &)
{
    // Only the field's cart counts, in whichever form its number is written.
    const auto store = audioStore();
    const QString field = txtHDRef->text().trimmed();
    if (field.compare(HDReference, Qt::CaseInsensitive) != 0 &&
        (!store || field.isEmpty() ||
         store->NormaliseCart(field).compare(store->NormaliseCart(HDReference), Qt::CaseInsensitive) != 0))
        return;
    RunCartHandler("following the recording", [&] {
        if (EventReference == audiostore::kRecorderEventFinished) {
            txtHDRef_Change();
        } else if (EventReference == audiostore::kRecorderEventProgress) {
            if (!mclsStory)
                return;
            audiostore::HDItemList *carts = mclsStory->HDItems();
            if (carts->Count() > 0) {
                if (const auto first = carts->Item(1)) {
                    const auto recording = first->Clone();
                    recording->setLength(sValue1);
                    recording->setExtro(sValue1, 1);
                    carts->Replace(1, recording);
                }
            }
            Panel(QStringLiteral("audiolength"))->setText(DurationText(sValue1));
            UpdateTotalLength();
        }
    });
}

} // namespace desk
