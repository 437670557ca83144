#pragma once
// Comma- and tab-separated import lists: one record a file, its columns named
// by a "#Fields:" header or by the first line, holding the file's path, its
// details and its timing points.
#include "ImportListLoad.h"

namespace desk::importwizard {

// Adds a row for every record that names an existing file. Titles holding "/"
// ask once a load whether to crop them there; a time column named with a
// trailing "-" counts from the audio start. A list that cannot be opened is
// reported and adds nothing.
ListRead ReadSeparatedValueList(ImportListLoad &load);

} // namespace desk::importwizard
