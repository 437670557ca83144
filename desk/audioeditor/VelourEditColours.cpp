/*
 * Computes the editor's colours: two tints scaled from fixed base colours by three factors, the
 * surface list built from those tints, and the label for a play position.
 */
#include "VelourEditColours.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace desk::velourcolours {

namespace {

// Rounds before limiting to 0 to 255. With the default rounding mode 226 * 0.25 = 56.5 gives 56,
// and 226 * 1.5 = 339 gives 255.
int component(double base, double factor)
{
    return int(std::min(255.0, std::max(0.0, std::nearbyint(base * factor))));
}

} // namespace

Tints EditorTints(double red, double green, double blue)
{
    return {QColor(component(124, red), component(118, green), component(207, blue)),
            QColor(component(226, red), component(215, green), component(207, blue))};
}

std::array<QColor, 9> SurfaceColours(const Tints &tints)
{
    const QColor black(0, 0, 0);
    // Callers pick colours by position, so the order is part of the contract.
    return {tints.light, kPureBlue, tints.light, black, tints.dark, black, tints.light, tints.dark, kLilac};
}

AudioPart AudioPartOf(double position, double introStart, double introEnd, double extro)
{
    // The tests run from the latest part back to the earliest, so the first match wins. An extro
    // of 0 or less means there is none, and Main then runs to the end.
    if (extro > 0 && position >= extro)
        return {QStringLiteral("Extro"), QColor(255, 0, 0)};
    if (position >= introEnd)
        return {QStringLiteral("Main"), QGuiApplication::palette().color(QPalette::ButtonText)};
    if (position >= introStart)
        return {QStringLiteral("Intro"), QColor(0, 255, 0)};
    // &HFF5050 is blue 0xFF, green 0x50, red 0x50.
    return {QStringLiteral("Pre-Intro"), QColor(0x50, 0x50, 0xFF)};
}

} // namespace desk::velourcolours
