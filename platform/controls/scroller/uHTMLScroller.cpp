#include "uHTMLScroller.h"

#include "InertDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>
#include <utility>

namespace controls {

uHTMLScroller::uHTMLScroller(QWidget *parent)
    : QWidget(parent)
    , m_document(std::make_unique<InertDocument>())
{
    setObjectName(QStringLiteral("uHTMLScroller"));
    setMouseTracking(true);
    // A ticker takes the width it is given.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_document->setDocumentMargin(0);
    QTextOption option = m_document->defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    m_document->setDefaultTextOption(option);
    m_document->setDefaultFont(font());
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, &uHTMLScroller::Step);
}

uHTMLScroller::~uHTMLScroller() = default;

void uHTMLScroller::setHTML(const QString &html)
{
    if (html == m_html)
        return;
    m_html = html;
    m_document->setHtml(html);
    m_pressedLink.clear();
    restart();
}

QString uHTMLScroller::PlainText() const
{
    return m_document->toPlainText();
}

void uHTMLScroller::setScrollamount(int pixels)
{
    m_amount = std::max(1, pixels);
}

void uHTMLScroller::setScrolldelay(int milliseconds)
{
    // Faster than this only burns the processor: the eye sees no difference.
    m_timer.setInterval(std::max(10, milliseconds));
}

int uHTMLScroller::TextLeft() const
{
    return width() - m_travelled;
}

int uHTMLScroller::TextWidth() const
{
    return int(std::ceil(m_document->idealWidth()));
}

void uHTMLScroller::Step()
{
    m_travelled += m_amount;
    // Once the whole line has left on the left it comes in again on the right.
    if (TextLeft() + TextWidth() <= 0)
        m_travelled = 0;
    update();
}

QPointF uHTMLScroller::textOrigin() const
{
    const qreal top = (height() - m_document->size().height()) / 2.0;
    return {qreal(TextLeft()), std::floor(top)};
}

QString uHTMLScroller::LinkAt(const QPoint &point) const
{
    return m_document->documentLayout()->anchorAt(QPointF(point) - textOrigin());
}

QRect uHTMLScroller::LinkRect(const QString &address) const
{
    QRectF found;
    for (QTextBlock block = m_document->begin(); block.isValid() && found.isNull(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            if (!piece.isValid() || piece.charFormat().anchorHref() != address)
                continue;
            const QTextLine line = block.layout()->lineForTextPosition(piece.position() - block.position());
            if (!line.isValid())
                continue;
            const qreal left = line.cursorToX(piece.position() - block.position());
            const qreal right = line.cursorToX(piece.position() + piece.length() - block.position());
            const QPointF blockTop = m_document->documentLayout()->blockBoundingRect(block).topLeft();
            found = QRectF(blockTop.x() + left, blockTop.y() + line.y(), right - left, line.height());
            break;
        }
    }
    return found.isNull() ? QRect() : found.translated(textOrigin()).toAlignedRect();
}

QSize uHTMLScroller::sizeHint() const
{
    return {200, std::max(fontMetrics().height(), int(std::ceil(m_document->size().height())))};
}

void uHTMLScroller::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.translate(textOrigin());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(QPalette::Text, palette().color(foregroundRole()));
    context.clip = QRectF(QPointF(0, 0), QSizeF(size())).translated(-textOrigin());
    m_document->documentLayout()->draw(&painter, context);
}

void uHTMLScroller::mouseMoveEvent(QMouseEvent *event)
{
    setCursor(LinkAt(event->position().toPoint()).isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    QWidget::mouseMoveEvent(event);
}

void uHTMLScroller::mousePressEvent(QMouseEvent *event)
{
    m_pressedLink = event->button() == Qt::LeftButton ? LinkAt(event->position().toPoint()) : QString();
    QWidget::mousePressEvent(event);
}

void uHTMLScroller::mouseReleaseEvent(QMouseEvent *event)
{
    const QString pressed = std::exchange(m_pressedLink, QString());
    // A click is a press and release on the same link.
    if (event->button() != Qt::LeftButton || pressed.isEmpty() || LinkAt(event->position().toPoint()) != pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    bool cancel = false;
    emit BeforeNavigate(pressed, cancel);
}

void uHTMLScroller::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    updateTimer();
    QWidget::enterEvent(event);
}

void uHTMLScroller::leaveEvent(QEvent *event)
{
    m_hovered = false;
    updateTimer();
    QWidget::leaveEvent(event);
}

void uHTMLScroller::showEvent(QShowEvent *event)
{
    updateTimer();
    QWidget::showEvent(event);
}

void uHTMLScroller::hideEvent(QHideEvent *event)
{
    updateTimer();
    QWidget::hideEvent(event);
}

void uHTMLScroller::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        m_document->setDefaultFont(font());
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

void uHTMLScroller::restart()
{
    m_travelled = 0;
    updateTimer();
    updateGeometry();
    update();
}

void uHTMLScroller::updateTimer()
{
    const bool run = isVisible() && !m_hovered && !m_document->isEmpty();
    if (run && !m_timer.isActive())
        m_timer.start();
    else if (!run)
        m_timer.stop();
}

} // namespace controls
