// What the on-air display keeps of a running order, the wedges of its clock
// and the captions of its item buttons.
#include "BulletinDisplayItems.h"

#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "newscore/items/cNewsAdvert.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"

#include <QFont>
#include <gtest/gtest.h>

namespace {

// A reference of 0 makes the story a placeholder, which is dropped for air and gets no button. The
// default body is the same for every story, so their reading times match.
std::shared_ptr<newscore::cNewsStory> story(int32_t reference, const QString &body = QStringLiteral("<p>x</p>"))
{
    auto s = std::make_shared<newscore::cNewsStory>();
    s->setReference(reference);
    s->setTitle(QStringLiteral("Story %1").arg(reference));
    s->setBody(body);
    return s;
}

std::shared_ptr<newscore::cNewsAudio> audio(int32_t reference, float seconds)
{
    auto a = std::make_shared<newscore::cNewsAudio>();
    a->setReference(reference);
    a->setAudioDuration(seconds);
    return a;
}

std::shared_ptr<newscore::cNewsAdvert> advert(float seconds)
{
    auto a = std::make_shared<newscore::cNewsAdvert>();
    a->setAudioDuration(seconds);
    return a;
}

// Of six items three stay, in their old order: the amended story, the advert, which is kept though
// no reference was set on it, and the audio item 8. NewsItem() counts from 1. The amended text
// also takes the place of the story's body.
TEST(BulletinDisplayItems, RunningOrderCleanedForAir)
{
    newscore::cNewsBulletin bulletin;
    auto amended = story(5, QStringLiteral("<p>Original</p>"));
    amended->setBulletinAmends(QStringLiteral("<p>Amended for air</p>"));
    bulletin.AppendItem(story(0));                                  // story placeholder
    bulletin.AppendItem(amended);
    bulletin.AppendItem(audio(0, 10));                              // audio placeholder
    bulletin.AppendItem(advert(30));
    bulletin.AppendItem(std::make_shared<newscore::cNewsBulletin>()); // another type
    bulletin.AppendItem(audio(8, 20));

    desk::CleanRunningOrderForAir(bulletin);
    ASSERT_EQ(bulletin.NumberItems(), 3);
    EXPECT_EQ(bulletin.NewsItem(1)->Reference(), 5);
    EXPECT_EQ(bulletin.NewsItem(2)->ItemType(), newscore::nitAdvert);
    EXPECT_EQ(bulletin.NewsItem(3)->Reference(), 8);
    EXPECT_EQ(std::static_pointer_cast<newscore::cNewsStory>(bulletin.NewsItem(1))->Body(),
              "<p>Amended for air</p>");
}

TEST(BulletinDisplayItems, ButtonsWedgesAndTheBlankPicture)
{
    auto withCart = story(3);
    auto clip = std::make_shared<audiostore::HDItem>();
    clip->setLength(20);
    withCart->HDItems()->Add(clip);
    struct Case {
        const char *what;
        std::shared_ptr<newscore::iNewsItem> item;
        bool button, wedge, noAudio;
    };
    // Silence does not decide the wedge by itself: a story without carts and a silent audio item
    // keep theirs, while an advert of 0 s loses it. The placeholder has neither button nor wedge.
    const Case cases[] = {
        {"advert of 0 s", advert(0), true, false, true},
        {"advert of 30 s", advert(30), true, true, false},
        {"story without carts", story(2), true, true, true},
        {"story with a cart", withCart, true, true, false},
        {"audio item", audio(4, 12), true, true, false},
        {"silent audio item", audio(4, 0), true, true, true},
        {"placeholder", story(0), false, false, false},
    };
    for (const Case &c : cases) {
        const auto timing = desk::AirTimingOf(*c.item);
        EXPECT_EQ(timing.button, c.button) << c.what;
        EXPECT_EQ(timing.wedge, c.wedge) << c.what;
        EXPECT_EQ(timing.noAudio, c.noAudio) << c.what;
    }
    // Stories 2 and 3 have the same body, so the clip's length of 20 is the whole difference.
    const auto plain = desk::AirTimingOf(*story(2));
    // A story's wedge is its reading time and its carts.
    EXPECT_FLOAT_EQ(desk::AirTimingOf(*withCart).seconds, plain.seconds + 20);

    // Roundings add up as the running order runs; a silent advert keeps its
    // button number but has no wedge.
    const desk::ItemAirTiming third{12.5f, true, true, false};
    // Each 12.5 s counts as 12 before it is added, so the wedges end at 12, 24 and 36, where the
    // exact sum would be 37.5. The silent advert uses up number 3, so the last wedge belongs to
    // button 4.
    const QList<desk::ItemAirTiming> order = {third, third, {0, true, false, true}, third};
    EXPECT_EQ(desk::DisplayWedgesOf(order),
              (QList<desk::DisplayWedge>{{0, 12, 1}, {12, 24, 2}, {24, 36, 4}}));
}

TEST(BulletinDisplayItems, Captions)
{
    const QFontMetrics metrics{QFont(QStringLiteral("Tahoma"), 10)};
    struct Case {
        const char *title;
        const char *caption;
    };
    // A line break goes without leaving a space. Double spaces are replaced in a single pass, so
    // three become two and not one.
    const Case cases[] = {
        {"Floods\r\nupdate", "Floodsupdate"},
        {"Two  spaces", "Two spaces"},
        {"Three   spaces", "Three  spaces"},
        {"Short", "Short"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(desk::FittedCaption(metrics, c.title, 1000), c.caption) << c.title;

    const QString longTitle = QStringLiteral("Councillors vote to keep the night bus service for another year");
    // The 120 limits the text before the dots; the three dots come on top, hence chopped(3) below.
    // Both sides use the same metrics, so the check holds whichever font stands in for Tahoma.
    const QString cut = desk::FittedCaption(metrics, longTitle, 120);
    EXPECT_TRUE(cut.endsWith("...")) << cut.toStdString();
    EXPECT_LE(metrics.horizontalAdvance(cut.chopped(3)), 120);
    // A title exactly as wide as the limit is not cut.
    EXPECT_EQ(desk::FittedCaption(metrics, "Exact", metrics.horizontalAdvance("Exact")), "Exact");
}

} // namespace
