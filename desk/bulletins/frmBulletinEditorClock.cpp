// The running-order clock of the editor: one wedge per item of the bulletin,
// coloured by its position, as large as the item's length, the selected
// item's wedge highlighted.
#include "frmBulletinEditor.h"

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

namespace desk {

namespace {

// Item 1 light green, 2 light cyan, 3 light red, 4 light magenta, 5 yellow,
// 6 light blue, then again from light green.
const QColor kItemColours[] = {QColor(0, 255, 0),   QColor(0, 255, 255), QColor(255, 0, 0),
                               QColor(255, 0, 255), QColor(255, 255, 0), QColor(0, 0, 255)};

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
    for (int16_t i = 1; i <= bulletin->NumberItems(); ++i) {
        const auto item = bulletin->NewsItem(i);
        if (!item)
            continue;
        if (const auto length = itemLength(*item))
            clock.AddSegment(*length, ql::qColorToOleColour(kItemColours[(i - 1) % 6]));
    }
    // The picture cleared to its background, then the disc drawn afresh.
    const QSize size = picRunningOrderClock->size().expandedTo(QSize(clsClock::kDiscSize, clsClock::kDiscSize));
    m_clockImage = QImage(size, QImage::Format_RGB32);
    m_clockImage.fill(picRunningOrderClock->palette().color(QPalette::Window));
    clock.DrawClock(m_clockImage, int16_t(ctlBulletin->SelectedIndex()));
    picRunningOrderClock->update();
}

} // namespace desk
