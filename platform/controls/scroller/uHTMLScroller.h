#pragma once
// The HTML scroller: one line of rich text that scrolls from right to left
// across the control, over and over, like a news ticker. The host writes the
// text (a small HTML fragment of links); a click on a link raises
// BeforeNavigate with the address and a cancel flag, and the host decides
// what to open. The control itself never navigates and never loads anything:
// images and other resources the HTML names stay unloaded.
//
// scrollamount is how many pixels the text moves at each step, scrolldelay
// the milliseconds between steps. The text stands still while the pointer is
// over the control, so a moving link can be clicked, and while the control is
// hidden.

#include <QTimer>
#include <QWidget>
#include <memory>

class QTextDocument;

namespace controls {

class uHTMLScroller : public QWidget {
    Q_OBJECT
public:
    explicit uHTMLScroller(QWidget *parent = nullptr);
    ~uHTMLScroller() override;

    // The HTML scrolled; setting it starts the line again at the right edge
    // (unchanged text keeps its place).
    QString HTML() const { return m_html; }
    void setHTML(const QString &html);
    // The text as a person reads it, without markup.
    QString PlainText() const;

    int scrollamount() const { return m_amount; }
    void setScrollamount(int pixels);
    int scrolldelay() const { return m_timer.interval(); }
    void setScrolldelay(int milliseconds);

    // Where the line starts, in pixels from the control's left edge (the
    // width of the control when a new text starts, below 0 once it has
    // begun to leave on the left).
    int TextLeft() const;
    // The width of the whole line in pixels.
    int TextWidth() const;
    // Moves the text one step, as the timer does.
    void Step();
    // True while the timer moves the text.
    bool Scrolling() const { return m_timer.isActive(); }
    // The address of the link at a point of the control; "" when none.
    QString LinkAt(const QPoint &point) const;
    // Where the first link with that address stands now, or an empty
    // rectangle (the test's and the host's way to point at it).
    QRect LinkRect(const QString &address) const;

    QSize sizeHint() const override;

signals:
    // A link was clicked. Cancel comes in false; the control never follows
    // the link whatever the host answers.
    void BeforeNavigate(const QString &URL, bool &Cancel);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void restart();
    void updateTimer();
    QPointF textOrigin() const;

    std::unique_ptr<QTextDocument> m_document;
    QString m_html;
    QTimer m_timer;
    int m_amount = 1;
    // Pixels the line has moved since it started at the right edge.
    int m_travelled = 0;
    bool m_hovered = false;
    QString m_pressedLink;
};

} // namespace controls
