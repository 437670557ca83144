#include "EditorCursor.h"

#include "AudioEditor2.h"

#include <algorithm>
#include <cmath>

namespace controls {

namespace {
int rateOf(const AudioEditor2 &editor)
{
    const int rate = const_cast<AudioEditor2 &>(editor).document().rate();
    return rate > 0 ? rate : 44100;
}
} // namespace

int64_t EditorCursor::AudioLength() const
{
    return const_cast<AudioEditor2 &>(m_editor).document().length();
}

int64_t EditorCursor::clamp(int64_t frame) const
{
    return std::clamp<int64_t>(frame, 0, AudioLength());
}

void EditorCursor::changed()
{
    m_editor.redraw();
    emit m_editor.CursorChanged();
}

int64_t EditorCursor::Position() const
{
    const int state = m_editor.State();
    if (state == AudioEditor2::esPlaying || state == AudioEditor2::esRecording || state == AudioEditor2::esPaused)
        return const_cast<AudioEditor2 &>(m_editor).transport().position();
    return m_position;
}

void EditorCursor::setPosition(int64_t frame)
{
    m_position = clamp(frame);
    changed();
}

void EditorCursor::setSelectionStart(int64_t frame)
{
    m_selectionStart = clamp(frame);
    if (m_selectionEnd < m_selectionStart)
        m_selectionEnd = m_selectionStart;
    changed();
}

void EditorCursor::setSelectionEnd(int64_t frame)
{
    m_selectionEnd = clamp(frame);
    if (m_selectionStart > m_selectionEnd)
        m_selectionStart = m_selectionEnd;
    changed();
}

void EditorCursor::setHasSelection(bool on)
{
    m_hasSelection = on;
    changed();
}

void EditorCursor::setViewStart(int64_t frame)
{
    m_viewStart = clamp(frame);
    if (m_viewEnd <= m_viewStart)
        m_viewEnd = std::min(AudioLength(), m_viewStart + 1);
    m_editor.redraw();
}

void EditorCursor::setViewEnd(int64_t frame)
{
    m_viewEnd = clamp(frame);
    if (m_viewStart >= m_viewEnd)
        m_viewStart = std::max<int64_t>(0, m_viewEnd - 1);
    m_editor.redraw();
}

int64_t EditorCursor::MsToSamples(int64_t ms) const
{
    return std::llround(double(ms) * rateOf(m_editor) / 1000.0);
}

int64_t EditorCursor::SamplesToMs(int64_t frames) const
{
    return std::llround(double(frames) * 1000.0 / rateOf(m_editor));
}

void EditorCursor::select(int64_t first, int64_t last)
{
    m_selectionStart = clamp(std::min(first, last));
    m_selectionEnd = clamp(std::max(first, last));
    m_hasSelection = m_selectionEnd > m_selectionStart;
    m_position = m_selectionStart;
    changed();
}

void EditorCursor::clearSelection(int64_t cursor)
{
    m_hasSelection = false;
    m_position = clamp(cursor);
    m_selectionStart = m_selectionEnd = m_position;
    changed();
}

void EditorCursor::holdWithinAudio()
{
    m_position = clamp(m_position);
    m_selectionStart = clamp(m_selectionStart);
    m_selectionEnd = clamp(m_selectionEnd);
    if (m_selectionEnd <= m_selectionStart)
        m_hasSelection = false;
    m_viewStart = clamp(m_viewStart);
    m_viewEnd = clamp(m_viewEnd);
    if (m_viewEnd <= m_viewStart)
        showAll();
}

void EditorCursor::showAll()
{
    m_viewStart = 0;
    m_viewEnd = AudioLength();
    m_editor.redraw();
}

void EditorCursor::show(int64_t first, int64_t last)
{
    first = clamp(first);
    last = clamp(last);
    if (last <= first)
        return;
    m_viewStart = first;
    m_viewEnd = last;
    m_editor.redraw();
}

} // namespace controls
