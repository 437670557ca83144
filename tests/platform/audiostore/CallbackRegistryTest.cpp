// The registry of the store's callback objects outlives every object that
// unregisters itself, even one destroyed among the program's last static
// objects (a window kept in a function-local static, say).
#include "audiostore/CallbackRegistry.h"
#include "audiostore/IAudioCallback.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using audiostore::CallbackRegistry;

const QString kStore = QStringLiteral("/stores/late");

class UnregistersWhenDestroyed : public audiostore::IAudioCallback {
public:
    ~UnregistersWhenDestroyed() override { CallbackRegistry::Unregister(kStore, this); }
    int32_t Callback(int32_t, QString &, QString &, int32_t, bool &) override { return 0; }
};

// Made before the registry is first used, so destroyed after it would be.
void registerAnObjectOlderThanTheRegistry()
{
    static UnregistersWhenDestroyed older;
    CallbackRegistry::Register(kStore, &older);
}

TEST(CallbackRegistryAtExitDeathTest, AnObjectThatUnregistersDuringTheProgramsExitEndsItCleanly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            registerAnObjectOlderThanTheRegistry();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
