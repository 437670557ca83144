#pragma once
// The hover button: a flat button showing a picture (icon()) and a caption
// (text()) with a tooltip (toolTip()), drawn raised while the pointer is over
// it and sunken while pressed.
//
// Its style says how it keeps its pressed state:
//   Push    pressed only while the mouse button is held down;
//   Check   each click toggles it;
//   Option  a click presses it and it stays pressed; pressing one option
//           button (by a click or by setPressed) releases the other option
//           buttons of the same parent with the same OptionGroup.
//
// With DropMode Manual a drag over the button raises DragOver with the
// dragged data and a by-reference effect that comes in as Qt::IgnoreAction;
// the drag is offered the effect the host answers, and a drop is accepted only
// when the host's DragDrop handler answers an effect. The button never takes
// a drop by itself. With DropMode None drags pass the button by.
//
// Clicked (QAbstractButton::clicked) comes from the left mouse button and the
// keyboard; MouseUp reports every mouse button released over the button, so a
// host can open a menu on the right one.

#include <QAbstractButton>
#include <QColor>
#include <qnamespace.h>

class QMimeData;

namespace controls {

class uHoverButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class ButtonStyle { Push = 0, Check = 1, Option = 2 };
    enum class DropMode { None = 0, Manual = 1 };

    explicit uHoverButton(QWidget *parent = nullptr);
    uHoverButton(const QString &caption, QWidget *parent = nullptr);
    ~uHoverButton() override;

    ButtonStyle Style() const { return m_style; }
    void setStyle(ButtonStyle style);
    // QWidget's own setStyle (the widget style) stays reachable.
    using QWidget::setStyle;
    int OptionGroup() const { return m_group; }
    void setOptionGroup(int group) { m_group = group; }
    // The kept pressed state of a Check or Option button (a Push button is
    // never kept pressed). Pressing an Option button releases the others of
    // its group; releasing one presses none.
    bool Pressed() const { return isChecked(); }
    void setPressed(bool pressed) { setChecked(pressed); }

    DropMode dropMode() const { return m_dropMode; }
    void setDropMode(DropMode mode);

    // The face colour; an invalid colour (the default) takes the palette's.
    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor &colour);
    // Where the picture and caption sit: centred (the default) or from the
    // left edge; with Qt::AlignTop the caption stands at the top.
    Qt::Alignment CaptionAlignment() const { return m_alignment; }
    void setCaptionAlignment(Qt::Alignment alignment);

    // True while the pointer is over the button.
    bool Hovered() const { return m_hovered; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Something is dragged over the button (DropMode Manual): the host sets
    // Effect to what a drop would do, or leaves Qt::IgnoreAction.
    void DragOver(const QMimeData *Data, Qt::DropAction &Effect);
    // It was dropped there; the drop is accepted with the effect the host
    // answers, refused when it leaves Qt::IgnoreAction.
    void DragDrop(const QMimeData *Data, Qt::DropAction &Effect);
    // A mouse button was released over the button.
    void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, const QPoint &Position);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void nextCheckState() override;

private:
    void releaseOthersOfGroup();

    ButtonStyle m_style = ButtonStyle::Push;
    int m_group = 0;
    DropMode m_dropMode = DropMode::None;
    QColor m_backColor;
    Qt::Alignment m_alignment = Qt::AlignCenter;
    bool m_hovered = false;
};

} // namespace controls
