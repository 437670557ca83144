#pragma once
// The bar above the story list's preview pane that the person drags to
// change the pane's height. It only reports the mouse, in pixels relative to
// itself; the list works out and limits the height.

#include <QFrame>

namespace newscore {

class PreviewSplitterBar : public QFrame {
    Q_OBJECT
public:
    explicit PreviewSplitterBar(QWidget *parent = nullptr);

signals:
    void MouseDown(Qt::MouseButton button, int y);
    void MouseMove(Qt::MouseButtons buttons, int y);
    void MouseUp(Qt::MouseButton button, int y);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace newscore
