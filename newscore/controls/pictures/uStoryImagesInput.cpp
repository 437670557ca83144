// The picture strip's keys, its pointer presses outside the cells and the
// drops it passes to its host.

#include "uStoryImages.h"

#include "ShiftState.h"
#include "uStoryImage.h"

#include "vb/Twips.h"
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>

namespace newscore {

namespace {

// The VB-style states of a drag over the strip.
constexpr int kDragEnter = 0;
constexpr int kDragLeave = 1;
constexpr int kDragOver = 2;

// The one action the host's answer allows, in order of preference.
Qt::DropAction chosenAction(int effect)
{
    for (Qt::DropAction action : {Qt::CopyAction, Qt::MoveAction, Qt::LinkAction})
        if (effect & action)
            return action;
    return Qt::IgnoreAction;
}

} // namespace

void uStoryImages::keyReleaseEvent(QKeyEvent *event)
{
    if (!event->isAutoRepeat())
        keyReleased(event->key());
}

void uStoryImages::keyReleased(int key)
{
    if (key == Qt::Key_F5)
        Redraw();
    else if (key == Qt::Key_Up)
        moveSelection(-1);
    else if (key == Qt::Key_Down)
        moveSelection(1);
}

// The first selected cell that has a neighbour that way hands the selection on.
void uStoryImages::moveSelection(int step)
{
    const int first = step < 0 ? 2 : 1;
    const int last = step < 0 ? m_imageCount : m_imageCount - 1;
    for (int i = first; i <= last; ++i) {
        if (Cell(i)->Selected()) {
            Cell(i)->setSelected(false);
            Cell(i + step)->setSelected(true);
            Redraw();
            return;
        }
    }
}

bool uStoryImages::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QWidget *>(watched);
    if (box != picImages && box != picContainer)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint:
        paintImages(box);
        return true;
    case QEvent::MouseButtonPress:
        // Outside the cells: the selection goes.
        selectOnly(0);
        return false;
    case QEvent::KeyRelease:
        if (!static_cast<QKeyEvent *>(event)->isAutoRepeat())
            keyReleased(static_cast<QKeyEvent *>(event)->key());
        return true;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        return dragEvent(box, event);
    default:
        return QWidget::eventFilter(watched, event);
    }
}

// The host answers through Effect; that answer goes back to the drag.
bool uStoryImages::dragEvent(QWidget *box, QEvent *event)
{
    if (event->type() == QEvent::DragLeave) {
        int effect = 0;
        emit OLEDragOver(nullptr, effect, 0, 0, 0, 0, kDragLeave);
        return true;
    }
    auto *drop = static_cast<QDropEvent *>(event);
    const QPointF at = drop->position();
    const auto twipsX = static_cast<float>(std::lround(at.x() * ql::kTwipsPerInch / box->logicalDpiX()));
    const auto twipsY = static_cast<float>(std::lround(at.y() * ql::kTwipsPerInch / box->logicalDpiY()));
    const int button = static_cast<int>(drop->buttons());
    const int shift = shiftStateOf(drop->modifiers());
    int effect = static_cast<int>(drop->possibleActions());
    if (event->type() == QEvent::Drop)
        emit OLEDragDrop(drop->mimeData(), effect, button, shift, twipsX, twipsY);
    else
        emit OLEDragOver(drop->mimeData(), effect, button, shift, twipsX, twipsY,
                         event->type() == QEvent::DragEnter ? kDragEnter : kDragOver);
    const Qt::DropAction action = chosenAction(effect);
    if (action == Qt::IgnoreAction) {
        // An entering drag is still taken, so the host is asked again as it moves.
        drop->setDropAction(Qt::IgnoreAction);
        if (event->type() == QEvent::DragEnter)
            drop->accept();
        else
            drop->ignore();
    } else {
        drop->setDropAction(action);
        drop->accept();
    }
    return true;
}

} // namespace newscore
