#pragma once
// One cell of the story picture strip: a picture file shown as a thumbnail
// stretched to the cell's width, the cell taking the picture's proportions,
// with move up, move down and remove buttons on it. The cell shows a file and
// reports clicks with its position and path; the strip (uStoryImages) places
// it, sets its flags and decides what the clicks do.
//
// Sizes seen by the strip are the widget's own, in pixels; the strip turns
// them into twips through the foundation's twips helper.

#include <QImage>
#include <QString>
#include <QWidget>

class QLabel;

namespace newscore {

class uStoryImage : public QWidget {
    Q_OBJECT
public:
    explicit uStoryImage(QWidget *parent = nullptr);
    ~uStoryImage() override;

    // Draws the thumbnail and takes the picture's proportions at the width
    // the cell has; nothing before a picture was loaded.
    void Redraw();

    // Loading a path reads the picture from the file again, even the same
    // path; a file that cannot be read is traced and changes nothing shown.
    QString Filename() const { return m_fileName; }
    void setFilename(const QString &path);

    bool AutoRedraw() const { return m_autoRedraw; }
    void setAutoRedraw(bool on);
    // Position in the strip, 1 for the top cell.
    int UIIndex() const { return m_uiIndex; }
    void setUIIndex(int index);
    bool Locked() const { return m_locked; }
    void setLocked(bool locked);
    bool IsLast() const { return m_isLast; }
    void setIsLast(bool last);
    // A plain flag: the strip draws the selection frame.
    bool Selected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }

    // What the cell shows, for its strip's tests and screenshots.
    const QImage &Surface() const { return m_surface; }
    bool HasPicture() const { return !m_picture.isNull(); }

signals:
    // Button: 1 left, 2 right, 4 middle; Shift: 1 shift, 2 control, 4 alt;
    // X and Y in pixels from the cell's top left corner.
    void MouseDown(int Button, int Shift, float X, float Y);
    void ImageDblClick(const QString &ImagePath);
    void RemoveImageClick(int UIIndex, const QString &ImagePath);
    void UpClicked(int UIIndex, const QString &ImagePath);
    void DownClicked(int UIIndex, const QString &ImagePath);
    // KeyCode is Qt's key (Qt::Key_Up, ...).
    void KeyUp(int KeyCode, int Shift);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void placeButtons();
    void applyButtonRule();

    QString m_fileName;
    QImage m_picture;
    QImage m_surface; // what the cell drew; the paint event shows it
    bool m_drawing = false;
    bool m_autoRedraw = false;
    int m_uiIndex = 0;
    bool m_locked = false;
    bool m_isLast = false;
    bool m_selected = false;

    QLabel *imgUp = nullptr;
    QLabel *imgDown = nullptr;
    QLabel *imgRemove = nullptr;
};

} // namespace newscore
