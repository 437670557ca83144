// The news database object's capture range test: the database settings'
// capture range, compared by the audio store's range test; no store, no range.

#include "CartStoreFixture.h"

class AudioInCaptureAudioRangeTest : public CartStoreFixture {};

TEST_P(AudioInCaptureAudioRangeTest, TheSettingsRangeByTheStoresTest)
{
    settings().setCaptureAudioRangeStart(2000);
    settings().setCaptureAudioRangeEnd(2999);
    EXPECT_FALSE(newsDB().AudioInCaptureAudioRange("2500")) << "no store";
    openStore({});
    const struct {
        const char *cart;
        bool inside;
    } cases[] = {{"2000", true}, {"02500", true}, {"2999", true}, {"1999", false}, {"3000", false}, {"25x", false}};
    for (const auto &c : cases)
        EXPECT_EQ(newsDB().AudioInCaptureAudioRange(c.cart), c.inside) << c.cart;
}

NEWSROOM_ON_BOTH_ENGINES(AudioInCaptureAudioRangeTest);
