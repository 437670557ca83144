#include "RunningOrderItemEditing.h"

#include "frmAdvertBreakSettings.h"

#include "dispatch/Desk4_FN.h"

#include "newscore/controls/bulletin/uBulletin.h"
#include "newscore/items/cNewsAdvert.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"
#include "services/Interaction.h"

namespace desk {

void EditRunningOrderItem(newscore::uBulletin &runningOrder, std::shared_ptr<newscore::iNewsItem> &item)
{
    if (!item)
        return;
    switch (item->ItemType()) {
    case newscore::nitAdvert: {
        auto advert = std::dynamic_pointer_cast<newscore::cNewsAdvert>(item);
        if (frmAdvertBreakSettings::DisplayBreakSettings(advert)) {
            runningOrder.Bulletin()->setEdited(true);
            runningOrder.UpdateDisplay();
        }
        if (advert)
            item = advert;
        break;
    }
    case newscore::nitStory:
        if (item->Reference() == 0)
            services::msgBox(QStringLiteral("You must drag a Story onto this placeholder before you can edit it"),
                             services::vbExclamation | services::vbOKOnly);
        else
            Desk4_FN::OpenStory(std::dynamic_pointer_cast<newscore::cNewsStory>(item));
        break;
    case newscore::nitAudio:
        if (item->Reference() == 0)
            services::msgBox(QStringLiteral("You must drag an Audio Item onto this placeholder before you can edit it"),
                             services::vbExclamation | services::vbOKOnly);
        else if (auto audio = std::dynamic_pointer_cast<newscore::cNewsAudio>(item))
            Desk4_FN::OpenAudioEditor(nullptr, audio->HDReference());
        break;
    default:
        break;
    }
}

} // namespace desk
