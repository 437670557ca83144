#pragma once
// The item display: one cart of the audio store drawn as a small panel, its
// title on the first line and its artist or description on the second, in
// the item's own colours. The list players show their entries with it, the
// move or copy dialog its two carts, and the instant-cart window its twenty
// buttons, so it carries what each of them asks:
//   - an item (or none), a display style (16 normal, 32 highlighted), a Tag
//     of the host's, and a redraw switch that holds drawing while a host
//     sets several members;
//   - a play state and a progress bar, the cart's picture, a number caption
//     in the top left corner, room kept for a number panel the host lays
//     over the display (the three number-space members), a text shown while
//     there is no item, the two fonts and the display options;
//   - events: a plain activation (a click, Enter or Space), mouse down and
//     up, the remove request (Delete), and drag and drop: a drag started on
//     a display with an item carries the cart's drag text, which the host
//     may add to; drags over and drops are the host's to answer, and the
//     host hears how its drag ended.
// Effects are 0 none, 1 copy, 2 move. Shift states: 1 Shift, 2 Ctrl, 4 Alt.

#include <QFont>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QMimeData;

namespace audiostore {
class HDItem;
}

namespace controls {

class uHDItem : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStyleNormal = 16;
    static constexpr int kStyleHighlighted = 32;

    // Display options, one bit each.
    enum DisplayOption : int {
        doCartNumber = 0x1,  // the cart number before the title
        doLength = 0x2,      // the item's length at the right of the title line
        doSecondLine = 0x4,  // the artist (or description) line
    };
    static constexpr int kDefaultOptions = doCartNumber | doLength | doSecondLine;

    explicit uHDItem(QWidget *parent = nullptr);
    ~uHDItem() override;

    // The item shown, null for none.
    std::shared_ptr<audiostore::HDItem> HDItem() const { return m_item; }
    void setHDItem(std::shared_ptr<audiostore::HDItem> item);
    // The item's cart number, "" without an item.
    QString CartReference() const;

    // 16 normal, 32 highlighted; any other value is taken as 16.
    int DisplayStyle() const { return m_style; }
    void setDisplayStyle(int style);
    QString Tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }
    // Off: changes are kept and drawn when it is switched on again.
    bool Redraw() const { return m_redraw; }
    void setRedraw(bool on);

    // --- Playing ---------------------------------------------------------------
    bool PlayState() const { return m_playing; }
    void setPlayState(bool playing);
    // Percent played, 0 to 100 (values outside are brought inside).
    int Progress() const { return m_progress; }
    void setProgress(int percent);

    // --- Picture, number, text and fonts --------------------------------------
    bool DisplayPicture() const { return m_displayPicture; }
    void setDisplayPicture(bool on);
    // The cart's picture file; "" or a file that is no picture: none.
    void setPictureFile(const QString &path);
    bool HasPicture() const { return !m_picture.isNull(); }
    // Room kept free at one side for a number panel the host lays over the
    // display: on or off, its width in pixels, at the right (else the left).
    bool LeaveNumberSpace() const { return m_numberSpace; }
    void setLeaveNumberSpace(bool on);
    int NumberSpaceWidth() const { return m_numberSpaceWidth; }
    void setNumberSpaceWidth(int pixels);
    bool NumberSpaceAtRight() const { return m_numberSpaceRight; }
    void setNumberSpaceAtRight(bool right);
    // Drawn in the top left corner ("" for none).
    QString NumberCaption() const { return m_numberCaption; }
    void setNumberCaption(const QString &caption);
    // Shown in place of the item while there is none.
    QString Text() const { return m_text; }
    void setText(const QString &text);
    QFont TitleFont() const { return m_titleFont; }
    void setTitleFont(const QFont &font);
    QFont DescriptionFont() const { return m_descriptionFont; }
    void setDescriptionFont(const QFont &font);
    // DisplayOption bits.
    int DisplayOptions() const { return m_options; }
    void setDisplayOptions(int options);
    bool DisplayOption(int option) const { return (m_options & option) != 0; }
    void setDisplayOption(int option, bool on);
    // Width of the frame in pixels, 0 for none.
    int BorderWidth() const { return m_border; }
    void setBorderWidth(int pixels);
    // The colour behind the display, around the item's own panel.
    void setBackgroundColour(const QColor &colour);

    // The lines as drawn (for hosts that show them elsewhere, and tests).
    QString TitleLine() const;
    QString SecondLine() const;

    // Writes the drag text of a cart; drags start only once it is given.
    using DragTextMaker = std::function<QString(const QString &cart)>;
    void setDragTextMaker(DragTextMaker maker) { m_dragTextMaker = std::move(maker); }
    // Starts the drag of the shown cart as a drag from the pointer would (a
    // host's keyboard command, and tests): the effect it ended with.
    int StartDrag();

signals:
    void Activated();
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    void RemoveRequest();
    // The drag text by reference: the host may add its own pairs.
    void DragStart(QString &DragText);
    // State: 0 enter, 1 leave (no data), 2 over. Effect comes in 0.
    void DragOver(const QMimeData *Data, int &Effect, int Button, int Shift, float X, float Y, int State);
    void DragDrop(const QMimeData *Data, int &Effect, int Button, int Shift, float X, float Y);
    void DragCompleted(int Effect);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void changed();
    QColor itemBackColour() const;
    QColor itemForeColour() const;

    std::shared_ptr<audiostore::HDItem> m_item;
    int m_style = kStyleNormal;
    QString m_tag;
    bool m_redraw = true;
    bool m_playing = false;
    int m_progress = 0;
    bool m_displayPicture = false;
    QPixmap m_picture;
    bool m_numberSpace = false;
    int m_numberSpaceWidth = 0;
    bool m_numberSpaceRight = false;
    QString m_numberCaption;
    QString m_text;
    QFont m_titleFont;
    QFont m_descriptionFont;
    int m_options = kDefaultOptions;
    int m_border = 1;
    QColor m_background;
    DragTextMaker m_dragTextMaker;
    QPoint m_pressAt;
    bool m_pressed = false;
};

} // namespace controls
