#include "StorySlots.h"

#include "forms/Form.h"
#include "interfaces/IfrmStory.h"

#include "newscore/items/cNewsStory.h"

namespace desk {

const StorySlots::Slot *StorySlots::slot(int index) const
{
    return index >= 1 && index <= m_slots.size() ? &m_slots[index - 1] : nullptr;
}

Form *StorySlots::Window(int index) const
{
    const Slot *s = slot(index);
    return s && s->widget && s->form && s->form->Loaded() ? s->form : nullptr;
}

bool StorySlots::InUse(int index) const
{
    const Slot *s = slot(index);
    // A slot just taken has no window yet and is in use until it gets one.
    return s && !s->Free && (!s->widget.isNull() ? Window(index) != nullptr : s->form == nullptr);
}

bool StorySlots::AnyInUse() const
{
    for (int i = 1; i <= Count(); ++i)
        if (InUse(i))
            return true;
    return false;
}

int StorySlots::FindStoryWindowSlot(int32_t reference) const
{
    if (reference == 0)
        return 0;
    for (int i = 1; i <= Count(); ++i) {
        if (!InUse(i))
            continue;
        int32_t shown = m_slots[i - 1].Reference;
        // A new story gets its reference when first saved: the window's
        // story says what the slot shows now.
        if (const auto *window = dynamic_cast<const IfrmStory *>(Window(i)))
            if (const auto story = window->NewsStory())
                shown = story->Reference();
        if (shown == reference)
            return i;
    }
    return 0;
}

int StorySlots::GetFreeStorySlot()
{
    for (int i = 1; i <= Count(); ++i)
        if (!InUse(i)) {
            Slot &s = m_slots[i - 1];
            s.Free = false;
            s.widget.clear();
            s.form = nullptr;
            return i;
        }
    m_slots.append(Slot{});
    return Count();
}

void StorySlots::Assign(int index, Form *window, int32_t reference)
{
    if (index < 1 || index > m_slots.size())
        return;
    Slot &s = m_slots[index - 1];
    s.widget = window ? &window->window() : nullptr;
    s.form = window;
    s.Reference = reference;
}

void StorySlots::Free(int index)
{
    if (index >= 1 && index <= m_slots.size())
        m_slots[index - 1].Free = true;
}

} // namespace desk
