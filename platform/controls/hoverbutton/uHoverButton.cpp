/*
 * QAbstractButton keeps the down and checked states and emits clicked; this code adds the option
 * groups, the drawing and the host's say over drops. Group release hangs on the toggled signal, so
 * a click, a key and setPressed take the same path: the checked state changes, toggled fires, and
 * the siblings are released. Painting reads the base class's state together with m_hovered, which
 * the enter and leave events keep. Drag handlers pass a reference to the host and read it right
 * after the emit, so the host must be connected directly.
 */
#include "uHoverButton.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

namespace controls {

namespace {

constexpr int kFrame = 2;   // pixels of the raised or sunken edge
constexpr int kPadding = 4; // pixels between the edge, the picture and the caption

} // namespace

uHoverButton::uHoverButton(QWidget *parent) : uHoverButton(QString(), parent) {}

uHoverButton::uHoverButton(const QString &caption, QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("uHoverButton"));
    setText(caption);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setIconSize(QSize(16, 16));
    // toggled fires only when the state really changes. The siblings released here send it with on
    // false, which stops at this test, so the releases cannot go round in a circle.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        if (on && m_style == ButtonStyle::Option)
            releaseOthersOfGroup();
    });
}

uHoverButton::~uHoverButton() = default;

void uHoverButton::setStyle(ButtonStyle style)
{
    m_style = style;
    // Unchecked while the button is still checkable, since setChecked does nothing afterwards; in
    // this order listeners to toggled hear of the release.
    if (style == ButtonStyle::Push)
        setChecked(false);
    setCheckable(style != ButtonStyle::Push);
    // A pressed Check button that becomes an Option stays checked, so toggled does not fire and
    // the group has to be released from here.
    if (isChecked() && style == ButtonStyle::Option)
        releaseOthersOfGroup();
    update();
}

void uHoverButton::setDropMode(DropMode mode)
{
    m_dropMode = mode;
    // Without this Qt sends the button no drag events and offers the drag to its parent.
    setAcceptDrops(mode == DropMode::Manual);
}

void uHoverButton::setBackColor(const QColor &colour)
{
    m_backColor = colour;
    update();
}

void uHoverButton::setCaptionAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

// A group is the direct children of one parent with equal group numbers. Buttons inside a nested
// container are not found, and a button without a parent has no group.
void uHoverButton::releaseOthersOfGroup()
{
    QWidget *owner = parentWidget();
    if (!owner)
        return;
    const auto siblings = owner->findChildren<uHoverButton *>(Qt::FindDirectChildrenOnly);
    for (uHoverButton *other : siblings) {
        if (other != this && other->m_style == ButtonStyle::Option && other->m_group == m_group)
            other->setChecked(false);
    }
}

void uHoverButton::nextCheckState()
{
    // An option stays pressed when clicked again; only another option of its
    // group releases it.
    if (m_style == ButtonStyle::Option)
        setChecked(true);
    else
        QAbstractButton::nextCheckState();
}

QSize uHoverButton::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    // Edge and padding on both sides make 12 pixels. A 16 pixel picture with a 40 pixel caption
    // gives 12 + 16 + 4 + 40 = 72 wide; with a font 14 high, the picture decides the height, 16 +
    // 12 = 28.
    int width = 2 * (kFrame + kPadding);
    int height = metrics.height();
    if (!icon().isNull()) {
        width += iconSize().width();
        height = std::max(height, iconSize().height());
        if (!text().isEmpty())
            width += kPadding;
    }
    width += metrics.horizontalAdvance(text());
    return {width, height + 2 * (kFrame + kPadding)};
}

QSize uHoverButton::minimumSizeHint() const
{
    // Leaves no width for picture or caption: in a narrow layout paintEvent shrinks the one and
    // cuts the other with dots.
    return {2 * (kFrame + kPadding), fontMetrics().height() + 2 * kFrame};
}

void uHoverButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect all = rect();
    const QColor face = m_backColor.isValid() ? m_backColor : palette().color(QPalette::Button);
    const bool sunken = isDown() || isChecked();
    painter.fillRect(all, sunken ? face.darker(112) : face);
    // Sunken goes before hovered, so a button pressed or kept pressed does not rise when the
    // pointer comes over it.
    if (sunken)
        qDrawShadePanel(&painter, all, palette(), true, kFrame);
    else if (m_hovered && isEnabled())
        qDrawShadePanel(&painter, all, palette(), false, kFrame);
    else // a faint edge, so a button at rest still reads as one
        qDrawShadePanel(&painter, all, palette(), false, 1);

    QRect inner = all.adjusted(kFrame + kPadding, kFrame, -(kFrame + kPadding), -kFrame);
    // The contents move one pixel right and down with the face, which makes the press visible.
    if (sunken)
        inner.translate(1, 1);
    const QFontMetrics metrics = fontMetrics();
    const bool hasIcon = !icon().isNull();
    const QSize picture = hasIcon ? iconSize().boundedTo(inner.size()) : QSize();
    const int gap = hasIcon && !text().isEmpty() ? kPadding : 0;
    // The caption gets what the picture leaves: 60 pixels inside, less 16 and a gap of 4, is 40.
    const int room = std::max(0, inner.width() - picture.width() - gap);
    const QString caption = metrics.elidedText(text(), Qt::ElideRight, room);
    // Measured from the shortened caption, so picture and caption are centred or set right as one
    // block. The max(0, ...) below keeps a block that is too wide at the left edge.
    const int contentWidth = picture.width() + gap + metrics.horizontalAdvance(caption);
    int left = inner.left();
    if (m_alignment & Qt::AlignHCenter)
        left += std::max(0, (inner.width() - contentWidth) / 2);
    else if (m_alignment & Qt::AlignRight)
        left += std::max(0, inner.width() - contentWidth);
    if (hasIcon) {
        const QIcon::Mode mode = isEnabled() ? (m_hovered ? QIcon::Active : QIcon::Normal) : QIcon::Disabled;
        const QRect place(QPoint(left, inner.top() + (inner.height() - picture.height()) / 2), picture);
        icon().paint(&painter, place, Qt::AlignCenter, mode);
        left += picture.width() + gap;
    }
    if (!caption.isEmpty()) {
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        // QRect::right() is the last pixel inside, so the + 1 gives the full width from left to
        // the edge.
        const QRect textRect(left, inner.top(), inner.right() - left + 1, inner.height());
        // An "&" marks the access key (underlined), as in every Qt button;
        // a caption aligned to the top stands above what lies lower down.
        const Qt::Alignment vertical = (m_alignment & Qt::AlignTop) ? Qt::AlignTop : Qt::AlignVCenter;
        painter.drawText(textRect.adjusted(0, (m_alignment & Qt::AlignTop) ? kPadding : 0, 0, 0),
                         int(Qt::AlignLeft | vertical) | Qt::TextSingleLine | Qt::TextShowMnemonic, caption);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = all.adjusted(kFrame + 1, kFrame + 1, -(kFrame + 1), -(kFrame + 1));
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void uHoverButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void uHoverButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void uHoverButton::mousePressEvent(QMouseEvent *event)
{
    QAbstractButton::mousePressEvent(event);
    // The other buttons are taken too, so their release comes back here for
    // MouseUp rather than to the parent.
    if (event->button() != Qt::LeftButton)
        event->accept();
}

void uHoverButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Copied before the base class runs, because clicked is emitted inside that call and MouseUp
    // follows it.
    const Qt::MouseButton button = event->button();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const QPoint position = event->position().toPoint();
    // A click handler may close the window that holds the button.
    QPointer<uHoverButton> alive(this);
    QAbstractButton::mouseReleaseEvent(event);
    // alive is tested first, as rect() may not be called on a deleted button. A release outside
    // sends no MouseUp.
    if (alive && rect().contains(position))
        emit MouseUp(button, modifiers, position);
    event->accept();
}

void uHoverButton::dragEnterEvent(QDragEnterEvent *event)
{
    // Taking the enter lets the moves that follow ask the host.
    if (m_dropMode == DropMode::Manual)
        event->accept();
    else
        event->ignore();
}

void uHoverButton::dragMoveEvent(QDragMoveEvent *event)
{
    if (m_dropMode != DropMode::Manual) {
        event->ignore();
        return;
    }
    // Starts as a refusal, so a host that does not answer takes nothing.
    Qt::DropAction effect = Qt::IgnoreAction;
    emit DragOver(event->mimeData(), effect);
    // The answer must also be one the drag's source allows: Copy for a drag that offers only Move
    // is refused.
    if (effect != Qt::IgnoreAction && (event->possibleActions() & effect)) {
        event->setDropAction(effect);
        // The rectangle tells Qt that the answer holds for the whole button, so it may send no
        // further moves, and ask the host no more, until the pointer leaves it.
        event->accept(rect());
    } else {
        event->ignore(rect());
    }
}

void uHoverButton::dropEvent(QDropEvent *event)
{
    if (m_dropMode != DropMode::Manual) {
        event->ignore();
        return;
    }
    // The host is asked again at the drop; its answer to DragOver is not kept.
    Qt::DropAction effect = Qt::IgnoreAction;
    emit DragDrop(event->mimeData(), effect);
    if (effect != Qt::IgnoreAction && (event->possibleActions() & effect)) {
        event->setDropAction(effect);
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace controls
