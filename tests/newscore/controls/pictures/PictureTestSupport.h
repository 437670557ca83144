#pragma once
// What the picture control tests share: picture files made in a temporary
// folder (Qt writes BMP and JPEG; the small GIF comes from the tests' data
// folder) and the twips of a widget's pixel sizes.

#include "vb/Twips.h"

#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>

namespace picturetests {

// A picture of one colour, a darker band across its top quarter so a
// stretched picture can be told from a blank one.
inline QImage solidPicture(int width, int height, const QColor &colour)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    for (int y = 0; y < height / 4; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixelColor(x, y, colour.darker(200));
    return picture;
}

// Writes the picture into the folder; the format follows the extension.
inline QString writePicture(const QTemporaryDir &folder, const QString &name, int width, int height,
                            const QColor &colour = QColor(40, 160, 60))
{
    const QString path = folder.filePath(name);
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    EXPECT_TRUE(solidPicture(width, height, colour).save(path, format.constData())) << path.toStdString();
    return path;
}

// A GIF of 4 x 2 pixels, red on the left and blue on the right.
inline QString tinyGif()
{
    return QStringLiteral(NEWSROOM_TEST_DATA_DIR "/tiny.gif");
}

inline int twipsOf(int pixels)
{
    return static_cast<int>(std::lround(ql::pixelsToTwips(pixels)));
}

inline int pixelsOf(int twips)
{
    return ql::twipsToPixels(twips);
}

} // namespace picturetests
