#pragma once
// The story-list clock: the time of day, in the warning colours as the end
// of the hour comes near (yellow after the warning seconds past the hour, red
// after the urgent seconds, the urgent threshold tested first). Each tick
// writes the caption only when the text changes and each colour only when it
// changes, so the panel is not repainted four times a second.
#include <QString>
#include <QTime>
#include <cstdint>
#include <functional>
#include <optional>

namespace desk {

class ClockPanel {
public:
    // OLE colours of the three states.
    static constexpr int32_t kButtonFace = int32_t(0x8000000F);
    static constexpr int32_t kButtonText = int32_t(0x80000012);
    static constexpr int32_t kRed = 0x0000FF;
    static constexpr int32_t kYellow = 0x00FFFF;
    static constexpr int32_t kWhite = 0xFFFFFF;
    static constexpr int32_t kBlack = 0x000000;

    struct Writers {
        std::function<void(const QString &)> caption;
        std::function<void(int32_t)> background;
        std::function<void(int32_t)> text;
    };
    explicit ClockPanel(Writers writers)
        : m_write(std::move(writers))
    {
    }

    // One tick at that time of day.
    void Tick(const QTime &timeOfDay, int32_t warningSeconds, int32_t urgentSeconds);
    // Forgets what was written, as a new panel would (after it was cleared).
    void Reset();

    // The caption of a time of day: hours, minutes and seconds.
    static QString Caption(const QTime &timeOfDay);

private:
    Writers m_write;
    // What was written last; nothing before the first tick, so the first
    // tick writes both colours whatever the panel started with.
    QString m_caption;
    std::optional<int32_t> m_background;
    std::optional<int32_t> m_text;
};

} // namespace desk
