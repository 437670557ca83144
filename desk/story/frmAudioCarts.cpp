// The audio item window's cart: Browse and its right button, Play, Preview
// out, Edit and Record, a cart put in from outside, and the audio editor's
// call back after it saved the cart.
#include "frmAudio.h"

#include "dispatch/CartBrowsing.h"
#include "dispatch/Desk4_FN.h"

#include "carts/AudioManipulation_FN.h"
#include "players/AudioPlayer_FN.h"

#include "trace/Trace.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/Players.h"
#include "audiostore/StoreFlags.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/newsdb/cNewsDB.h"
#include "services/Interaction.h"

#include <QLineEdit>
#include <QPointer>
#include <algorithm>

namespace desk {

namespace {
// How much of the cart before its extro the preview plays.
constexpr double kPreviewSeconds = 5.0;
} // namespace

std::shared_ptr<audiostore::HDItem> frmAudio::FetchCart(const QString &cart) const
{
    const auto store = audioStore();
    return store ? store->GetHDItem(cart, audiostore::kLoadForReading) : nullptr;
}

bool frmAudio::IsValidCart(const QString &cart) const
{
    const auto store = audioStore();
    return store && store->IsValidHDReference(cart);
}

void frmAudio::cmdBrowseCart_Click()
{
    RunHandler("browsing for a cart", [this] {
        QString start = txtHDRef->text();
        // The window may be closed while the person chooses.
        const QPointer<frmAudio> alive(this);
        const QString cart = AudioManipulation_FN::BrowseForCart(start, 0);
        if (alive && !cart.isEmpty())
            txtHDRef->setText(cart);
    });
}

void frmAudio::cmdBrowseCart_MouseDown(int Button)
{
    if (Button != 2)
        return;
    RunHandler("finding a free personal cart", [this] {
        const QString cart = AudioManipulation_FN::GetNextFreePersonalCart();
        if (!cart.isEmpty())
            txtHDRef->setText(cart);
    });
}

void frmAudio::cmdPlayCart_Click()
{
    RunHandler("playing the cart", [this] {
        services::BusyPointer hourglass;
        const auto item = FetchCart(txtHDRef->text());
        // Handed to the players again even while one of them holds it.
        if (mclsPlayers && item)
            mclsPlayers->PlayHDItem(*item, 0, 0);
    });
}

void frmAudio::cmdPreviewOut_Click()
{
    RunHandler("previewing the cart's out-cue", [this] {
        services::BusyPointer hourglass;
        const auto item = FetchCart(txtHDRef->text());
        if (!mclsPlayers || !item)
            return;
        const int16_t number = mclsPlayers->CueHDItem(*item, 0, 0);
        audiostore::Player *player = number > 0 ? mclsPlayers->Item(number) : nullptr;
        if (!player)
            return;
        const auto loaded = player->HDItem();
        const double extro = (loaded ? *loaded : *item).Extro(1);
        // An extro inside the first five seconds previews from the start.
        player->CuePosition(std::max(0.0, extro - kPreviewSeconds));
        player->Play();
    });
}

void frmAudio::cmdEditCart_Click()
{
    qlGeneral::TraceScope scope("frmAudio", "cmdEditCart_Click");
    RunHandler("editing the cart", [&] {
        if (!IsValidCart(txtHDRef->text())) {
            // With no free personal cart the field keeps what it holds, so
            // the item keeps its cart.
            const QString free = AudioManipulation_FN::GetNextFreePersonalCart();
            if (!free.isEmpty())
                txtHDRef->setText(free);
        }
        if (!IsValidCart(txtHDRef->text())) {
            scope.exit(QStringLiteral("No HD Reference found"));
            return;
        }
        Desk4_FN::OpenAudioEditor(this, txtHDRef->text());
    });
}

void frmAudio::cmdRecord_Click()
{
    RunHandler("recording into the cart", [this] {
        QString cart = txtHDRef->text().trimmed();
        QString title;
        float maxLength = 0;
        bool skipLevelTrigger = false;
        if (AudioPlayer_FN::QuickRecord(cart, title, maxLength, skipLevelTrigger))
            txtHDRef->setText(cart);
    });
}

void frmAudio::SetHDReference(const QString &HDReference)
{
    RunHandler("taking a cart", [&] {
        const auto item = FetchCart(HDReference);
        txtHDRef->setText(HDReference);
        if (txtItemTitle->text().isEmpty() && item)
            txtItemTitle->setText(item->Title());
        UpdateStoryList();
    });
}

int32_t frmAudio::Callback(int32_t EventReference, QString &HDReference1, QString &, int32_t, bool &)
{
    qlGeneral::TraceScope scope(QStringLiteral("frmAudio:IAudioCallback_Callback"),
                                QStringLiteral("Start frmAudio:IAudioCallback_Callback Code=") +
                                    QString::number(EventReference) + QStringLiteral(", ") + HDReference1);
    if (EventReference != audiostore::kEventCartSaved)
        return 0;
    if (txtHDRef->text().trimmed().compare(HDReference1, Qt::CaseInsensitive) != 0)
        return 0;
    RunHandler("reading the audio item again", [&] {
        const auto db = newsDB();
        if (!db)
            return;
        const int32_t reference = db->GetAudioReferenceByHDRef(HDReference1);
        // An item no stored row is bound to (a new one never saved) stays as
        // the person left it.
        auto stored = reference > 0 ? db->GetAudio(reference) : nullptr;
        if (!stored) {
            scope.exit(QStringLiteral("No stored audio item for the cart"));
            return;
        }
        setNewsAudio(stored);
    });
    return 0;
}

} // namespace desk
