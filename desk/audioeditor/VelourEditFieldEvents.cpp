/*
 * Keeps a set of optional callbacks for each registered field and runs them from one shared event
 * filter. Registering a callback installs the filter on the field the first time; later calls only
 * fill or replace a slot. Focus callbacks merely observe the event, while the key callback can
 * swallow or replace what was typed.
 */
#include "VelourEditFieldEvents.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace desk {

FieldEvents::FieldEvents(QObject *parent)
    : QObject(parent)
{
}

FieldEvents::Hooks &FieldEvents::hooksOf(QWidget *field)
{
    // The filter is installed and the clean-up connected only once per field. The entry goes when
    // the field is destroyed, so a later object at the same address cannot inherit its hooks.
    if (!m_hooks.contains(field)) {
        field->installEventFilter(this);
        connect(field, &QObject::destroyed, this, [this, field] { m_hooks.remove(field); });
    }
    // The reference holds only until the hash next changes, so callers assign through it at once.
    return m_hooks[field];
}

void FieldEvents::onGotFocus(QWidget *field, Hook hook)
{
    hooksOf(field).gotFocus = std::move(hook);
}

void FieldEvents::onLostFocus(QWidget *field, Hook hook)
{
    hooksOf(field).lostFocus = std::move(hook);
}

void FieldEvents::onKeyPress(QWidget *field, KeyPress filter)
{
    hooksOf(field).keyPress = std::move(filter);
}

bool FieldEvents::eventFilter(QObject *watched, QEvent *event)
{
    const auto found = m_hooks.constFind(watched);
    if (found == m_hooks.constEnd())
        return QObject::eventFilter(watched, event);
    const Hooks &hooks = found.value();
    switch (event->type()) {
    case QEvent::FocusIn:
        if (hooks.gotFocus) {
            // A click places the cursor after the focus arrives: run after it.
            QPointer<QObject> field = watched;
            // The field may be destroyed or its hook replaced before the timer fires, so the entry
            // is looked up again and the guarded pointer checked.
            QTimer::singleShot(0, this, [this, field] {
                const auto still = m_hooks.constFind(field.data());
                if (field && still != m_hooks.constEnd() && still->gotFocus)
                    still->gotFocus();
            });
        }
        break;
    case QEvent::FocusOut:
        // Runs at once, before the field's own handling of the loss of focus.
        if (hooks.lostFocus)
            hooks.lostFocus();
        break;
    case QEvent::KeyPress: {
        if (!hooks.keyPress)
            break;
        const auto *key = static_cast<QKeyEvent *>(event);
        // 0 stands for a key the filter does not see. Escape is named separately because its
        // character, 27, lies below the limit of 32 for typed characters. Shortcuts with Ctrl, Alt
        // or Meta are left out as well.
        int code = 0;
        if (key->key() == Qt::Key_Escape)
            code = 27;
        else if (key->text().size() == 1 && key->text().at(0).unicode() >= 32 &&
                 !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            code = key->text().at(0).unicode();
        if (code == 0)
            break; // navigation and editing keys type nothing
        // Kept for comparison, because the filter changes code in place.
        const int typed = code;
        hooks.keyPress(code);
        if (code == 0)
            return true;
        // If the filter turns "a" (97) into 65, "A" is inserted in its place, over any selection,
        // and the original key is swallowed so that both do not appear. An unchanged code goes on
        // to the field as a normal key press.
        if (code != typed) {
            const QString replacement = QString(QChar(char16_t(code)));
            if (auto *line = qobject_cast<QLineEdit *>(watched))
                line->insert(replacement);
            else if (auto *plain = qobject_cast<QPlainTextEdit *>(watched))
                plain->insertPlainText(replacement);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace desk
