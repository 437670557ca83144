#include "EditorFileFormat.h"

#include "AudioEditor2.h"

namespace controls {

int32_t EditorFileFormat::SampleRate() const
{
    return m_editor.SampleRate();
}

int16_t EditorFileFormat::Channels() const
{
    return m_editor.ChannelCount();
}

} // namespace controls
