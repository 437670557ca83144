#pragma once
// The person's audio preferences: the values the cart browser control keeps
// for them in the user scope (application "Dorededad3", section
// "AudioBrowser"), which uAudioBrowser::LoadSettings reads when a cart
// browser opens. The browser itself writes the last cart it showed; these
// are the display options a person chooses.

#include <QString>

namespace setup {

struct UserAudioPreferences {
    // The cart browser's length column.
    bool ShowLengths = true;
    // The carts of the person's personal edit area in bold.
    bool BoldPersonalArea = true;

    // The stored values, or the browser's own defaults (both on).
    static UserAudioPreferences Load();
    // Writes both values; false when the user scope refused a write (the
    // person has been told why).
    bool Save() const;

    static const QString kApplication;
    static const QString kSection;
};

} // namespace setup
