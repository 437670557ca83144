#include "OleColour.h"

#include <QGuiApplication>
#include <QPalette>

namespace ql {

namespace {

struct SystemColour {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    QRgb fallback;
};

// Indexed by the Windows system colour number.
SystemColour systemColour(int index)
{
    switch (index) {
    case 1: return {QPalette::Active, QPalette::Window, 0x000000};           // desktop
    case 2: return {QPalette::Active, QPalette::Highlight, 0x99B4D1};        // active caption
    case 3: return {QPalette::Inactive, QPalette::Highlight, 0xBFCDDB};      // inactive caption
    case 4: return {QPalette::Active, QPalette::Window, 0xF0F0F0};           // menu
    case 5: return {QPalette::Active, QPalette::Base, 0xFFFFFF};             // window background
    case 6: return {QPalette::Active, QPalette::Shadow, 0x646464};           // window frame
    case 7: return {QPalette::Active, QPalette::WindowText, 0x000000};       // menu text
    case 8: return {QPalette::Active, QPalette::Text, 0x000000};             // window text
    case 9: return {QPalette::Active, QPalette::HighlightedText, 0x000000};  // caption text
    case 12: return {QPalette::Active, QPalette::Dark, 0xABABAB};            // application workspace
    case 13: return {QPalette::Active, QPalette::Highlight, 0x3399FF};       // highlight
    case 14: return {QPalette::Active, QPalette::HighlightedText, 0xFFFFFF}; // highlight text
    case 15: return {QPalette::Active, QPalette::Button, 0xF0F0F0};          // button face
    case 16: return {QPalette::Active, QPalette::Mid, 0xA0A0A0};             // button shadow
    case 17: return {QPalette::Disabled, QPalette::Text, 0x6D6D6D};          // grey text
    case 18: return {QPalette::Active, QPalette::ButtonText, 0x000000};      // button text
    case 20: return {QPalette::Active, QPalette::Light, 0xFFFFFF};           // button highlight
    case 21: return {QPalette::Active, QPalette::Shadow, 0x696969};          // 3D dark shadow
    case 22: return {QPalette::Active, QPalette::Midlight, 0xE3E3E3};        // 3D light
    case 23: return {QPalette::Active, QPalette::ToolTipText, 0x000000};     // tooltip text
    case 24: return {QPalette::Active, QPalette::ToolTipBase, 0xFFFFE1};     // tooltip background
    default: return {QPalette::Active, QPalette::Window, 0xF0F0F0};
    }
}

} // namespace

bool isSystemColour(int32_t oleColour)
{
    return (static_cast<uint32_t>(oleColour) & 0x80000000u) != 0;
}

QColor oleColourToQColor(int32_t oleColour)
{
    const uint32_t v = static_cast<uint32_t>(oleColour);
    if (isSystemColour(oleColour)) {
        const SystemColour s = systemColour(static_cast<int>(v & 0xFF));
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            return QGuiApplication::palette().color(s.group, s.role);
        return QColor::fromRgb(s.fallback);
    }
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

int32_t qColorToOleColour(const QColor &colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

} // namespace ql
