#include "BulletinDisplayItems.h"

#include "audiostore/HDItemList.h"
#include "newscore/general/CoreTextRoutines.h"
#include "newscore/items/cNewsAdvert.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"
#include "vb/VbMath.h"

namespace desk {

void CleanRunningOrderForAir(newscore::cNewsBulletin &bulletin)
{
    int16_t i = 1;
    while (i <= bulletin.NumberItems()) {
        const auto item = bulletin.NewsItem(i);
        bool keep = false;
        if (item) {
            switch (item->ItemType()) {
            case newscore::nitAdvert:
                keep = true;
                break;
            case newscore::nitStory:
                if (auto *story = dynamic_cast<newscore::cNewsStory *>(item.get()); story && story->Reference() >= 1) {
                    if (!story->BulletinAmends().isEmpty())
                        story->setBody(story->BulletinAmends());
                    keep = true;
                }
                break;
            case newscore::nitAudio:
                keep = item->Reference() > 0;
                break;
            default:
                break;
            }
        }
        if (keep)
            ++i;
        else
            bulletin.RemoveItem(i);
    }
}

ItemAirTiming AirTimingOf(const newscore::iNewsItem &item)
{
    ItemAirTiming timing;
    switch (item.ItemType()) {
    case newscore::nitAdvert:
        if (auto *advert = dynamic_cast<const newscore::cNewsAdvert *>(&item)) {
            timing.button = true;
            timing.seconds = advert->AudioDuration();
            timing.wedge = timing.seconds != 0;
            timing.noAudio = timing.seconds == 0;
        }
        break;
    case newscore::nitStory:
        if (auto *story = dynamic_cast<const newscore::cNewsStory *>(&item); story && story->Reference() != 0) {
            timing.button = timing.wedge = true;
            timing.seconds = story->TotalDuration();
            timing.noAudio = !story->HDItems() || story->HDItems()->TotalDuration() == 0;
        }
        break;
    case newscore::nitAudio:
        if (auto *audio = dynamic_cast<const newscore::cNewsAudio *>(&item); audio && audio->Reference() != 0) {
            timing.button = timing.wedge = true;
            timing.seconds = audio->AudioDuration();
            timing.noAudio = timing.seconds == 0;
        }
        break;
    default:
        break;
    }
    return timing;
}

QList<DisplayWedge> DisplayWedgesOf(const QList<ItemAirTiming> &items)
{
    QList<DisplayWedge> wedges;
    int32_t position = 0;
    int32_t button = 1;
    for (const ItemAirTiming &item : items) {
        if (!item.button)
            continue;
        if (item.wedge) {
            const int32_t end = ql::vbRoundToInt(position + double(item.seconds));
            wedges.append({position, end, button});
            position = end;
        }
        ++button;
    }
    return wedges;
}

QString CleanCaption(const QString &title)
{
    QString text = title;
    text.remove(QStringLiteral("\r\n"));
    text.replace(QStringLiteral("  "), QStringLiteral(" "));
    return text;
}

QString FittedCaption(const QFontMetrics &metrics, const QString &title, int32_t width)
{
    const QString clean = CleanCaption(title);
    const QString fitted = newscore::FitTextToWidth(metrics, clean, width);
    if (fitted.compare(clean, Qt::CaseInsensitive) != 0)
        return fitted + QStringLiteral("...");
    return fitted;
}

} // namespace desk
