#pragma once
// A built-in audio editor window for the pool's tests: it keeps what the
// pool gave it (work folder, cart, callback, display settings), shows
// itself when a cart is opened and, like the real editor, hides and tells
// the pool when it closes.
#include "DispatchTestWindows.h"

#include "dispatch/ItemWindows.h"
#include "editors/AudioEditor_FN.h"
#include "interfaces/IfrmVelourEdit.h"

#include <QDir>
#include <QMdiSubWindow>

namespace kelvanetest {

class TestVelourEdit : public TestWindowBase, public desk::IfrmVelourEdit {
public:
    TestVelourEdit()
        : TestWindowBase(desk::WindowKinds::frmVelourEdit)
    {
    }
    void SetContentType(int16_t, int16_t) override {}
    void ClearEdits() override {}
    QVariant SetTempLocationOverride(const QString &TempPath) override
    {
        tempLocation = TempPath;
        if (!TempPath.isEmpty())
            QDir().mkpath(TempPath);
        return {};
    }
    void SetDisplayScaleMode(int32_t mode) override { scaleMode = mode; }
    void setDisplayDescriptions(bool show) override { descriptions = show; }
    void setDisplayTimings(bool show) override { timings = show; }
    audiostore::IAudioCallback *CallbackForm() const override { return callback; }
    void setCallbackForm(audiostore::IAudioCallback *form) override { callback = form; }
    void HideMe() override
    {
        if (QMdiSubWindow *sub = desk::ItemWindows::SubWindow(*this))
            sub->hide();
        hide();
        desk::AudioEditor_FN::VelourEditorClosed(this);
    }
    bool OpenHDItem(const QString &HDRef, int32_t, bool) override
    {
        cart = HDRef;
        ++opens;
        say(QStringLiteral("Audio Editor - ") + HDRef,
            QStringLiteral("Cart ") + HDRef + QStringLiteral("\n") + tempLocation);
        desk::ItemWindows::Show(*this);
        return true;
    }
    void ClearDetails() override {}
    QString ShownHDRef() const override { return cart; }

    QString tempLocation;
    QString cart;
    int opens = 0;
    int32_t scaleMode = 0;
    bool descriptions = false;
    bool timings = false;
    audiostore::IAudioCallback *callback = nullptr;
};

} // namespace kelvanetest
