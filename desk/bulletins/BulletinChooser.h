#pragma once
// Choosing a stored bulletin, as the bulletin windows do: the bulletin
// chooser in its large mode, shown modally over the main window.

#include <cstdint>

namespace desk {

// The Reference of the bulletin the person chose; 0 when cancelled, nothing
// was chosen, or the chooser is not in this build (after its notice).
int32_t ChooseStoredBulletin();

} // namespace desk
