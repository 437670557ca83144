#include "ReaderTextView.h"

#include "controls/InertDocument.h"

#include <QScrollBar>
#include <cmath>

namespace desk {

ReaderTextView::ReaderTextView(const QString &html, QWidget *parent) : QTextBrowser(parent)
{
    setDocument(new controls::InertDocument(this));
    document()->setDocumentMargin(0);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContextMenuPolicy(Qt::NoContextMenu);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QTextEdit { background: transparent; }"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setHtml(html);
}

int ReaderTextView::heightForWidth(int width) const
{
    QTextDocument *doc = document();
    const qreal old = doc->textWidth();
    doc->setTextWidth(qMax(1, width));
    const int height = int(std::ceil(doc->size().height()));
    doc->setTextWidth(old);
    return height;
}

QSize ReaderTextView::sizeHint() const
{
    const int width = qMax(100, this->width());
    return {width, heightForWidth(width)};
}

QSize ReaderTextView::minimumSizeHint() const
{
    return {50, 0};
}

void ReaderTextView::resizeEvent(QResizeEvent *event)
{
    QTextBrowser::resizeEvent(event);
    const int wanted = heightForWidth(width());
    if (wanted != height())
        updateGeometry();
}

} // namespace desk
