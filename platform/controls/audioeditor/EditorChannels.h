#pragma once
// The channels of an AudioEditor2. Current (from 1) picks the channel that
// Selected and Enabled read and write. Operations that keep the length
// (erase, mixes, transforms) act on the selected channels only; cut, paste,
// delete and inserts act on every channel. A channel that is not enabled is
// drawn greyed.

#include <cstdint>
#include <vector>

namespace controls {

class AudioEditor2;

class EditorChannels {
public:
    explicit EditorChannels(AudioEditor2 &editor) : m_editor(editor) {}

    int32_t Count() const { return int32_t(m_selected.size()); }
    int32_t Current() const { return m_current; }
    void setCurrent(int32_t channel);
    bool Selected() const;
    void setSelected(bool on);
    bool Enabled() const;
    void setEnabled(bool on);

    // Every channel selected and enabled, `count` of them.
    void reset(int count);
    // Per channel, whether length-keeping operations act on it.
    std::vector<bool> acting() const;
    bool enabled(int channel) const { return channel < Count() && m_enabled[size_t(channel)]; }

private:
    AudioEditor2 &m_editor;
    std::vector<bool> m_selected;
    std::vector<bool> m_enabled;
    int32_t m_current = 1;
};

} // namespace controls
