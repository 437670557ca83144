#pragma once
// The area behind the item windows: filled with the colour of the logo's
// top left pixel, the logo in its lower right corner (20 pixels in from the
// right, 12 up from the bottom) and, while no news database is open, a line
// in the middle saying how to open one. Redrawn whenever the area changes
// size, as the area's own background, so it never flickers.
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>

class QMdiArea;

namespace desk {

class BackgroundLogo : public QObject {
public:
    explicit BackgroundLogo(QMdiArea &area, QImage logo = BuiltInLogo());
    // The line in the middle; empty for none.
    void setNotice(const QString &notice);
    QString Notice() const { return m_notice; }

    // The program's own logo: its name on the background colour.
    static QImage BuiltInLogo();
    // Where a logo of that size stands in an area of that size.
    static QPoint LogoPosition(QSize area, QSize logo);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void DrawBackgroundLogo();
    QMdiArea &m_area;
    QImage m_logo;
    QString m_notice;
};

} // namespace desk
