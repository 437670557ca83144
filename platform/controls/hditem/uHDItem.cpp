/*
 * Setters store what the host gives and ask for a repaint through changed(), and paintEvent lays
 * everything out afresh from those members, cutting one rectangle down step by step: number space,
 * frame, progress bar, picture, caption, then the text lines. Mouse and key input leaves as
 * signals; a left press either grows into a drag or ends as a click, and m_pressed tells which.
 * Drags over the display and drops are put to the host by signal, and the effect must be in the
 * reference when the emit returns, so handlers have to be connected directly.
 */
#include "uHDItem.h"

#include "audiostore/HDItem.h"
#include "vb/OleColour.h"

#include <QApplication>
#include <QDrag>
#include <QPointer>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <algorithm>
#include <cmath>

namespace controls {

namespace {

// Takes a set of buttons, so it serves the single button of a press as well as all those held
// during a drag: left and right together give 1 | 2 = 3.
int mouseButtonOf(Qt::MouseButtons buttons)
{
    // 1 left, 2 right, 4 middle, as the hosts test them.
    return (buttons.testFlag(Qt::LeftButton) ? 1 : 0) | (buttons.testFlag(Qt::RightButton) ? 2 : 0) |
           (buttons.testFlag(Qt::MiddleButton) ? 4 : 0);
}

int shiftOf(Qt::KeyboardModifiers modifiers)
{
    return (modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0) | (modifiers.testFlag(Qt::ControlModifier) ? 2 : 0) |
           (modifiers.testFlag(Qt::AltModifier) ? 4 : 0);
}

// A length in seconds as minutes, seconds and tenths; "" for none.
QString lengthText(float seconds)
{
    // The negated test turns away NaN along with zero and negative lengths.
    if (!(seconds > 0))
        return QString();
    // Rounded once to whole tenths before it is split, so a carry reaches the minutes: 59.96 s
    // becomes 600 tenths and reads 1:00.0, not 0:60.0.
    const int tenths = int(std::lround(seconds * 10));
    return QStringLiteral("%1:%2.%3")
        .arg(tenths / 600)
        .arg((tenths / 10) % 60, 2, 10, QLatin1Char('0'))
        .arg(tenths % 10);
}

// Whatever is neither a copy nor a move, such as the IgnoreAction of a cancelled drag, counts as
// 0.
int effectOf(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction:
        return 1;
    case Qt::MoveAction:
        return 2;
    default:
        return 0;
    }
}

} // namespace

uHDItem::uHDItem(QWidget *parent)
    : QWidget(parent)
    , m_titleFont(font())
    , m_descriptionFont(font())
    , m_background(palette().window().color())
{
    m_titleFont.setBold(true);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    // Measured after the title font is made bold. With the default border of 1, paintEvent takes 3
    // pixels off the top and 3 off the bottom, 6 of the 8 added here, so both lines fit while no
    // progress bar is shown.
    setMinimumHeight(QFontMetrics(m_titleFont).height() + QFontMetrics(m_descriptionFont).height() + 8);
}

uHDItem::~uHDItem() = default;

void uHDItem::changed()
{
    // Only the request to repaint is held back. The member is already stored, so a paint that
    // comes for another reason, such as the window being uncovered, draws the new value even while
    // redraw is off.
    if (m_redraw)
        update();
}

void uHDItem::setHDItem(std::shared_ptr<audiostore::HDItem> item)
{
    m_item = std::move(item);
    changed();
}

QString uHDItem::CartReference() const
{
    return m_item ? m_item->Reference() : QString();
}

void uHDItem::setDisplayStyle(int style)
{
    m_style = style == kStyleHighlighted ? kStyleHighlighted : kStyleNormal;
    changed();
}

void uHDItem::setRedraw(bool on)
{
    m_redraw = on;
    // Nothing records whether a change was held back, so switching on repaints in any case.
    if (on)
        update();
}

void uHDItem::setPlayState(bool playing)
{
    m_playing = playing;
    changed();
}

void uHDItem::setProgress(int percent)
{
    m_progress = std::clamp(percent, 0, 100);
    changed();
}

void uHDItem::setDisplayPicture(bool on)
{
    m_displayPicture = on;
    changed();
}

