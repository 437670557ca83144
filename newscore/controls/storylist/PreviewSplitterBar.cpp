#include "PreviewSplitterBar.h"

#include <QMouseEvent>

namespace newscore {

PreviewSplitterBar::PreviewSplitterBar(QWidget *parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::HLine);
    setFrameShadow(QFrame::Raised);
    setCursor(Qt::SizeVerCursor);
}

void PreviewSplitterBar::mousePressEvent(QMouseEvent *event)
{
    emit MouseDown(event->button(), qRound(event->position().y()));
}

void PreviewSplitterBar::mouseMoveEvent(QMouseEvent *event)
{
    emit MouseMove(event->buttons(), qRound(event->position().y()));
}

void PreviewSplitterBar::mouseReleaseEvent(QMouseEvent *event)
{
    emit MouseUp(event->button(), qRound(event->position().y()));
}

} // namespace newscore
