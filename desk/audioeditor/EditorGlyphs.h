#pragma once
// Small drawn pictures for the audio editor's own commands (cut, fades,
// effects...), which the desktop style has no icons for. Each is drawn
// into a 16 by 16 box, scaled to the painter's size.

#include <QString>

class QPainter;

namespace desk {

// Draws the glyph of key; False when there is none for it.
bool drawEditorGlyph(QPainter &painter, const QString &key);

} // namespace desk
