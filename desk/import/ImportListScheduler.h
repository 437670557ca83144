#pragma once
// Music scheduler exports: an XML document whose root "Selector" holds songs,
// links or spots, each with its media file, folder and timing points.
#include "ImportListLoad.h"

namespace desk::importwizard {

// Adds a row for every item of the first kind present (songs, else links,
// else spots) whose file exists. The first item with a file settles, once a
// load, whether every item's own folder is used or one chosen folder. A
// document of another kind, or one that does not parse, is reported as not
// supported.
ListRead ReadSchedulerList(ImportListLoad &load);

} // namespace desk::importwizard
