#pragma once
// The story window's toolbar as a table: each button's key, style, tag,
// tooltip, description, picture key and drop-down entries, in the order of
// the bar. Separators without a key of their own have an empty key.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace desk::StoryToolbar {

enum class Style { Button, Separator, DropDown, Check };

struct ButtonSpec {
    QString key;
    Style style = Style::Button;
    QString tag;         // "edit" for the buttons the lock disables
    QString tooltip;
    QString description; // empty for none
    QString picture;     // the key of the toolbar's image list
    QList<QPair<QString, QString>> menu; // drop-down entries: key, caption
};

// The buttons of the bar in order.
const QList<ButtonSpec> &Buttons();
// The keys of the toolbar's image list, in order.
const QStringList &PictureKeys();

// The tag of the buttons the lock disables.
inline const QString kEditTag = QStringLiteral("edit");

} // namespace desk::StoryToolbar
