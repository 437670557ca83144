// A story's carts against the capture range when the story is opened or
// saved: a cart the capture program may reuse is offered a move into the
// person's own area, and a stored story follows its moved cart.
#include "frmStory.h"

#include "run/ProgramObjects.h"
#include "startup/NewsProgram.h"

#include "trace/Trace.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/Players.h"
#include "carts/AudioManipulation_FN.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/rights/WriteGuard.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/settings/cNewsDBSettings.h"
#include "services/Interaction.h"

namespace desk {

namespace {

void trace(const QString &text)
{
    qlGeneral::WriteTrace(text, qlGeneral::kTraceEntryLevel);
}

} // namespace

QString frmStory::MoveCartOutOfCaptureRange(const QString &cart)
{
    const auto store = audioStore();
    const std::shared_ptr<newscore::cNewsDB> db = newsDB();
    if (!store || !db || !db->Settings() || !store->IsValidHDReference(cart))
        return {};
    const newscore::cNewsDBSettings &settings = *db->Settings();
    if (!settings.WarnForAudioInCaptureRange() ||
        !store->IsHDReferenceInRange(cart, QString::number(settings.CaptureAudioRangeStart()),
                                     QString::number(settings.CaptureAudioRangeEnd())))
        return {};
    const QString warning = QStringLiteral("Warning: Cart ") + cart +
                            QStringLiteral(" is in the range that Orvella News Capture uses to automatically capture "
                                           "Audio Cuts and therefore may be automatically deleted if it runs out of "
                                           "free carts.");
    const QString freeCart = AudioManipulation_FN::GetNextFreePersonalCart();
    if (freeCart.isEmpty()) {
        services::msgBox(warning + QStringLiteral("\n\nYou do not have any free carts available in your Personal Edit "
                                                  "Area for it to be moved to so you should manually move this as soon "
                                                  "as possible."),
                         services::vbInformation);
        return {};
    }
    if (services::msgBox(warning + QStringLiteral("\n\nWould you like it to be automatically moved to cart ") +
                             freeCart + QStringLiteral(" in your personal area?"),
                         services::vbYesNo | services::vbQuestion | services::vbDefaultButton1) != services::vbYes) {
        // Kept for the move until now: free again.
        store->ReleaseCart(freeCart);
        return {};
    }
    // A player holding the cart lets go of it first; one that keeps it after
    // as many ejects as there are players keeps the cart where it is.
    if (mclsPlayers) {
        const int limit = mclsPlayers->Count();
        int ejects = 0;
        for (int16_t player = mclsPlayers->FindLoadedPlayerNumber(cart, 0); player >= 1;
             player = mclsPlayers->FindLoadedPlayerNumber(cart, 0)) {
            if (ejects >= limit) {
                trace(QStringLiteral("Cart ") + cart + QStringLiteral(" not moved - player ") +
                      QString::number(player) + QStringLiteral(" still holds it"));
                store->ReleaseCart(freeCart);
                return {};
            }
            if (audiostore::Player *holding = mclsPlayers->Item(player))
                holding->Eject();
            ++ejects;
        }
    }
    if (!store->MoveHDItem(cart, freeCart, 0)) {
        store->ReleaseCart(freeCart);
        return {};
    }
    return freeCart;
}

void frmStory::CheckCartCaptureRange(const QString &cart)
{
    const std::shared_ptr<newscore::cNewsDB> db = newsDB();
    const QString freeCart = MoveCartOutOfCaptureRange(cart);
    if (freeCart.isEmpty() || !db)
        return;
    if (mclsStory && mclsStory->Reference() > 0) {
        // Only a person who may edit stories writes the story by opening it;
        // the news database follows the moved cart either way.
        if (NewsWritePermitted(newscore::GuardedWrite::SaveStory))
            db->SaveStory(mclsStory);
        else
            trace(QStringLiteral("Cart ") + cart + QStringLiteral(" moved to ") + freeCart +
                  QStringLiteral(" - the story is not saved: no permission to edit stories"));
    }
}

} // namespace desk
