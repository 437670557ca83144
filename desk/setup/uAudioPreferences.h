#pragma once
// The audio preferences control of the preferences dialog's Audio page: the
// cart browser's display options of the person as a grouped check list.
// It shows the preferences it is given and writes what it shows on Apply.

#include "UserAudioPreferences.h"

#include <QWidget>

namespace controls {
class uListSettings;
}

namespace setup {

class uAudioPreferences : public QWidget {
    Q_OBJECT
public:
    explicit uAudioPreferences(QWidget *parent = nullptr);

    // The preferences shown; reading answers the boxes as they stand.
    UserAudioPreferences UserPreferences() const;
    void setUserPreferences(const UserAudioPreferences &preferences);
    // Stores the shown preferences; false when the store refused.
    bool Apply();

    controls::uListSettings *ctlOptions;
};

} // namespace setup
