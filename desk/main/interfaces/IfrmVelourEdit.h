#pragma once
// The built-in audio editor window, kept loaded and hidden between uses by
// the editor pool. In its unload query it may keep itself open and then sets
// the main window's bUnloadCancelled.
#include <QString>
#include <QVariant>
#include <cstdint>

namespace audiostore {
class IAudioCallback;
}

namespace desk {

class IfrmVelourEdit {
public:
    virtual ~IfrmVelourEdit() = default;
    // Selects that content type and, when found, that category.
    virtual void SetContentType(int16_t ContentType, int16_t Category) = 0;
    // The cart counts as unchanged.
    virtual void ClearEdits() = 0;
    // A folder of its own for temporary files; empty leaves the editor's choice.
    virtual QVariant SetTempLocationOverride(const QString &TempPath) = 0;
    // The scale mode of both display scales of the editing surface.
    virtual void SetDisplayScaleMode(int32_t mode) = 0;
    virtual void setDisplayDescriptions(bool show) = 0;
    virtual void setDisplayTimings(bool show) = 0;
    // The window told when the edited cart is saved.
    virtual audiostore::IAudioCallback *CallbackForm() const = 0;
    virtual void setCallbackForm(audiostore::IAudioCallback *callback) = 0;
    // Hides the window and tells the pool it closed.
    virtual void HideMe() = 0;
    // Loads the cart into the editor.
    virtual bool OpenHDItem(const QString &HDRef, int32_t openMode, bool showBeforeWaveform) = 0;
    // Clears the details and hands the new caption to the pool.
    virtual void ClearDetails() = 0;
    // The cart the window shows now, which stepping to a neighbouring cart
    // changes in place; empty when it shows none.
    virtual QString ShownHDRef() const = 0;
};

} // namespace desk
