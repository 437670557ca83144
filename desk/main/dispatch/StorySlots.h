#pragma once
// The story-window table: numbered slots from 1, each with the reference of
// the story its window was given and whether it may be reused. The window
// of slot i carries i in its Tag. A slot is reused lowest number first; the
// table grows by one slot at a time and never shrinks.
//
// A slot counts as free once its window has unloaded, also when the window
// did not say so, so a slot is never held by a window that has gone.
#include <QList>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>

namespace directory {
class DirectoryUser;
}

namespace desk {

class Form;

class StorySlots {
public:
    // The first slot in use whose window shows the story now (the story
    // its window holds, else the reference the slot recorded); 0 for
    // reference 0 or none.
    int FindStoryWindowSlot(int32_t reference) const;
    // The lowest free slot, marked in use; a new slot when none is free.
    int GetFreeStorySlot();
    bool InUse(int slot) const;
    bool AnyInUse() const;
    // The slot's window while it is loaded, or null.
    Form *Window(int slot) const;
    void Assign(int slot, Form *window, int32_t reference);
    // The window of the slot has unloaded (or was never made).
    void Free(int slot);
    int Count() const { return int(m_slots.size()); }
    void Clear() { m_slots.clear(); }

private:
    struct Slot {
        int32_t Reference = 0;
        bool Free = false;
        QPointer<QWidget> widget;
        Form *form = nullptr; // valid while `widget` lives
    };
    const Slot *slot(int index) const;
    QList<Slot> m_slots; // slot i at index i - 1
};

} // namespace desk
