#pragma once
// The markers of an AudioEditor2: a start, a length (0 for a line), a name
// drawn beside it, a key text and a colour. Markers are numbered from 1;
// Position, Length, Key and Colour are those of the selected marker.

#include <QColor>
#include <QString>
#include <cstdint>
#include <vector>

namespace controls {

class AudioEditor2;

struct EditorMarker {
    int64_t start = 0;
    int64_t length = 0;
    QString name;
    QString key;
    QColor colour{200, 40, 40};
};

class EditorMarkers {
public:
    explicit EditorMarkers(AudioEditor2 &editor) : m_editor(editor) {}

    // Adds a marker and selects it; its number.
    int32_t Add(int64_t start, int64_t length, const QString &name, const QString &key);
    int32_t Count() const { return int32_t(m_markers.size()); }
    // Selects marker `index` (from 1); false when there is none.
    bool Select(int32_t index);
    int32_t Selected() const { return m_selected; }
    void RemoveCurrent();
    void Clear();

    int64_t Position() const;
    void setPosition(int64_t frame);
    int64_t Length() const;
    void setLength(int64_t frames);
    QString Key() const;
    void setKey(const QString &key);
    QString Name() const;
    void setName(const QString &name);
    QColor Colour() const;
    void setColour(const QColor &colour);

    const std::vector<EditorMarker> &all() const { return m_markers; }
    // Moves marker `index` (from 1) to a frame (a drag).
    void move(int32_t index, int64_t frame);

private:
    EditorMarker *current();
    const EditorMarker *current() const;

    AudioEditor2 &m_editor;
    std::vector<EditorMarker> m_markers;
    int32_t m_selected = 0;
};

} // namespace controls
