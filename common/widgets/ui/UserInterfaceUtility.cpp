/*
 * Gathers window chores that keep no state of their own: selecting text, looking up and completing
 * combo entries, picking a grid row, and saving or restoring where a window stands. A position
 * leaves either as registry values or as one comma-separated text, and in both cases
 * normalGeometry supplies the rectangle. On the way back both forms meet in placeWindow, which
 * alone changes the window. Failure is reported by the return value, false or -1.
 */
#include "UserInterfaceUtility.h"

#include "config/RegistryUtility.h"

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QScreen>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace ql {

void UserInterfaceUtility::SelectAllText(QWidget *textBox) const
{
    if (auto *line = qobject_cast<QLineEdit *>(textBox))
        line->selectAll();
    else if (auto *combo = qobject_cast<QComboBox *>(textBox); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    else if (auto *text = qobject_cast<QTextEdit *>(textBox))
        text->selectAll();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(textBox))
        plain->selectAll();
}

int UserInterfaceUtility::FindItemData(const QComboBox *combo, const QVariant &itemData) const
{
    return combo ? combo->findData(itemData) : -1;
}

int UserInterfaceUtility::ComboTypeAhead(QComboBox *combo, int key, bool complete) const
{
    // A combo without a line edit has nowhere to show a completion, so its key goes back
    // untouched.
    if (!complete || !combo || key < 32 || !combo->lineEdit())
        return key;
    QLineEdit *edit = combo->lineEdit();
    // Text from an earlier completion is still selected, so only what stands before the selection
    // counts as typed; without a selection the cursor marks the end.
    const int typedEnd = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const QString typed = edit->text().left(typedEnd) + QChar(key);
    for (int i = 0; i < combo->count(); ++i) {
        const QString entry = combo->itemText(i);
        if (!entry.startsWith(typed, Qt::CaseInsensitive))
            continue;
        // The first match in list order wins. With "Ne" typed and key "w", the entry "Newsroom"
        // gives setSelection(8, -5): characters 3 to 8 are selected backwards and the cursor stays
        // at 3. The next key therefore again finds "New" as the typed part.
        combo->setCurrentIndex(i);
        combo->setEditText(entry);
        edit->setSelection(entry.size(), typed.size() - entry.size());
        return 0;
    }
    return key;
}

bool UserInterfaceUtility::SelectGridRowAtY(QAbstractItemView *grid, int y, bool asClick) const
{
    if (!grid)
        return false;
    // One pixel in from the left edge is enough to hit the row, so the index found is that of the
    // column shown there.
    const QModelIndex index = grid->indexAt(QPoint(1, y));
    if (!index.isValid())
        return false;
    grid->setCurrentIndex(index);
    if (asClick)
        emit grid->clicked(index);
    return true;
}

UserInterfaceUtility &userInterfaceUtility()
{
    static UserInterfaceUtility o;
    return o;
}

namespace {

// Builds value names such as "frmAbout.Left". Windows without an object name all become "Window",
// so under the same key they share one set of values.
QString positionValue(const QWidget *window, const char *what)
{
    const QString name = window->objectName().isEmpty() ? QStringLiteral("Window") : window->objectName();
    return name + QLatin1Char('.') + QLatin1String(what);
}

// The size the window has when it is neither maximised nor minimised, so
// a restore of a maximised window comes back to a sensible normal size.
QRect normalGeometry(const QWidget *window)
{
    return window->isMaximized() || window->isMinimized() ? window->normalGeometry() : window->geometry();
}

} // namespace

bool UserInterfaceUtility::SaveWindowPosition(const QWidget *window, const QString &key) const
{
    if (!window || key.isEmpty())
        return false;
    const QRect r = normalGeometry(window);
    // 2 stands for maximised and 0 for everything else, so a window saved while minimised comes
    // back in its normal state.
    const int state = window->isMaximized() ? 2 : 0;
    config::RegistryUtility registry;
    const auto root = config::RegistryRoot::CurrentUser;
    // The chain stops at the first failed write; values written before it stay in the registry.
    return registry.WriteNumber(root, key, positionValue(window, "Left"), r.left()) &&
           registry.WriteNumber(root, key, positionValue(window, "Top"), r.top()) &&
           registry.WriteNumber(root, key, positionValue(window, "Width"), r.width()) &&
           registry.WriteNumber(root, key, positionValue(window, "Height"), r.height()) &&
           registry.WriteNumber(root, key, positionValue(window, "State"), state);
}

bool UserInterfaceUtility::RestoreWindowPosition(QWidget *window, const QString &key) const
{
    if (!window || key.isEmpty())
        return false;
    config::RegistryUtility registry;
    const auto root = config::RegistryRoot::CurrentUser;
    // Width serves as the sign that a position was stored. Other missing values read as 0: a
    // missing height is then refused by placeWindow, and a missing state means not maximised.
    if (!registry.ValueExists(root, key, positionValue(window, "Width")))
        return false;
    const QRect r(registry.ReadNumber(root, key, positionValue(window, "Left"), 0),
                  registry.ReadNumber(root, key, positionValue(window, "Top"), 0),
                  registry.ReadNumber(root, key, positionValue(window, "Width"), 0),
                  registry.ReadNumber(root, key, positionValue(window, "Height"), 0));
    return placeWindow(window, r, registry.ReadNumber(root, key, positionValue(window, "State"), 0) == 2);
}

QString UserInterfaceUtility::WindowPositionText(const QWidget *window) const
{
    if (!window)
        return QString();
    const QRect r = normalGeometry(window);
    return QStringLiteral("%1,%2,%3,%4,%5")
        .arg(r.left())
        .arg(r.top())
        .arg(r.width())
        .arg(r.height())
        .arg(window->isMaximized() ? 2 : 0);
}

bool UserInterfaceUtility::PlaceWindowFromText(QWidget *window, const QString &text) const
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (!window || parts.size() != 5)
        return false;
    // All five numbers are parsed before the window is touched, so a bad last field leaves it as
    // it was. Blanks around a number are accepted.
    int numbers[5];
    for (int i = 0; i < 5; ++i) {
        bool ok = false;
        numbers[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return false;
    }
    return placeWindow(window, QRect(numbers[0], numbers[1], numbers[2], numbers[3]), numbers[4] == 2);
}

bool UserInterfaceUtility::placeWindow(QWidget *window, QRect r, bool maximised) const
{
    if (r.width() <= 0 || r.height() <= 0)
        return false;
    // A position on a screen that is no longer there (a second monitor
    // unplugged) would leave the window out of sight: it is moved onto the
    // screen the window would open on, and made to fit it.
    bool onScreen = false;
    // Any overlap with the usable area of one screen counts as visible, even a narrow strip.
    for (const QScreen *screen : QGuiApplication::screens())
        onScreen = onScreen || screen->availableGeometry().intersects(r);
    if (!onScreen) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect available = screen->availableGeometry();
            // With a usable area of 1920 by 1040 at 0,0, a lost rectangle of 2000 by 700 becomes
            // 1920 by 700 and lands at 0,170.
            r.setSize(r.size().boundedTo(available.size()));
            r.moveCenter(available.center());
        }
    }
    // The minimum size is applied last, so it wins over the fit to the screen.
    r.setSize(r.size().expandedTo(window->minimumSize()));
    window->setGeometry(r);
    // The geometry is set before maximising, so that it is the size a later restore returns to.
    if (maximised)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    return true;
}

} // namespace ql
