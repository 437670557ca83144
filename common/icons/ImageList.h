#pragma once
// A keyed list of small images, in the order added, standing in for the image
// lists the windows and the icon store share. Pixels of the mask colour turn
// transparent when an image is added. A list bound to a view cannot be changed
// (removals are refused), as the views that show it depend on its images.

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

namespace ql {

class ImageList {
public:
    struct Entry {
        QString key;
        QImage image;
    };

    int Count() const { return static_cast<int>(m_entries.size()); }
    // 1-based index, or by key (without regard to case); null image when none.
    QImage Item(int index) const;
    QImage Item(const QString &key) const;
    QString KeyAt(int index) const;
    bool Contains(const QString &key) const;
    // False when the key is empty or already held.
    bool Add(const QString &key, const QImage &image);
    // False when the list is bound to a view, or the index is out of range.
    bool Remove(int index);
    void Clear() { m_entries.clear(); }

    QColor MaskColour() const { return m_maskColour; }
    void setMaskColour(const QColor &colour) { m_maskColour = colour; }
    QSize ImageSize() const { return m_imageSize; }
    void setImageSize(const QSize &size) { m_imageSize = size; }
    bool IsBound() const { return m_bound; }
    void setBound(bool bound) { m_bound = bound; }

private:
    int indexOf(const QString &key) const;

    QList<Entry> m_entries;
    QColor m_maskColour = QColor(255, 0, 255);
    QSize m_imageSize = QSize(16, 16);
    bool m_bound = false;
};

} // namespace ql
