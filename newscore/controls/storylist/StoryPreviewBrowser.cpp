#include "StoryPreviewBrowser.h"

#include <QScrollBar>

namespace newscore {

StoryPreviewBrowser::StoryPreviewBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

void StoryPreviewBrowser::showText(const QString &html)
{
    setHtml(html);
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

QVariant StoryPreviewBrowser::loadResource(int type, const QUrl &name)
{
    // Every picture, style sheet or page an item names is refused.
    Q_UNUSED(type);
    Q_UNUSED(name);
    return {};
}

} // namespace newscore
