#pragma once
// What the store's tests share: an item with a distinct value in every field,
// its comparison, a callback that records what it hears, and the fixture of
// a store on a temporary folder on each engine.

#include "DatabaseFixture.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/IAudioCallback.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace storetest {

// Every field the cart keeps for itself (not those of its audio file) set
// to a value of its own, with actions in every detail set and a log.
void fillItem(audiostore::HDItem &item, int seed = 1);
// The fields fillItem sets that differ between two items; empty when none.
QStringList differences(const audiostore::HDItem &expected, const audiostore::HDItem &actual);

struct HeardEvent {
    int32_t event;
    QString cart1;
    QString cart2;
    int32_t other;
    bool operator==(const HeardEvent &o) const = default;
};

class RecordingCallback : public audiostore::IAudioCallback {
public:
    int32_t Callback(int32_t event, QString &cart1, QString &cart2, int32_t other, bool &cancel) override
    {
        heard.append({event, cart1, cart2, other});
        if (event == audiostore::kEventCartAboutToDelete && cancelDeletes)
            cancel = true;
        if (onEvent)
            onEvent(event, cart1);
        return 0;
    }
    QList<HeardEvent> heard;
    bool cancelDeletes = false;
    std::function<void(int32_t, const QString &)> onEvent;
};

class StoreTest : public testdb::DatabaseFixture {
protected:
    void SetUp() override;
    // Opens a store object on the test's store folder and catalogue.
    void open(audiostore::DuzoRazAudio &store);
    QString storeFolder() const { return folder() + QStringLiteral("/store"); }
    // A one-second tone written as `name` in the test's folder.
    QString toneFile(const QString &name, int kind);
    audiostore::DuzoRazAudio store;
};

} // namespace storetest
