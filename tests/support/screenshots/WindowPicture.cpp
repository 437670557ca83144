#include "WindowPicture.h"

#include "services/AccessibleNames.h"

#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <cstdio>

namespace testsupport {

bool saveWindowPicture(QWidget *window, const QString &folder, const QString &name, int settleMs)
{
    if (!QTest::qWaitForWindowExposed(window, 5000))
        std::fprintf(stderr, "%s was never shown\n", qPrintable(name));
    QTest::qWait(settleMs);
    const QPixmap picture = window->screen()->grabWindow(window->winId());
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (picture.isNull() || !picture.save(path)) {
        std::fprintf(stderr, "could not save %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s (%dx%d)\n", qPrintable(path), picture.width(), picture.height());
    // What a screen reader would find unnamed in the window fails it too.
    const QStringList unnamed = services::UnnamedControls(*window);
    for (const QString &control : unnamed)
        std::fprintf(stderr, "%s: no accessible name on %s\n", qPrintable(name), qPrintable(control));
    return unnamed.isEmpty();
}

QString screenshotFolder(int argc, char **argv)
{
    const QString folder =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder;
}

} // namespace testsupport