void uHDItem::setPictureFile(const QString &path)
{
    // The file is read here and not at each paint, so a picture changed on disk shows only once
    // its path is set again.
    m_picture = path.isEmpty() ? QPixmap() : QPixmap(path);
    changed();
}

void uHDItem::setLeaveNumberSpace(bool on)
{
    m_numberSpace = on;
    changed();
}

void uHDItem::setNumberSpaceWidth(int pixels)
{
    m_numberSpaceWidth = std::max(0, pixels);
    changed();
}

void uHDItem::setNumberSpaceAtRight(bool right)
{
    m_numberSpaceRight = right;
    changed();
}

void uHDItem::setNumberCaption(const QString &caption)
{
    m_numberCaption = caption;
    changed();
}

void uHDItem::setText(const QString &text)
{
    m_text = text;
    changed();
}

void uHDItem::setTitleFont(const QFont &font)
{
    m_titleFont = font;
    changed();
}

void uHDItem::setDescriptionFont(const QFont &font)
{
    m_descriptionFont = font;
    changed();
}

void uHDItem::setDisplayOptions(int options)
{
    m_options = options;
    changed();
}

void uHDItem::setDisplayOption(int option, bool on)
{
    // Goes through setDisplayOptions so that the repaint is asked for there. From the default 7,
    // switching doLength off gives 7 & ~2 = 5.
    setDisplayOptions(on ? (m_options | option) : (m_options & ~option));
}

void uHDItem::setBorderWidth(int pixels)
{
    m_border = std::max(0, pixels);
    changed();
}

void uHDItem::setBackgroundColour(const QColor &colour)
{
    m_background = colour;
    changed();
}

QString uHDItem::TitleLine() const
{
    if (!m_item)
        return m_text;
    QString title = m_item->Title().trimmed();
    // A blank title leaves the reference alone, without the colon; otherwise reference 12 with
    // title News gives "12: News".
    if (DisplayOption(doCartNumber))
        title = title.isEmpty() ? m_item->Reference() : m_item->Reference() + QStringLiteral(": ") + title;
    return title;
}

QString uHDItem::SecondLine() const
{
    if (!m_item || !DisplayOption(doSecondLine))
        return QString();
    const QString artist = m_item->Artist().trimmed();
    return artist.isEmpty() ? m_item->Description().trimmed() : artist;
}

QColor uHDItem::itemBackColour() const
{
    // Without an item, this and itemForeColour both take the palette's button pair, so panel and
    // text still belong together.
    if (!m_item)
        return palette().button().color();
    const QColor colour = ql::oleColourToQColor(m_item->BackColour());
    // darker(125) divides the brightness by 1.25, so a value of 200 is drawn as 160.
    return m_style == kStyleHighlighted ? colour.darker(125) : colour;
}

QColor uHDItem::itemForeColour() const
{
    return m_item ? ql::oleColourToQColor(m_item->ForeColour()) : palette().buttonText().color();
}

void uHDItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    QRect panel = rect();
    // The room kept for the host's number panel stays the background's.
    if (m_numberSpace && m_numberSpaceWidth > 0) {
        if (m_numberSpaceRight)
            panel.setRight(panel.right() - m_numberSpaceWidth);
        else
            panel.setLeft(panel.left() + m_numberSpaceWidth);
    }
    const QColor back = itemBackColour();
    const QColor fore = itemForeColour();
    painter.fillRect(panel, back);
    if (m_border > 0) {
        QPen pen(m_style == kStyleHighlighted ? palette().highlight().color() : back.darker(160));
        pen.setWidth(m_style == kStyleHighlighted ? m_border + 1 : m_border);
        painter.setPen(pen);
        // The pen is centred on the outline, so half its width is taken off to keep the outer half
        // inside the panel. The further 1 at right and bottom is there because drawRect reaches
        // one pixel past the rectangle's width: a 1 pixel pen on a 100 pixel panel gets a 99 pixel
        // rectangle and covers exactly 100.
        const int inset = pen.width() / 2;
        painter.drawRect(panel.adjusted(inset, inset, -inset - 1, -inset - 1));
    }
    // Uses m_border and not the pen's width, which is one more when highlighted, so the contents
    // keep their place when the style switches.
    QRect inner = panel.adjusted(m_border + 3, m_border + 2, -m_border - 3, -m_border - 2);

    if (m_playing) {
        // The part played, as a bar along the bottom.
        const int bar = std::max(3, inner.height() / 8);
        // QRect::bottom() is the last row inside the rectangle, hence the + 1: the bar's lowest
        // row is then the lowest row of inner.
        const QRect track(inner.left(), inner.bottom() - bar + 1, inner.width(), bar);
        painter.fillRect(track, back.darker(130));
        // Multiplied before dividing, as m_progress / 100 alone would be 0 until 100: a track of
        // 200 at 33 percent fills 66 pixels.
        painter.fillRect(QRect(track.left(), track.top(), track.width() * m_progress / 100, bar),
                         palette().highlight().color());
        // What follows is laid out above the bar, with one blank row between.
        inner.setBottom(track.top() - 2);
    }
    if (m_displayPicture && !m_picture.isNull() && inner.height() > 4) {
        // Fitted into a square as high as the room left, keeping its shape: with 40 pixels, a 200
        // by 100 picture becomes 40 by 20 and is drawn 10 pixels down. The text then starts 4
        // pixels to its right.
        const QPixmap scaled = m_picture.scaled(inner.height(), inner.height(), Qt::KeepAspectRatio,
                                                Qt::SmoothTransformation);
        painter.drawPixmap(inner.left(), inner.top() + (inner.height() - scaled.height()) / 2, scaled);
        inner.setLeft(inner.left() + scaled.width() + 4);
    }
    // The pen may still be the frame's, so it is set back before any text is drawn.
    painter.setPen(fore);
    if (!m_numberCaption.isEmpty()) {
        QFont numberFont = m_titleFont;
        numberFont.setBold(true);
        painter.setFont(numberFont);
        const QFontMetrics metrics(numberFont);
        // drawText at a point takes that point as the baseline, so the ascent is added to bring
        // the top of the letters to the top of inner.
        painter.drawText(inner.topLeft() + QPoint(0, metrics.ascent()), m_numberCaption);
        inner.setLeft(inner.left() + metrics.horizontalAdvance(m_numberCaption) + 6);
    }

    const QFontMetrics titleMetrics(m_titleFont);
    const QFontMetrics lineMetrics(m_descriptionFont);
    const QString second = SecondLine();
    const int linesHeight = titleMetrics.height() + (second.isEmpty() ? 0 : lineMetrics.height());
    // Centres the lines as one block: 40 pixels of room and lines of 16 and 14 start 5 pixels
    // down. If the lines are higher than the room they start at the top, so the title is what
    // stays visible.
    int top = inner.top() + std::max(0, (inner.height() - linesHeight) / 2);
    QRect titleRect(inner.left(), top, inner.width(), titleMetrics.height());
    const QString length = m_item && DisplayOption(doLength) ? lengthText(m_item->Duration()) : QString();
    painter.setFont(m_titleFont);
    // The length is drawn first and its width taken off titleRect, so a long title is cut with
    // dots before it instead of running under it.
    if (!length.isEmpty()) {
        painter.drawText(titleRect, Qt::AlignRight | Qt::AlignVCenter, length);
        titleRect.setRight(titleRect.right() - titleMetrics.horizontalAdvance(length) - 8);
    }
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(TitleLine(), Qt::ElideRight, titleRect.width()));
    if (!second.isEmpty()) {
        painter.setFont(m_descriptionFont);
        // Starts again from inner's full width, since the length narrows only the title line.
        const QRect lineRect(inner.left(), titleRect.bottom() + 1, inner.width(), lineMetrics.height());
        painter.drawText(lineRect, Qt::AlignLeft | Qt::AlignVCenter,
                         lineMetrics.elidedText(second, Qt::ElideRight, lineRect.width()));
    }
}

void uHDItem::mousePressEvent(QMouseEvent *event)
{
    // Each button sets the press, but only the left one can start a drag or activate. Both members
    // are set before the signal, so a handler finds them in place.
    m_pressAt = event->position().toPoint();
    m_pressed = true;
    emit MouseDown(mouseButtonOf(event->button()), shiftOf(event->modifiers()), float(event->position().x()),
                   float(event->position().y()));
}

