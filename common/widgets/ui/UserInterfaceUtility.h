#pragma once
// Window chores shared by the windows. Only windows include this file; the
// data layers never do.

#include <QString>
#include <QVariant>

class QRect;

class QWidget;
class QComboBox;
class QAbstractItemView;

namespace ql {

class UserInterfaceUtility {
public:
    // Selects the whole text of a line edit, text edit or editable combo box.
    void SelectAllText(QWidget *textBox) const;
    // The list index of the entry holding that item data (Qt::UserRole), -1 when none.
    int FindItemData(const QComboBox *combo, const QVariant &itemData) const;
    // Type-ahead for an editable combo box, given a typed character code
    // before the combo takes it. With `complete` set, when the text before
    // the selection followed by the key begins an entry of the list (without
    // regard to case), the combo shows that entry with the part not typed
    // selected, so the next key replaces it, and 0 comes back: the key is
    // used. Otherwise the key comes back for the combo to take as usual;
    // control keys (below 32) always do.
    int ComboTypeAhead(QComboBox *combo, int key, bool complete) const;
    // Makes the row at vertical position y (the view's coordinates) current
    // and reports it as a click would; false when no row lies there.
    bool SelectGridRowAtY(QAbstractItemView *grid, int y, bool asClick = true) const;

    // A window's position, size and state, stored under a key of the user
    // scope ("Software\Quenlow\Orvella News v4") with the window's object
    // name in the value names. Restoring keeps the window on a screen that
    // exists now and changes nothing when no position is stored (false).
    bool SaveWindowPosition(const QWidget *window, const QString &key) const;
    bool RestoreWindowPosition(QWidget *window, const QString &key) const;
    // The same position as one text, "left,top,width,height,state", for a
    // window that keeps it among the user's preferences; placing a window
    // from such a text changes nothing for an empty or unreadable one (false).
    QString WindowPositionText(const QWidget *window) const;
    bool PlaceWindowFromText(QWidget *window, const QString &text) const;

private:
    // Places the window there, kept on a screen that exists now.
    bool placeWindow(QWidget *window, QRect r, bool maximised) const;
};

UserInterfaceUtility &userInterfaceUtility();

} // namespace ql
