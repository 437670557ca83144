#include "ClockPanel.h"

#include <cmath>

namespace desk {

QString ClockPanel::Caption(const QTime &timeOfDay)
{
    return timeOfDay.toString(QStringLiteral("HH:mm:ss"));
}

void ClockPanel::Tick(const QTime &timeOfDay, int32_t warningSeconds, int32_t urgentSeconds)
{
    if (!timeOfDay.isValid())
        return;
    const QString text = Caption(timeOfDay);
    if (text != m_caption) {
        m_caption = text;
        m_write.caption(text);
    }
    // The seconds past the hour, rounded to the nearest second.
    const int secondsOfDay = int(std::lround(timeOfDay.msecsSinceStartOfDay() / 1000.0));
    const int pastHour = secondsOfDay % 3600;
    int32_t background = kButtonFace;
    int32_t foreground = kButtonText;
    if (pastHour > urgentSeconds) {
        background = kRed;
        foreground = kWhite;
    } else if (pastHour > warningSeconds) {
        background = kYellow;
        foreground = kBlack;
    }
    if (background != m_background) {
        m_background = background;
        m_write.background(background);
    }
    if (foreground != m_text) {
        m_text = foreground;
        m_write.text(foreground);
    }
}

void ClockPanel::Reset()
{
    m_caption.clear();
    m_background.reset();
    m_text.reset();
}

} // namespace desk
