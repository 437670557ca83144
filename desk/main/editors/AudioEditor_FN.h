#pragma once
// The pool of built-in audio editor windows: at most three, each editing one
// cart of the audio store. Every request to edit a cart in the built-in
// editor comes through EditHDItem. A window that already edits the cart is
// brought forward; a closed editor window stays loaded and hidden in its
// slot for the next request, and keeps its own temporary folder for good.
// The editor windows' open, close, activate and caption notices go through
// the pool to the main window's open-items bar, except while the main window
// unloads.
//
// Slot folders: "<base>/<program>-VLEA" to "-VLEC". The base is the
// temporary folder the run's audio settings name; when they name none, a
// private folder made once per run in the user's temporary folder (only the
// user may enter it), never fixed names in the shared temporary folder.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

namespace audiostore {
class IAudioCallback;
}

namespace desk {
class Form;
}

namespace desk::AudioEditor_FN {

inline constexpr int kEditorSlots = 3;
// The free space an edit wants in the temporary folder (750 MB).
inline constexpr double kEditFreeBytes = 786432000.0;
// The window kind the editor windows are announced with.
inline constexpr const char *kEditorKind = "VelourEdit";

struct AudioEditorSlot {
    QString HDRef;          // the cart edited; "" when free
    bool InUse = false;     // the window is editing a cart
    Form *Editor = nullptr; // null until the slot's window is made
    QString TempFolder;     // fixed at start-up
};

// Fixes the slots' folders and preloads the first window, hidden. Always
// True.
bool InitAudioEditors();

// The editor window of the cart (`callbackForm` is told when it is saved),
// or null when none was opened: an empty cart, a cart the user may not edit,
// too many windows, all three editors in use, or no editor in this build.
// `openMode` goes to the editor's OpenHDItem.
Form *EditHDItem(audiostore::IAudioCallback *callbackForm, const QString &cart, int32_t openMode = 0);

// The editor windows' notices.
void VelourEditorOpened(const QString &kind, Form *editor);
// Frees the editor's slot and moves it behind the slots still in use.
void VelourEditorClosed(Form *editor);
void VelourEditorActivated(Form *editor);
void VelourEditorUpdateCaption(const QString &caption, Form *editor);

// Sees every notice the pool passes on to the main window ("Opened",
// "Closed", "Activated", "Caption", with the caption or kind); for tests.
using NoticeObserver = std::function<void(const QString &notice, Form *editor, const QString &text)>;
void setNoticeObserver(NoticeObserver observer);

// Slot 1 .. kEditorSlots as it stands now (a window that was unloaded reads
// as none).
AudioEditorSlot EditorSlot(int slot);

} // namespace desk::AudioEditor_FN
