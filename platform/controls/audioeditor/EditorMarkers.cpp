#include "EditorMarkers.h"

#include "AudioEditor2.h"

#include <algorithm>

namespace controls {

int32_t EditorMarkers::Add(int64_t start, int64_t length, const QString &name, const QString &key)
{
    EditorMarker marker;
    marker.start = std::max<int64_t>(0, start);
    marker.length = std::max<int64_t>(0, length);
    marker.name = name;
    marker.key = key;
    m_markers.push_back(marker);
    m_selected = Count();
    m_editor.redraw();
    return m_selected;
}

bool EditorMarkers::Select(int32_t index)
{
    if (index < 1 || index > Count())
        return false;
    m_selected = index;
    return true;
}

void EditorMarkers::RemoveCurrent()
{
    if (!current())
        return;
    m_markers.erase(m_markers.begin() + (m_selected - 1));
    m_selected = std::min(m_selected, Count());
    // The numbers after it shift: a drag in progress lets go.
    m_editor.endMarkerDrag();
    m_editor.redraw();
}

void EditorMarkers::Clear()
{
    m_markers.clear();
    m_selected = 0;
    m_editor.endMarkerDrag();
    m_editor.redraw();
}

EditorMarker *EditorMarkers::current()
{
    return m_selected >= 1 && m_selected <= Count() ? &m_markers[size_t(m_selected - 1)] : nullptr;
}

const EditorMarker *EditorMarkers::current() const
{
    return m_selected >= 1 && m_selected <= Count() ? &m_markers[size_t(m_selected - 1)] : nullptr;
}

int64_t EditorMarkers::Position() const { return current() ? current()->start : 0; }
int64_t EditorMarkers::Length() const { return current() ? current()->length : 0; }
QString EditorMarkers::Key() const { return current() ? current()->key : QString(); }
QString EditorMarkers::Name() const { return current() ? current()->name : QString(); }
QColor EditorMarkers::Colour() const { return current() ? current()->colour : QColor(); }

void EditorMarkers::setPosition(int64_t frame)
{
    if (EditorMarker *m = current()) {
        m->start = std::max<int64_t>(0, frame);
        m_editor.redraw();
    }
}

void EditorMarkers::setLength(int64_t frames)
{
    if (EditorMarker *m = current()) {
        m->length = std::max<int64_t>(0, frames);
        m_editor.redraw();
    }
}

void EditorMarkers::setKey(const QString &key)
{
    if (EditorMarker *m = current())
        m->key = key;
}

void EditorMarkers::setName(const QString &name)
{
    if (EditorMarker *m = current()) {
        m->name = name;
        m_editor.redraw();
    }
}

void EditorMarkers::setColour(const QColor &colour)
{
    if (EditorMarker *m = current()) {
        m->colour = colour;
        m_editor.redraw();
    }
}

void EditorMarkers::move(int32_t index, int64_t frame)
{
    if (index < 1 || index > Count())
        return;
    m_markers[size_t(index - 1)].start = std::clamp<int64_t>(frame, 0, m_editor.Cursor().AudioLength());
    m_editor.redraw();
}

} // namespace controls
