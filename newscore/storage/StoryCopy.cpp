/*
 * Strips a story object in place of what ties it to its stored row, then marks it edited.
 */
#include "StoryCopy.h"

#include "SaveConflicts.h"

#include "newscore/items/NewsItemTypes.h"
#include "newscore/items/cNewsStory.h"

namespace newscore {

void MakeStoryCopy(cNewsStory &story)
{
    story.AssignReference(0);
    story.setGUID(QString());
    story.setTitle(SaveConflicts::CopyTitle(story.Title()));
    // Only the lock bit is cleared.
    story.setflags(story.flags() & ~int32_t(sfLocked));
    story.ClearAttachments();
    story.forgetRow();
    story.setEdited(true);
}

} // namespace newscore
