#pragma once
// The post-recording task lists waiting for recordings to end. A window that
// starts a recording into a cart (the on-air display recording its bulletin)
// registers the cart's task list; when the recording into that cart ends,
// the main window's recorder handling takes the list and runs it once,
// whether or not that window is still open.
#include <QString>
#include <optional>

namespace desk {

// Registers (or replaces) the list for the cart; an empty cart is ignored.
void RegisterRecordingTasks(const QString &cart, const QString &taskList);
// The list registered for the cart, taken out so it runs once; none when
// nothing was registered for it.
std::optional<QString> TakeRecordingTasks(const QString &cart);
// Forgets every list (a new run).
void ClearRecordingTasks();

} // namespace desk