void uHDItem::mouseMoveEvent(QMouseEvent *event)
{
    // A move event's button() is NoButton, so the held buttons are asked instead.
    if (!m_pressed || !(event->buttons() & Qt::LeftButton))
        return;
    // Small shakes of the hand stay a click: with a start distance of 10, a move of 3 across and 4
    // down counts 7 and starts nothing.
    if ((event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before the drag, so later moves start no second one and the release is no click.
    // This holds even if StartDrag finds nothing to drag.
    m_pressed = false;
    StartDrag();
}

void uHDItem::mouseReleaseEvent(QMouseEvent *event)
{
    // Worked out before the flag is cleared. A release outside the display calls the click off,
    // though MouseUp is still sent.
    const bool clicked = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    emit MouseUp(mouseButtonOf(event->button()), shiftOf(event->modifiers()), float(event->position().x()),
                 float(event->position().y()));
    if (clicked && event->button() == Qt::LeftButton)
        emit Activated();
}

void uHDItem::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Delete:
        emit RemoveRequest();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit Activated();
        return;
    default:
        // The base class leaves the key unaccepted, so it goes on to the parent.
        QWidget::keyPressEvent(event);
    }
}

int uHDItem::StartDrag()
{
    const QString cart = CartReference();
    // Without a cart, a text maker or a text the call ends at 0, and neither DragStart nor
    // DragCompleted is sent.
    if (cart.isEmpty() || !m_dragTextMaker)
        return 0;
    QString text = m_dragTextMaker(cart);
    if (text.isEmpty())
        return 0;
    emit DragStart(text);
    auto *drag = new QDrag(this);
    auto *data = new QMimeData;
    data->setText(text);
    // The drag takes ownership of the data; Qt disposes of the drag once it is over.
    drag->setMimeData(data);
    // The drag runs a loop of its own, in which the item may go.
    const QPointer<uHDItem> alive(this);
    // Kept in a local variable so it can be returned even when the item is gone.
    const int effect = effectOf(drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction));
    if (alive)
        emit DragCompleted(effect);
    return effect;
}

void uHDItem::dragEnterEvent(QDragEnterEvent *event)
{
    int effect = 0;
    const QPointF at = event->position();
    emit DragOver(event->mimeData(), effect, mouseButtonOf(event->buttons()), shiftOf(event->modifiers()),
                  float(at.x()), float(at.y()), 0);
    // The display must take the enter to hear the moves and the drop.
    event->setDropAction(effect == 2 ? Qt::MoveAction : Qt::CopyAction);
    if (effect != 0)
        event->accept();
    else
        event->ignore();
}

void uHDItem::dragMoveEvent(QDragMoveEvent *event)
{
    // The host is asked anew at each move, so its answer can depend on the position.
    int effect = 0;
    const QPointF at = event->position();
    emit DragOver(event->mimeData(), effect, mouseButtonOf(event->buttons()), shiftOf(event->modifiers()),
                  float(at.x()), float(at.y()), 2);
    if (effect == 0) {
        event->ignore();
        return;
    }
    // 2 means move and any other answer but 0 means copy. Plain accept() keeps this action, where
    // acceptProposedAction() would put the proposed one back.
    event->setDropAction(effect == 2 ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}

void uHDItem::dragLeaveEvent(QDragLeaveEvent *)
{
    // The signal needs a variable to refer to; whatever the host writes there is dropped, as a
    // leave cannot be refused.
    int effect = 0;
    emit DragOver(nullptr, effect, 0, 0, 0.0f, 0.0f, 1);
}

void uHDItem::dropEvent(QDropEvent *event)
{
    // Starts at 0 again: the answer given while dragging over does not carry over to the drop, so
    // a host that handles only DragOver gets no drop.
    int effect = 0;
    const QPointF at = event->position();
    emit DragDrop(event->mimeData(), effect, mouseButtonOf(event->buttons()), shiftOf(event->modifiers()),
                  float(at.x()), float(at.y()));
    if (effect == 0) {
        event->ignore();
        return;
    }
    event->setDropAction(effect == 2 ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}

} // namespace controls
