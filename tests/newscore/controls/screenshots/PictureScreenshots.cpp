// Shows the picture strip and the picture editor on a real X server and saves
// them as <folder>/uStoryImages-uImageEditor.png, for a person to look at: a
// strip of three pictures with the second selected, and the editor in its
// normal view (frame and size labels) during a crop drag.
//   xvfb-run -a newscore_picture_screenshots <folder>

#include "TestEnvironment.h"
#include "WindowPicture.h"

#include "newscore/controls/pictures/uImageEditor.h"
#include "newscore/controls/pictures/uStoryImage.h"
#include "newscore/controls/pictures/uStoryImages.h"

#include <QApplication>
#include <QDir>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// A landscape of sky, hills and a sun, so the thumbnails and the editor show
// a real picture.
QString paintPicture(const QTemporaryDir &place, const QString &name, QSize size, const QColor &sky, const QColor &land,
                     bool sun)
{
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient air(0, 0, 0, size.height());
    air.setColorAt(0, sky.darker(140));
    air.setColorAt(1, sky.lighter(130));
    painter.fillRect(picture.rect(), air);
    if (sun) {
        painter.setBrush(QColor(255, 210, 60));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(size.width() * 0.75, size.height() * 0.28), size.height() * 0.12,
                            size.height() * 0.12);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(land);
    QPainterPath hills;
    hills.moveTo(0, size.height());
    hills.lineTo(0, size.height() * 0.65);
    hills.cubicTo(size.width() * 0.3, size.height() * 0.45, size.width() * 0.6, size.height() * 0.8, size.width(),
                  size.height() * 0.6);
    hills.lineTo(size.width(), size.height());
    painter.drawPath(hills);
    painter.end();
    const QString path = place.filePath(name);
    picture.save(path);
    return path;
}

void mouse(QWidget *target, QEvent::Type type, QPointF at)
{
    QMouseEvent event(type, at, target->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
    QApplication::sendEvent(target, &event);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testsupport::TestEnvironment environment;
    const QString folder = testsupport::screenshotFolder(argc, argv);
    QTemporaryDir place;
    const QString harbour =
        paintPicture(place, QStringLiteral("harbour.jpg"), {640, 400}, QColor(70, 130, 200), QColor(40, 110, 60), true);
    const QString council =
        paintPicture(place, QStringLiteral("council.bmp"), {480, 360}, QColor(200, 120, 70), QColor(90, 70, 50), true);
    const QString match =
        paintPicture(place, QStringLiteral("match.jpg"), {400, 300}, QColor(120, 120, 140), QColor(30, 140, 40), false);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Story pictures"));
    window.resize(1140, 620);
    newscore::uStoryImages strip(&window);
    strip.setGeometry(8, 8, 250, 604);
    strip.setAutoRedraw(false);
    strip.Clear();
    for (const QString &path : {harbour, council, match})
        strip.AddImage(path);
    strip.setAutoRedraw(true);

    newscore::uImageEditor editor(&window);
    editor.setGeometry(266, 8, 866, 604);
    editor.SetOutputSize(480, 320);
    editor.setCanvasBackColour(QColor(20, 20, 20));
    editor.setOutputFile(place.filePath(QStringLiteral("story.bmp")));
    editor.LoadImage(harbour);
    window.show();
    QApplication::processEvents();

    // The second picture selected, as a click on it leaves it.
    mouse(strip.Cell(2), QEvent::MouseButtonPress, {30, 20});
    mouse(strip.Cell(2), QEvent::MouseButtonRelease, {30, 20});
    // A crop drag in progress.
    editor.findChild<QPushButton *>(QStringLiteral("cmdCrop"))->click();
    QWidget *preview = editor.Preview();
    const QPointF from(editor.CanvasLeft() + 160, editor.CanvasTop() + 60);
    mouse(preview, QEvent::MouseButtonPress, from);
    mouse(preview, QEvent::MouseMove, from + QPointF(220, 120));

    const bool saved = testsupport::saveWindowPicture(&window, folder, QStringLiteral("uStoryImages-uImageEditor"));
    if (!saved)
        std::fprintf(stderr, "the picture window was not saved\n");
    return saved ? 0 : 1;
}
