#include "EditorChannels.h"

#include "AudioEditor2.h"

#include <algorithm>

namespace controls {

void EditorChannels::setCurrent(int32_t channel)
{
    m_current = std::clamp(channel, 1, std::max(1, Count()));
}

bool EditorChannels::Selected() const
{
    return m_current <= Count() && m_selected[size_t(m_current - 1)];
}

void EditorChannels::setSelected(bool on)
{
    if (m_current <= Count()) {
        m_selected[size_t(m_current - 1)] = on;
        m_editor.redraw();
    }
}

bool EditorChannels::Enabled() const
{
    return m_current <= Count() && m_enabled[size_t(m_current - 1)];
}

void EditorChannels::setEnabled(bool on)
{
    if (m_current <= Count()) {
        m_enabled[size_t(m_current - 1)] = on;
        m_editor.redraw();
    }
}

void EditorChannels::reset(int count)
{
    m_selected.assign(size_t(std::max(0, count)), true);
    m_enabled.assign(size_t(std::max(0, count)), true);
    m_current = 1;
}

std::vector<bool> EditorChannels::acting() const
{
    return m_selected;
}

} // namespace controls
