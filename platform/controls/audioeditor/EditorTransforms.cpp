#include "EditorTransforms.h"

#include "AudioEditor2.h"

#include <algorithm>

namespace controls {

void EditorTransforms::setQuality(int32_t quality)
{
    m_quality = std::clamp(quality, 1, 3);
}

int32_t EditorTransforms::Erase()
{
    if (const int32_t rc = m_editor.refuse())
        return rc;
    EditorCursor &cursor = m_editor.Cursor();
    if (!cursor.HasSelection())
        return 0;
    return m_editor.result(m_editor.document().erase(cursor.SelectionStart(), cursor.SelectionEnd(),
                                                      m_editor.Channels().acting()));
}

int32_t EditorTransforms::InsertSilence(int64_t ms)
{
    if (const int32_t rc = m_editor.refuse())
        return rc;
    int64_t first = 0;
    int64_t last = 0;
    m_editor.editRange(first, last);
    EditorCursor &cursor = m_editor.Cursor();
    return m_editor.result(m_editor.document().insertSilence(
        first, last, cursor.MsToSamples(std::max<int64_t>(0, ms)),
        [&cursor](int64_t at, int64_t length) { cursor.select(at, at + length); }));
}

} // namespace controls
