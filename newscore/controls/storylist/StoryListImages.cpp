#include "StoryListImages.h"

namespace newscore {

StoryListImages::StoryListImages()
    : m_page(QStringLiteral(":/storylist/page.xpm"))
    , m_locked(QStringLiteral(":/storylist/locked.xpm"))
    , m_waveform(QStringLiteral(":/storylist/waveform.xpm"))
    , m_clipboard(QStringLiteral(":/storylist/clipboard.xpm"))
    , m_clipboardClock(QStringLiteral(":/storylist/clipboardclock.xpm"))
{
}

void StoryListImages::ClearCategoryIcons()
{
    imgCatIcons.Clear();
    m_pic16 = QImage();
    m_pic16Tag.clear();
}

QImage StoryListImages::namedPicture(const QString &name) const
{
    if (name == QLatin1String("Page"))
        return m_page;
    if (name == QLatin1String("Waveform"))
        return m_waveform;
    if (name == QLatin1String("ClipboardClock"))
        return m_clipboardClock;
    return {};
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
