#pragma once
// The audio transforms of an AudioEditor2 and their two settings.
//
// ProcessOption: when True, an operation whose result would pass full scale
// scales it to just below full scale instead of clipping (the fades and
// amplify switch it off, so amplify may clip, saturating). Quality: of time
// and pitch changes, 1 to 3, 3 the best.
//
// Erase silences the selection in the selected channels; InsertSilence puts
// silence of a length in milliseconds at the cursor, replacing the
// selection, and leaves it selected. Both answer 0 or an error number and
// end with AudioChanged.

#include <cstdint>

namespace controls {

class AudioEditor2;

class EditorTransforms {
public:
    explicit EditorTransforms(AudioEditor2 &editor) : m_editor(editor) {}

    bool ProcessOption() const { return m_processOption; }
    void setProcessOption(bool on) { m_processOption = on; }
    int32_t Quality() const { return m_quality; }
    void setQuality(int32_t quality);

    int32_t Erase();
    int32_t InsertSilence(int64_t ms);

private:
    AudioEditor2 &m_editor;
    bool m_processOption = false;
    int32_t m_quality = 3;
};

} // namespace controls
