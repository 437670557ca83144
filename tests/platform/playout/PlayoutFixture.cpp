#include "PlayoutFixture.h"

#include <set>

namespace playouttest {

void PlayoutFixture::SetUp()
{
    playout::AudioDevice::setNullOnly(true, true);
    ASSERT_TRUE(dir.isValid());
}

void PlayoutFixture::TearDown()
{
    players.reset();
    playout::AudioDevice::setNullOnly(false);
}

void PlayoutFixture::makePlayers(int count, const QStringList &devices)
{
    playout::PlayoutPlayers::Options options;
    options.count = int16_t(count);
    options.outputDevices = devices;
    options.playList = playList;
    options.markBeingEdited = [this](const QString &cart, bool editing) {
        marks.push_back({cart, editing});
        return true;
    };
    players = std::make_unique<playout::PlayoutPlayers>(options);
    QObject::connect(players.get(), &audiostore::Players::PlayerEvent,
                     [this](int16_t n, int32_t code, const QString &cart, double v1, double, const QString &,
                            const QString &) { events.push_back({n, code, cart, v1}); });
}

QString PlayoutFixture::toneFile(const QString &name, const audiotest::Tone &tone)
{
    const QString path = dir.filePath(name);
    EXPECT_TRUE(audiotest::writeWav(path, tone));
    return path;
}

audiostore::HDItem PlayoutFixture::cart(const QString &reference, const QString &file)
{
    audiostore::HDItem item;
    item.setReference(reference);
    item.setFileName(file);
    return item;
}

playout::NullAudioDevice &PlayoutFixture::device(int player)
{
    return dynamic_cast<playout::NullAudioDevice &>(*players->OutputDevice(int16_t(player)));
}

void PlayoutFixture::step(int64_t frames)
{
    output.clear();
    constexpr int64_t kChunk = playout::kEngineRate / 4;
    while (frames > 0) {
        const int64_t count = std::min(frames, kChunk);
        std::set<playout::AudioDevice *> devices;
        for (int16_t n = 1; n <= players->Count(); ++n) {
            player(n).waitBuffered(count + playout::kPeriodFrames, 5000);
            devices.insert(players->OutputDevice(n));
        }
        for (playout::AudioDevice *d : devices)
            static_cast<playout::NullAudioDevice *>(d)->step(int(count));
        if (!devices.empty()) {
            const auto &last = static_cast<playout::NullAudioDevice *>(*devices.begin())->lastOutput();
            output.insert(output.end(), last.begin(), last.end());
        }
        players->ProcessNotifications();
        frames -= count;
    }
}

std::vector<int32_t> PlayoutFixture::codes(int n) const
{
    std::vector<int32_t> list;
    for (const Event &e : events)
        if ((n == 0 || e.player == n) && e.code != playout::kEventPosition)
            list.push_back(e.code);
    return list;
}

std::vector<Event> PlayoutFixture::eventsOf(int n, int32_t code) const
{
    std::vector<Event> list;
    for (const Event &e : events)
        if (e.player == n && e.code == code)
            list.push_back(e);
    return list;
}

} // namespace playouttest
