/*
 * Stores keyed images in a plain list and finds them by linear search. The duplicate test and the
 * lookups by key share one case-insensitive search, while public indexes count from 1 and the
 * stored list from 0.
 */
#include "ImageList.h"

namespace ql {

int ImageList::indexOf(const QString &key) const
{
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QImage ImageList::Item(int index) const
{
    return index >= 1 && index <= Count() ? m_entries[index - 1].image : QImage();
}

QImage ImageList::Item(const QString &key) const
{
    const int i = indexOf(key);
    return i < 0 ? QImage() : m_entries[i].image;
}

QString ImageList::KeyAt(int index) const
{
    return index >= 1 && index <= Count() ? m_entries[index - 1].key : QString();
}

bool ImageList::Contains(const QString &key) const
{
    return indexOf(key) >= 0;
}

bool ImageList::Add(const QString &key, const QImage &image)
{
    if (key.isEmpty() || Contains(key))
        return false;
    QImage masked = image.convertToFormat(QImage::Format_ARGB32);
    // The mask gets full alpha, so only opaque pixels of exactly this colour are cleared; a partly
    // transparent pixel of the same colour stays.
    const QRgb mask = m_maskColour.rgb() | 0xFF000000u;
    for (int y = 0; y < masked.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x)
            if ((line[x] | 0xFF000000u) == mask && qAlpha(line[x]) == 255)
                line[x] = 0;
    }
    m_entries.append({key, masked});
    return true;
}

bool ImageList::Remove(int index)
{
    if (m_bound || index < 1 || index > Count())
        return false;
    // Later entries move down by one, so indexes above the removed one change.
    m_entries.removeAt(index - 1);
    return true;
}

} // namespace ql
