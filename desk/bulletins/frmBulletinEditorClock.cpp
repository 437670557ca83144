// The running-order clock of the editor: one wedge per item of the bulletin,
// coloured by its position, as large as the item's length, the selected
// item's wedge highlighted; centred in its box over a key of its colours.
#include "frmBulletinEditor.h"

#include "RunningOrderClockPicture.h"
#include "clsClock.h"

#include "startup/NewsProgram.h"

#include "newscore/controls/bulletin/uBulletin.h"
#include "newscore/items/cNewsAdvert.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"
#include "setup/cSettings.h"
#include "vb/OleColour.h"

#include <QColor>
#include <QPalette>
#include <algorithm>

namespace desk {

namespace {

// The item's length in seconds; nothing for kinds a bulletin does not time.
std::optional<double> itemLength(const newscore::iNewsItem &item)
{
    switch (item.ItemType()) {
    case newscore::nitAdvert:
        if (const auto *advert = qobject_cast<const newscore::cNewsAdvert *>(&item))
            return advert->AudioDuration();
        break;
    case newscore::nitStory:
        if (const auto *story = qobject_cast<const newscore::cNewsStory *>(&item))
            return story->TotalDuration();
        break;
    case newscore::nitAudio:
        if (const auto *audio = qobject_cast<const newscore::cNewsAudio *>(&item))
            return audio->AudioDuration();
        break;
    default:
        break;
    }
    return std::nullopt;
}

} // namespace

void frmBulletinEditor::UpdateRunningOrderClock()
{
    const auto &settings = newsProgram().ProgramSettings;
    if (!settings || !settings->BulletinsDisplayPlayoutClock)
        return;
    const auto bulletin = NewsBulletin();
    bulletin->UpdateLength();
    clsClock clock;
    QList<int> wedges;
    for (int16_t i = 1; i <= bulletin->NumberItems(); ++i) {
        const auto item = bulletin->NewsItem(i);
        if (!item)
            continue;
        if (const auto length = itemLength(*item)) {
            clock.AddSegment(*length, ql::qColorToOleColour(RunningOrderItemColour(i)));
            wedges << i;
        }
    }
    // The disc drawn afresh on a cleared picture, then centred in the part
    // of its box that shows, with the key beneath.
    const QColor background = picRunningOrderClock->palette().color(QPalette::Window);
    QImage disc(clsClock::kDiscSize, clsClock::kDiscSize, QImage::Format_RGB32);
    disc.fill(background);
    clock.DrawClock(disc, int16_t(ctlBulletin->SelectedIndex()));
    QSize shown = picRunningOrderClock->size();
    if (const QWidget *holder = picRunningOrderClock->parentWidget())
        shown.setHeight(std::min(shown.height(), holder->height() - picRunningOrderClock->y()));
    m_clockImage = DrawClockPicture(shown, background, disc, ClockKey(wedges), picRunningOrderClock->font(),
                                    &m_clockDisc);
    picRunningOrderClock->update();
}

} // namespace desk
