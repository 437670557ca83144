#pragma once
// The story picture strip: a caption that counts the pictures, a column of
// picture cells (uStoryImage) in a clipped, scrolled area, a scroll bar, an
// Add button and a refresh button. It keeps one selection (pointer and arrow
// keys), offers "Edit..." on a cell's pop-up menu and passes drops on. It
// changes no story and no file: every request goes to the host as a signal,
// and the host fills the strip again.
//
//   strip.setAutoRedraw(false);
//   strip.Clear();
//   strip.setLocked(locked);
//   for (const QString &path : pictures) strip.AddImage(path);
//   strip.setAutoRedraw(true);
//
// Positions are kept in twips, as the layout gives them; the scroll bar's
// unit is one twip. Keys and drops are handled in uStoryImagesInput.cpp.

#include <QImage>
#include <QStringList>
#include <QWidget>
#include <vector>

class QLabel;
class QMenu;
class QMimeData;
class QPushButton;
class QScrollBar;
class QToolButton;

namespace newscore {

class uStoryImage;

class uStoryImages : public QWidget {
    Q_OBJECT
public:
    explicit uStoryImages(QWidget *parent = nullptr);
    ~uStoryImages() override;

    void Clear();
    void Refresh();
    void Redraw();
    // Adds a cell for the file at the bottom; False when the error path ran
    // (the problem was reported).
    bool AddImage(const QString &Filepath);

    bool Locked() const { return m_locked; }
    void setLocked(bool locked);
    int ImageCount() const { return m_imageCount; }
    bool AutoRedraw() const { return m_autoRedraw; }
    void setAutoRedraw(bool on);

    // The cell at a position, 1 for the top one; nullptr outside 1..count.
    uStoryImage *Cell(int index) const;
    // Where the cells' holder stands inside the visible window, in twips.
    int ImagesTop() const { return m_imagesTop; }
    int ImagesHeight() const { return m_imagesHeight; }
    int ContainerHeight() const;
    int CellTop(int index) const;

signals:
    void ImageDblClick(const QString &ImagePath);
    void AddImageClicked();
    void EditImage(int UIIndex, const QString &ImagePath);
    void RemoveImageClicked(int UIIndex, const QString &ImagePath);
    void ImageDownClicked(int UIIndex, const QString &ImagePath);
    void ImageUpClicked(int UIIndex, const QString &ImagePath);
    // Effect starts as the drag's possible actions (Qt::DropActions); the
    // host sets the answer (0 none, Qt::CopyAction, ...), which the strip
    // gives back to the drag. X and Y are twips within the box that got it;
    // State is 0 on entering, 1 on leaving, 2 over.
    void OLEDragDrop(const QMimeData *Data, int &Effect, int Button, int Shift, float X, float Y);
    void OLEDragOver(const QMimeData *Data, int &Effect, int Button, int Shift, float X, float Y, int State);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layOut();
    void UpdateScrollBar();
    void placeImages();
    void placeCell(int index);
    void paintImages(QWidget *target);
    void cellMouseDown(uStoryImage *cell, int button, float x, float y);
    void selectOnly(int index);
    void moveSelection(int step);
    void keyReleased(int key);
    void editSelected();
    bool dragEvent(QWidget *box, QEvent *event);
    int tw(int pixels) const;
    int px(double twips) const;

    int m_imageCount = 0;
    bool m_autoRedraw = false;
    bool m_locked = false;

    // ctlImages: element 0 is the hidden template, 1..n the cells.
    std::vector<uStoryImage *> m_cells;
    std::vector<int> m_cellTops; // twips, same indices
    int m_imagesTop = 0;         // picImages, twips
    int m_imagesHeight = 0;
    QImage m_imagesSurface; // picImages as drawn: background and selection frame

    QLabel *lblCaption = nullptr;
    QWidget *picContainer = nullptr;
    QWidget *picImages = nullptr;
    QScrollBar *fsbMain = nullptr;
    QPushButton *cmdAdd = nullptr;
    QToolButton *cmdRefresh = nullptr;
    QMenu *mnuPopup = nullptr;
};

} // namespace newscore
