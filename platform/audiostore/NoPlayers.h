#pragma once
// The players of a workstation that has none: no player, no recorder, every
// function key left for the caller.

#include "audiostore/Players.h"

namespace audiostore {

class NoPlayers final : public Players {
    Q_OBJECT
public:
    int16_t Count() const override { return 0; }
    Player *Item(int16_t) const override { return nullptr; }
    int16_t PlayerHoldingCart(const QString &) const override { return 0; }
    int16_t ChoosePlayer(int32_t, int16_t, int16_t) const override { return 0; }
    bool PlayItem(int16_t, const HDItem &, bool, PlaySource) override { return false; }
    audiostore::Recorder *Recorder() const override { return nullptr; }
    int16_t ProcessFunctionKey(int16_t keyCode, int16_t, const HDItem *) override { return keyCode; }
    void ShutDown() override { m_shutDown = true; }
    bool IsShutDown() const override { return m_shutDown; }

private:
    bool m_shutDown = false;
};

} // namespace audiostore
