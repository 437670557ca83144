#pragma once
// The file-format object of an AudioEditor2: the open audio's rate and
// channel count (2 stereo), and the save option the window clears before
// every save (nothing here depends on it).

#include <cstdint>

namespace controls {

class AudioEditor2;

class EditorFileFormat {
public:
    explicit EditorFileFormat(const AudioEditor2 &editor) : m_editor(editor) {}

    int32_t SampleRate() const;
    int16_t Channels() const;
    bool SaveOption() const { return m_saveOption; }
    void setSaveOption(bool on) { m_saveOption = on; }

private:
    const AudioEditor2 &m_editor;
    bool m_saveOption = true;
};

} // namespace controls
