#pragma once
// The audio editor window's own pictures, by the keys its toolbars and
// buttons use: the desktop style's icon where it has one, else a drawn
// glyph of the command, else the key's first letters.

#include <QIcon>
#include <QString>

namespace desk {

QIcon editorPicture(const QString &key);

} // namespace desk
