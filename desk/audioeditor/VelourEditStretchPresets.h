#pragma once
// The user's time-stretch presets and their stored text: pieces joined by
// "|", each "title,seconds,pitch" (pitch "1" keeps the pitch). The first
// empty piece ends the list; a piece without exactly three fields is skipped.

#include <QString>
#include <vector>

namespace desk {

struct StretchPreset {
    QString Title;
    float Seconds = 0;
    bool PreservePitch = false;
};

// The per-user setting and the presets a user without one gets.
inline constexpr char kStretchPresetsSetting[] = "EditorTimeStretchPresets";
inline constexpr char kDefaultStretchPresets[] =
    "10 Seconds,10,0|20 Seconds,20,0|30 Seconds,30,0|40 Seconds,40,0|60 Seconds,60,0";

// Element 0 holds no preset; the presets are 1 to n in stored order.
std::vector<StretchPreset> readStretchPresets(const QString &text);
QString stretchPresetsText(const std::vector<StretchPreset> &presets);

} // namespace desk
