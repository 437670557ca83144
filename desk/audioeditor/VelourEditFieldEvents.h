#pragma once
// Focus and typed-key hooks of the editor's detail fields: what runs when a
// field is entered or left, and a filter that sees each typed character
// first and may drop it. Pasted text does not pass the filter.

#include <QHash>
#include <QObject>
#include <functional>

class QWidget;

namespace desk {

class FieldEvents : public QObject {
    Q_OBJECT
public:
    // KeyAscii is the typed character's code (27 for Escape); the filter sets
    // it to 0 to drop the key, or to another code to type that instead.
    using KeyPress = std::function<void(int &KeyAscii)>;
    using Hook = std::function<void()>;

    explicit FieldEvents(QObject *parent);

    // Runs once the field has taken the focus (after its own handling of
    // the click or key that brought it there).
    void onGotFocus(QWidget *field, Hook hook);
    void onLostFocus(QWidget *field, Hook hook);
    void onKeyPress(QWidget *field, KeyPress filter);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Hooks {
        Hook gotFocus;
        Hook lostFocus;
        KeyPress keyPress;
    };
    Hooks &hooksOf(QWidget *field);

    QHash<QObject *, Hooks> m_hooks;
};

} // namespace desk
