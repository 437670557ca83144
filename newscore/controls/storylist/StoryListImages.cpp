#include "StoryListImages.h"

namespace newscore {

StoryListImages::StoryListImages()
    : m_page(QStringLiteral(":/storylist/page.xpm"))
    , m_locked(QStringLiteral(":/storylist/locked.xpm"))
    , m_waveform(QStringLiteral(":/storylist/waveform.xpm"))
    , m_clipboard(QStringLiteral(":/storylist/clipboard.xpm"))
{
}

QImage StoryListImages::picture(RowPicture which) const
{
    switch (which) {
    case RowPicture::Page:
        return m_page;
    case RowPicture::Locked:
        return m_locked;
    case RowPicture::Waveform:
        return m_waveform;
    case RowPicture::Clipboard:
        return m_clipboard;
    default:
        return {};
    }
}

QImage StoryListImages::cellPicture(const QString &iconKey, RowPicture fallback)
{
    if (iconKey.isEmpty())
        return picture(fallback);
    if (m_pic16Tag.compare(iconKey, Qt::CaseInsensitive) != 0) {
        const QImage icon = imgCatIcons.Item(iconKey);
        if (icon.isNull())
            return picture(fallback);
        m_pic16 = icon;
        m_pic16Tag = iconKey;
    }
    return m_pic16;
}

} // namespace newscore
