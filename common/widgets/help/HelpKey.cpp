#include "HelpKey.h"

#include "HelpManual.h"
#include "HelpTopics.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace ql {

namespace {

// Watches every key pressed in the program: F1 opens the page of the window
// it was pressed in and goes no further, unless that window keeps the key.
class HelpKeyFilter : public QObject {
public:
    HelpKeyFilter(const QStringList &keepers, QObject *parent)
        : QObject(parent)
    {
        for (const QString &keeper : keepers)
            m_keepers << BareClassName(keeper);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) ||
            !watched->isWidgetType())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
            return false;
        // The key travels from the focused control up to its window; the
        // focused control knows the window the person is working in.
        const QWidget *focus = QApplication::focusWidget();
        const QWidget *at = focus ? focus : static_cast<QWidget *>(watched);
        for (const QWidget *widget = at; widget; widget = widget->parentWidget())
            if (m_keepers.contains(BareClassName(QString::fromLatin1(widget->metaObject()->className()))))
                return false;
        if (event->type() == QEvent::ShortcutOverride) {
            // Ours: no shortcut of a window takes it first.
            event->accept();
            return true;
        }
        ShowHelp(HelpPageOf(at));
        return true;
    }

private:
    QStringList m_keepers;
};

} // namespace

void InstallHelpKey(QApplication &app, const QStringList &keepers)
{
    app.installEventFilter(new HelpKeyFilter(keepers, &app));
}

} // namespace ql
