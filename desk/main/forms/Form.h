#pragma once
// What every loaded window of the main program has, as the design's forms
// did: a Tag, the unload query that may keep the window open (with the reason
// it is being closed) and the unload itself. A window derives from its Qt
// class and from Form; constructing the Form loads the window into Forms,
// unloading it takes it out.
//
// A close from the window's close box or system menu runs the same query with
// unload mode 0 (vbFormControlMenu); a close by the program uses another mode.
#include <QString>
#include <memory>

class QWidget;
class QObject;

namespace desk {

// Why a window is being unloaded.
enum UnloadMode : int {
    vbFormControlMenu = 0, // the close box or the system menu
    vbFormCode = 1,        // the program
    vbAppWindows = 2,      // the desktop session ends
    vbAppTaskManager = 3,
    vbFormMDIForm = 4,     // the main window closes its children
    vbFormOwner = 5,
};

class Form {
public:
    explicit Form(QWidget &window);
    virtual ~Form();
    Form(const Form &) = delete;
    Form &operator=(const Form &) = delete;

    QWidget &window() const { return m_window; }
    // The window's name (objectName), as the design compares windows by name.
    QString Name() const;

    // Free text the window's opener keeps on it (a story window's slot number).
    QString Tag;

    // Runs the unload query and the unload; true when the window is unloaded
    // (hidden, out of Forms and deleted once control returns to the event
    // loop, unless it is kept alive by its owner), false when it kept itself.
    bool Unload(int unloadMode = vbFormCode);
    bool Loaded() const { return m_loaded; }

protected:
    // Set Cancel to keep the window; unloadMode says who is closing it.
    virtual void Form_QueryUnload(bool &Cancel, int UnloadMode);
    // The last chance to refuse; then the window goes.
    virtual void Form_Unload(bool &Cancel);
    // Whether Unload deletes a window outside the main window's client area
    // (one inside goes with its sub-window); the main window and windows
    // owned by value say no.
    virtual bool deleteOnUnload() const { return true; }

private:
    class CloseFilter;
    friend class CloseFilter;
    QWidget &m_window;
    std::unique_ptr<QObject> m_closeFilter;
    bool m_loaded = true;
    bool m_unloading = false;
};

} // namespace desk
