#pragma once
// A players engine for tests: a number of players whose state, cart and
// volume the test sets and reads, a recorder that is only a state, and a
// function-key handler the test writes. Everything it was asked is kept.
#include "audiostore/HDItem.h"
#include "audiostore/Players.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace playerstest {

class TestPlayer : public audiostore::Player {
public:
    int32_t State() const override { return state; }
    bool HoldsCart(const QString &c) const override { return !cart.isEmpty() && c.toInt() == cart.toInt(); }
    bool Cue(const audiostore::HDItem &item) override
    {
        cart = item.Reference();
        cued = std::make_shared<audiostore::HDItem>(item);
        position = 0;
        state = audiostore::kPlayerCued;
        return true;
    }
    bool CuePosition(double seconds) override
    {
        position = seconds;
        return state == audiostore::kPlayerCued;
    }
    bool StopAtHookEnd() const override { return stopAtHookEnd; }
    void setStopAtHookEnd(bool stop) override { stopAtHookEnd = stop; }
    bool Start() override
    {
        state = audiostore::kPlayerPlaying;
        return true;
    }
    bool Stop() override
    {
        state = audiostore::kPlayerCued;
        return true;
    }
    bool Close() override
    {
        cart.clear();
        state = audiostore::kPlayerClosed;
        ++closed;
        return true;
    }
    int16_t Volume() const override { return volume; }
    void setVolume(int16_t v) override { volume = v; }
    double Position() const override { return position; }

    int32_t state = audiostore::kPlayerClosed;
    QString cart;
    // The item as it was cued, the position cued to and the hook-end stop.
    std::shared_ptr<audiostore::HDItem> cued;
    double position = 0;
    bool stopAtHookEnd = false;
    int16_t volume = 0;
    int closed = 0;
};

class TestRecorder : public audiostore::Recorder {
public:
    int32_t State() const override { return state; }
    bool Record(const audiostore::HDItem &, const audiofile::AudioFormat &, int16_t, float, const QString &) override
    {
        return false;
    }
    int32_t Mode() const override { return mode; }
    void setMode(int32_t m) override { mode = m; }
    std::shared_ptr<audiostore::HDItem> CurrentItem() const override { return item; }
    QDateTime StartTime() const override { return {}; }
    float RecordedLength() const override { return 0; }
    bool Stop(int32_t stopMode) override
    {
        stops << stopMode;
        state = audiostore::kRecorderIdle;
        return true;
    }
    bool Pause() override
    {
        ++pauses;
        return true;
    }
    // As the players engine's recorder: paused (9) records again (11).
    bool Resume() override
    {
        ++resumes;
        if (state == kPaused)
            state = audiostore::kRecorderRecording;
        return state == audiostore::kRecorderRecording;
    }
    static constexpr int32_t kPaused = 9;
    int32_t Result() const override { return result; }

    int32_t state = audiostore::kRecorderIdle;
    int32_t mode = 0;
    int32_t result = 0;
    int pauses = 0;
    int resumes = 0;
    // The item being recorded, as the test sets it.
    std::shared_ptr<audiostore::HDItem> item;
    QList<int32_t> stops;
};

struct FunctionKey {
    int16_t key;
    int16_t shift;
    QString cart; // the item's cart, "" without an item
};

class TestPlayers : public audiostore::Players {
public:
    explicit TestPlayers(int count = 0, bool withRecorder = false)
    {
        for (int i = 0; i < count; ++i)
            players.push_back(std::make_unique<TestPlayer>());
        if (withRecorder)
            recorder = std::make_unique<TestRecorder>();
    }
    int16_t Count() const override { return int16_t(players.size()); }
    audiostore::Player *Item(int16_t n) const override
    {
        return n >= 1 && n <= Count() ? players[size_t(n - 1)].get() : nullptr;
    }
    TestPlayer &player(int n) { return *players[size_t(n - 1)]; }
    int16_t PlayerHoldingCart(const QString &cart) const override
    {
        for (int16_t n = 1; n <= Count(); ++n)
            if (Item(n)->HoldsCart(cart))
                return n;
        return 0;
    }
    int16_t ChoosePlayer(int32_t state, int16_t first, int16_t last) const override
    {
        for (int16_t n = first; n <= last && n <= Count(); ++n)
            if (Item(n) && Item(n)->State() == state)
                return n;
        return 0;
    }
    bool PlayItem(int16_t n, const audiostore::HDItem &item, bool cueOnly, audiostore::PlaySource) override
    {
        audiostore::Player *p = Item(n);
        return p && p->Cue(item) && (cueOnly || p->Start());
    }
    audiostore::Recorder *Recorder() const override { return recorder.get(); }
    int16_t ProcessFunctionKey(int16_t key, int16_t shift, const audiostore::HDItem *item) override
    {
        functionKeys.push_back({key, shift, item ? item->Reference() : QString()});
        return functionKeyAnswer ? functionKeyAnswer(key) : key;
    }
    void ShutDown() override { shutDown = true; }
    bool IsShutDown() const override { return shutDown; }

    std::vector<std::unique_ptr<TestPlayer>> players;
    std::unique_ptr<TestRecorder> recorder;
    std::vector<FunctionKey> functionKeys;
    std::function<int16_t(int16_t)> functionKeyAnswer;
    bool shutDown = false;
};

} // namespace playerstest
