#include "Players.h"

namespace audiostore {

namespace {

// The first player from 1 up that takes the item, closed players first.
int16_t loadIntoFreePlayer(Players &players, const HDItem &item, bool cueOnly)
{
    for (const int32_t state : {kPlayerClosed, kPlayerCued}) {
        const int16_t n = players.ChoosePlayer(state, 1, players.Count());
        if (n > 0)
            return players.PlayItem(n, item, cueOnly, psCommand) ? n : 0;
    }
    return 0;
}

} // namespace

int16_t Players::FindPlayerNumber(const QString &cart, int32_t) const
{
    return PlayerHoldingCart(cart);
}

int16_t Players::FindLoadedPlayerNumber(const QString &cart, int32_t) const
{
    for (int16_t n = 1; n <= Count(); ++n) {
        const Player *player = Item(n);
        if (player && player->HoldsCart(cart) && player->State() != kPlayerClosed)
            return n;
    }
    return 0;
}

int16_t Players::CueHDItem(const HDItem &item, int32_t, int32_t)
{
    return loadIntoFreePlayer(*this, item, true);
}

int16_t Players::PlayHDItem(const HDItem &item, int32_t, int32_t)
{
    return loadIntoFreePlayer(*this, item, false);
}

} // namespace audiostore
