#include "AccessibleNames.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QMap>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QToolButton>

namespace services {

namespace {

// The name the watcher gave the control.
constexpr char kGivenName[] = "_newsroom_given_accessible_name";
// Qt's clear button of a line edit carries this action.
constexpr char kLineEditClearAction[] = "_q_qlineeditclearaction";

bool isNamedKind(const QWidget *widget)
{
    if (qobject_cast<const QMenu *>(widget))
        return true;
    return (qobject_cast<const QPushButton *>(widget) || qobject_cast<const QToolButton *>(widget)) &&
           !qobject_cast<const QCheckBox *>(widget) && !qobject_cast<const QRadioButton *>(widget);
}

QString plainWords(const QString &tip)
{
    const QString first = tip.trimmed().section(QLatin1Char('\n'), 0, 0);
    QString text = Qt::mightBeRichText(first) ? QTextDocumentFragment::fromHtml(first).toPlainText() : first;
    // "Save (Ctrl+S)": the shortcut is read out by the tools themselves.
    static const QRegularExpression shortcut(QStringLiteral("\\s*\\((Ctrl|Shift|Alt|F\\d)[^)]*\\)\\s*$"));
    text.remove(shortcut);
    return text.simplified();
}

QString ownText(const QWidget &control)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(&control))
        return QString(button->text()).remove(QLatin1Char('&')).trimmed();
    return QString();
}

void name(QWidget &control)
{
    // A name the window set itself stays; one the watcher gave follows the
    // tooltip and gives way to a text the control gets later.
    const QString given = control.property(kGivenName).toString();
    if (!control.accessibleName().isEmpty() && control.accessibleName() != given)
        return;
    // A menu's title names the entry that opens it, not the menu itself.
    const QString fallback = qobject_cast<const QMenu *>(&control) || ownText(control).isEmpty()
                                 ? FallbackAccessibleName(control)
                                 : QString();
    control.setProperty(kGivenName, fallback);
    if (fallback != control.accessibleName())
        control.setAccessibleName(fallback);
}

class NameWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
        case QEvent::Show:
        case QEvent::ToolTipChange:
            if (watched->isWidgetType() && isNamedKind(static_cast<QWidget *>(watched)))
                name(*static_cast<QWidget *>(watched));
            break;
        default:
            break;
        }
        return false;
    }
};

void installNameWatcher()
{
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        app->installEventFilter(new NameWatcher(app));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installNameWatcher)

QString FallbackAccessibleName(const QWidget &control)
{
    if (const auto *tool = qobject_cast<const QToolButton *>(&control)) {
        if (const QAction *action = tool->defaultAction()) {
            if (action->objectName() == QLatin1String(kLineEditClearAction))
                return QStringLiteral("Clear text");
            if (const QString words = plainWords(action->toolTip()); !words.isEmpty())
                return words;
        }
    }
    // Qt's own buttons without words: a toolbar's and a menu bar's button
    // for what does not fit, the calendar's month buttons.
    static const QMap<QString, QString> qtButtons{
        {QStringLiteral("qt_toolbar_ext_button"), QStringLiteral("More buttons")},
        {QStringLiteral("qt_menubar_ext_button"), QStringLiteral("More menus")},
        {QStringLiteral("qt_calendar_prevmonth"), QStringLiteral("Previous month")},
        {QStringLiteral("qt_calendar_nextmonth"), QStringLiteral("Next month")},
    };
    if (const auto qt = qtButtons.constFind(control.objectName()); qt != qtButtons.constEnd())
        return *qt;
    if (const auto *menu = qobject_cast<const QMenu *>(&control)) {
        if (const QString title = plainWords(QString(menu->title()).remove(QLatin1Char('&'))); !title.isEmpty())
            return title;
        // A button's drop-down menu is named after the button; a window's
        // own menu in the main window's client area after its window.
        const QWidget *owner = menu->parentWidget();
        if (const auto *button = qobject_cast<const QAbstractButton *>(owner)) {
            const QString words = QString(button->text()).remove(QLatin1Char('&')).trimmed();
            return words.isEmpty() ? FallbackAccessibleName(*button) : words;
        }
        if (qobject_cast<const QMdiSubWindow *>(owner))
            return QStringLiteral("Window menu");
        // The menu bar's own menu of the menus that do not fit.
        if (qobject_cast<const QMenuBar *>(owner))
            return QStringLiteral("More menus");
        return QString();
    }
    return plainWords(control.toolTip());
}

QStringList UnnamedControls(const QWidget &window)
{
    QList<QWidget *> controls = window.findChildren<QWidget *>();
    controls.prepend(const_cast<QWidget *>(&window));
    QStringList unnamed;
    for (QWidget *control : std::as_const(controls)) {
        if (!isNamedKind(control))
            continue;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        if (accessible && !accessible->text(QAccessible::Name).trimmed().isEmpty())
            continue;
        // A control without an object name is told by its parent and, for a
        // menu, its first entry.
        QString what = control->objectName();
        if (what.isEmpty() && control->parentWidget())
            what = QStringLiteral("under ") + control->parentWidget()->objectName();
        if (const auto *menu = qobject_cast<const QMenu *>(control); menu && control->objectName().isEmpty()) {
            const QList<QAction *> entries = menu->actions();
            if (!entries.isEmpty())
                what += QStringLiteral(" holding '") + entries.first()->text() + QLatin1Char('\'');
        }
        unnamed << QStringLiteral("%1 %2 in '%3'")
                       .arg(QString::fromLatin1(control->metaObject()->className()), what,
                            window.windowTitle().isEmpty() ? window.objectName() : window.windowTitle());
    }
    return unnamed;
}

} // namespace services
