#pragma once
// The floating story ticker window: one instance made on first use; its
// ticker control receives the ticker HTML from the main window while it
// floats. When it closes it sets the main window's FloatingTicker false.
#include <QString>

namespace desk {

class IfrmStoryTicker {
public:
    virtual ~IfrmStoryTicker() = default;
    // The HTML of the ticker control StoryTicker.
    virtual void setStoryTickerHTML(const QString &html) = 0;
};

} // namespace desk
