#pragma once
// One cart player on the bulletin reader: a cell with a background picture
// (next, waiting or now playing), the cart's title, a green progress bar and
// the time. Pressing or double-clicking the cell asks for the cart's link.

#include <QFrame>
#include <QPixmap>
#include <QString>

namespace desk {

class ReaderPlayerCell : public QFrame {
    Q_OBJECT
public:
    ReaderPlayerCell(const QString &link, QWidget *parent = nullptr);

    QString Link() const { return m_link; }
    // The picture drawn behind the cell, by its file name ("Player.gif" ...).
    void SetPicture(const QString &fileName);
    QString Picture() const { return m_pictureName; }
    // Its picture's size, as far as the reader leaves room for it.
    QSize sizeHint() const override { return maximumSize().boundedTo(QSize(4096, 4096)); }

signals:
    void LinkRequested(const QString &link);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QString m_link;
    QString m_pictureName;
    QPixmap m_picture;
};

// The folder of the reader's player pictures.
QString ReaderImagesFolder();

} // namespace desk
