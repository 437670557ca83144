#pragma once
// The story list's pictures: the category icons copied from the news
// database (imgCatIcons), the row pictures of its own resources, and the
// one-entry cache of the last category icon drawn (pic16 and its tag).

#include "StoryListRow.h"

#include "icons/ImageList.h"

#include <QImage>
#include <QString>

namespace newscore {

class StoryListImages {
public:
    StoryListImages();

    ql::ImageList imgCatIcons;

    // Empties imgCatIcons before it is filled again, forgetting the last
    // icon drawn with it.
    void ClearCategoryIcons();

    QImage picture(RowPicture which) const;
    // The pictures of the category tree's roots: "Page", "Waveform" and
    // "ClipboardClock"; a null image for any other name.
    QImage namedPicture(const QString &name) const;
    // What column 1 of a row shows: the category icon of its key when the
    // image list has it (through the one-entry cache), else its own picture.
    // An icon that cannot be drawn leaves the row's own picture.
    QImage cellPicture(const QString &iconKey, RowPicture fallback);

    const QString &pic16Tag() const { return m_pic16Tag; }

private:
    QImage m_page, m_locked, m_waveform, m_clipboard, m_clipboardClock;
    QImage m_pic16;
    QString m_pic16Tag;
};

} // namespace newscore
