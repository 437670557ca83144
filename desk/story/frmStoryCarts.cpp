// The story's carts: the cart field and its buttons, the pad and the audio
// store's notices of saved and moved carts.
#include "frmStory.h"

#include "run/ProgramObjects.h"

#include "trace/Trace.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "audiostore/StoredCart.h"
#include "newscore/items/cNewsStory.h"

namespace desk {

void frmStory::txtHDRef_Change() {}
void frmStory::cmdBrowseCart_Click() {}
void frmStory::cmdPlayCart_Click() {}
void frmStory::cmdPreviewOut_Click() {}
void frmStory::cmdEditCart_Click() {}
void frmStory::cmdImportAudio_Click() {}
void frmStory::cmdRecord_Click() {}
void frmStory::cmdAddAudio_Click() {}
void frmStory::cmdInsertAudioTag_Click() {}
void frmStory::ctlPad_ItemsChanged() {}

int32_t frmStory::Callback(int32_t EventReference, QString &HDReference1, QString &HDReference2, int32_t,
                           bool &)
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
    // A saved cart is read again; a moved one is read under its new number,
    // so the story keeps following its audio.
    const QString fetch = EventReference == audiostore::kEventCartMoved ? HDReference2 : HDReference1;
    const auto store = audioStore();
    bUpdatingAudio = true;
    audiostore::HDItemList *carts = mclsStory->HDItems();
    for (int i = 1; i <= carts->Count(); ++i) {
        const auto item = carts->Item(i);
        if (!item || item->HDReference().compare(HDReference1, Qt::CaseInsensitive) != 0)
            continue;
        auto fresh = store ? audiostore::GetStoredCart(store.get(), fetch) : nullptr;
        if (!fresh) {
            fresh = std::make_shared<audiostore::HDItem>(*item);
            fresh->setReference(fetch);
        }
        carts->Replace(i, fresh);
    }
    bUpdatingAudio = false;
    UpdatePadFromStory();
    RefreshCartListDuration();
    return 0;
}

} // namespace desk
