#pragma once
// Where a cart browser keeps its settings in the user scope, and the names of
// its values: the browser reads and writes them, and the person's audio
// preferences edit the display options in the same place.

#include <QString>

namespace audiobrowser {

inline QString SettingsKey(const QString &application, const QString &section)
{
    return QStringLiteral("SOFTWARE\\VB and VBA Program Settings\\") + application + QLatin1Char('\\') + section;
}

inline constexpr const char *kShowLengthsValue = "ShowLengths";
inline constexpr const char *kBoldPersonalAreaValue = "BoldPersonalArea";
inline constexpr const char *kLastCartValue = "LastCart";

} // namespace audiobrowser
