#include "Form.h"

#include "Forms.h"

#include <QCloseEvent>
#include <QEvent>
#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace desk {

// Turns the close box into the unload query with mode 0; a close the program
// asks for through Unload passes.
class Form::CloseFilter : public QObject {
public:
    explicit CloseFilter(Form &form) : m_form(form) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != &m_form.m_window || event->type() != QEvent::Close || m_form.m_unloading)
            return false;
        if (!m_form.m_loaded)
            return false;
        // The close box: the window decides through its own unload.
        event->ignore();
        m_form.Unload(vbFormControlMenu);
        return true;
    }

private:
    Form &m_form;
};

Form::Form(QWidget &window) : m_window(window), m_closeFilter(std::make_unique<CloseFilter>(*this))
{
    m_window.installEventFilter(m_closeFilter.get());
    Forms::Add(this);
}

Form::~Form()
{
    Forms::Remove(this);
    m_window.removeEventFilter(m_closeFilter.get());
}

QString Form::Name() const { return m_window.objectName(); }

void Form::Form_QueryUnload(bool &, int) {}

void Form::Form_Unload(bool &) {}

bool Form::Unload(int unloadMode)
{
    if (!m_loaded)
        return true;
    if (m_unloading)
        return false; // an unload of this window is already running further up
    m_unloading = true;
    bool cancel = false;
    QPointer<QWidget> alive(&m_window);
    Form_QueryUnload(cancel, unloadMode);
    if (!cancel)
        Form_Unload(cancel);
    if (!alive)
        return true;
    m_unloading = false;
    if (cancel)
        return false;
    m_loaded = false;
    Forms::Remove(this);
    m_unloading = true; // the close below is ours
    m_window.close();
    m_window.hide();
    m_unloading = false;
    // In the main window's client area the sub-window holds the window and
    // goes with it, taking the window along: its frame is never left behind
    // empty.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(m_window.parentWidget()))
        sub->deleteLater();
    else if (deleteOnUnload())
        m_window.deleteLater();
    return true;
}

} // namespace desk
