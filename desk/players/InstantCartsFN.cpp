#include "InstantCartsFN.h"

namespace InstantCartsFN {

namespace {
PlayInstantCartHandler &handler()
{
    static PlayInstantCartHandler h;
    return h;
}
} // namespace

int16_t PlayInstantCart(int16_t Index, bool &CueOnly, int16_t &Source)
{
    if (handler())
        return handler()(Index, CueOnly, Source);
    return 0;
}

void setPlayInstantCartHandler(PlayInstantCartHandler h)
{
    handler() = std::move(h);
}

} // namespace InstantCartsFN
