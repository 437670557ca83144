#pragma once
// Players on stepped null devices, carts made from tones in a temporary
// folder, and every player event kept in order.

#include "audio/AudioFixtures.h"
#include "audiostore/HDItem.h"
#include "playout/NullAudioDevice.h"
#include "playout/PlayoutPlayers.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <vector>

namespace playouttest {

struct Event {
    int16_t player;
    int32_t code;
    QString cart;
    double value1;
};

class PlayoutFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void makePlayers(int count, const QStringList &devices = {});
    // Carts marked (true) and unmarked (false) as being edited, in order.
    std::vector<std::pair<QString, bool>> marks;
    // The play lists of items of no length (none unless set before makePlayers).
    std::function<std::shared_ptr<audiostore::HDItemList>(const audiostore::HDItem &)> playList;
    // A WAV file of the tone in the temporary folder.
    QString toneFile(const QString &name, const audiotest::Tone &tone);
    // An item of that cart playing the file.
    static audiostore::HDItem cart(const QString &reference, const QString &file);
    // Runs every device by `frames`, in steps the decoders keep ahead of,
    // raising the events after each.
    void step(int64_t frames);
    void stepSeconds(double seconds) { step(int64_t(seconds * playout::kEngineRate)); }
    playout::NullAudioDevice &device(int player = 1);
    playout::CartPlayer &player(int n) { return *players->Item(int16_t(n)); }
    // The event codes raised for a player (all when 0), and forgetting them.
    std::vector<int32_t> codes(int player = 0) const;
    std::vector<Event> eventsOf(int player, int32_t code) const;
    void clearEvents() { events.clear(); }
    // The output of the last steps, kept across `step`'s chunks.
    std::vector<int16_t> output;

    QTemporaryDir dir;
    std::unique_ptr<playout::PlayoutPlayers> players;
    std::vector<Event> events;
};

} // namespace playouttest
