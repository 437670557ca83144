#pragma once
// The audio editor window's colour scheme: the two tints it derives from the
// shared renderer's three colour factors, and the nine colours of the
// editing surface in the order the surface declares them.

#include <QColor>
#include <QString>
#include <array>

namespace desk::velourcolours {

struct Tints {
    QColor dark;
    QColor light;
};

// Each component rounded (halves to even) and held at 255.
Tints EditorTints(double red, double green, double blue);

inline const QColor kPureBlue{0, 0, 255};
inline const QColor kLilac{176, 176, 255};

// Back, cursor, scale back, scale text, wave, centre line, wave in the
// selection, selection, play position.
std::array<QColor, 9> SurfaceColours(const Tints &tints);

// The play position's part of a cart: its label text and colour.
struct AudioPart {
    QString text;
    QColor colour;
};
AudioPart AudioPartOf(double position, double introStart, double introEnd, double extro);

} // namespace desk::velourcolours
