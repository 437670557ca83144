// Playing the story's first cart, and previewing its out-cue: the last five
// seconds before its extro.
#include "frmStory.h"

#include "audiostore/HDItem.h"
#include "audiostore/Players.h"
#include "services/Interaction.h"

#include <QLineEdit>
#include <algorithm>

namespace desk {

namespace {

// How much of the cart before its extro the preview plays.
constexpr double kPreviewSeconds = 5.0;

} // namespace

void frmStory::cmdPlayCart_Click()
{
    RunCartHandler("playing the story's cart", [this] {
        services::BusyPointer hourglass;
        if (!mclsPlayers)
            return;
        const QString cart = txtHDRef->text();
        // A cart already in a player is left as it is, playing or not.
        if (mclsPlayers->FindPlayerNumber(cart, 0) >= 1)
            return;
        const auto item = FetchCart(cart);
        if (!item)
            return;
        miPlayerNumber = mclsPlayers->PlayHDItem(*item, 0, 0);
    });
}

void frmStory::cmdPreviewOut_Click()
{
    RunCartHandler("previewing the story's out-cue", [this] {
        services::BusyPointer hourglass;
        if (!mclsPlayers)
            return;
        const auto item = FetchCart(txtHDRef->text());
        if (!item)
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

} // namespace desk
