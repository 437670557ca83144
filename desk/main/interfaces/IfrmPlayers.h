#pragma once
// The players panel: the start-up loads it, gives it the players area's
// background, docks it into the main window's picPlayers and keeps the
// parent it had before in OriginalParent.
#include <QColor>
#include <cstdint>

class QWidget;

namespace desk {

class IfrmPlayers {
public:
    virtual ~IfrmPlayers() = default;
    virtual void setBackColor(const QColor &colour) = 0;
    virtual QWidget *OriginalParent() const = 0;
    virtual void setOriginalParent(QWidget *parent) = 0;
    // Re-reads the players' settings after the audio settings changed.
    virtual void UpdateSettings() = 0;
};

} // namespace desk
