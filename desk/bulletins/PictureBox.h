#pragma once
// A box that paints the picture it is given, as the design's picture boxes
// kept what was drawn on them (the bulletin clocks are drawn into an image).

#include <QImage>
#include <QWidget>

namespace desk {

class PictureBox : public QWidget {
public:
    // The picture is the owner's and must outlive the box.
    PictureBox(QWidget *parent, const QImage *picture);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QImage *m_picture;
};

} // namespace desk
