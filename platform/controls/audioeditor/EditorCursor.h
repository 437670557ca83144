#pragma once
// The cursor, the selection and the shown range of an AudioEditor2, in
// sample frames; milliseconds are whole numbers. Every range set from
// outside is held within 0 .. AudioLength. Position is the cursor while
// stopped and the play or record position while playing or recording.
// Both families of names are answered: Position / CursorPosition,
// HasSelection / SelectionActive, MsToSamples / MsToPosition, SamplesToMs /
// PositionToMs.

#include <cstdint>

namespace controls {

class AudioEditor2;

class EditorCursor {
public:
    explicit EditorCursor(AudioEditor2 &editor) : m_editor(editor) {}

    int64_t Position() const;
    void setPosition(int64_t frame);
    int64_t CursorPosition() const { return Position(); }
    void setCursorPosition(int64_t frame) { setPosition(frame); }

    int64_t SelectionStart() const { return m_selectionStart; }
    void setSelectionStart(int64_t frame);
    int64_t SelectionEnd() const { return m_selectionEnd; }
    void setSelectionEnd(int64_t frame);
    bool HasSelection() const { return m_hasSelection; }
    void setHasSelection(bool on);
    bool SelectionActive() const { return HasSelection(); }
    void setSelectionActive(bool on) { setHasSelection(on); }

    int64_t ViewStart() const { return m_viewStart; }
    void setViewStart(int64_t frame);
    int64_t ViewEnd() const { return m_viewEnd; }
    void setViewEnd(int64_t frame);

    int64_t AudioLength() const;

    int64_t MsToSamples(int64_t ms) const;
    int64_t SamplesToMs(int64_t frames) const;
    int64_t MsToPosition(int64_t ms) const { return MsToSamples(ms); }
    int64_t PositionToMs(int64_t frames) const { return SamplesToMs(frames); }

    // The cursor itself, whatever plays.
    int64_t cursorFrame() const { return m_position; }
    // The editor's own moves: no range checks beyond the audio, one
    // CursorChanged.
    void select(int64_t first, int64_t last);
    void clearSelection(int64_t cursor);
    // Holds everything within the audio again (after its length changed).
    void holdWithinAudio();
    void showAll();
    void show(int64_t first, int64_t last);

private:
    int64_t clamp(int64_t frame) const;
    void changed();

    AudioEditor2 &m_editor;
    int64_t m_position = 0;
    int64_t m_selectionStart = 0;
    int64_t m_selectionEnd = 0;
    bool m_hasSelection = false;
    int64_t m_viewStart = 0;
    int64_t m_viewEnd = 0;
};

} // namespace controls
