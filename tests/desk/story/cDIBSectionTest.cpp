// The 24-bit picture buffer: its scan lines, bilinear resampling, noise, the
// clipboard; and the JPEG writer over it: a decodable picture of the same
// pixels, a replaced file's times and mode kept, and a write cut short
// leaving the old file whole.
#include "LoadSaveJPG.h"
#include "cDIBSection.h"

#include "TestEnvironment.h"

#include "services/Interaction.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using desk::cDIBSection;

// A picture whose pixel (x, y) has red x * 40, green y * 40, blue 200.
QImage ramp(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor(std::min(255, x * 40), std::min(255, y * 40), 200));
    return image;
}

TEST(cDIBSection, BytesPerScanLinePadsToFourBytes)
{
    const std::pair<int, int> cases[] = {{1, 4}, {2, 8}, {3, 12}, {4, 12}, {5, 16}};
    for (const auto &[width, bytes] : cases) {
        cDIBSection dib;
        ASSERT_TRUE(dib.Create(width, 2));
        EXPECT_EQ(dib.BytesPerScanLine(), bytes) << "width " << width;
    }
}

TEST(cDIBSection, HoldsThePictureBottomUpInBlueGreenRed)
{
    cDIBSection dib;
    ASSERT_TRUE(dib.CreateFromPicture(ramp(3, 2)));
    const uint8_t *bits = dib.DIBSectionBitsPtr();
    // Scan line 0 is the picture's bottom line (y = 1); pixel 2 of it.
    EXPECT_EQ(bits[6], 200);
    EXPECT_EQ(bits[7], 40);
    EXPECT_EQ(bits[8], 80);
    EXPECT_EQ(dib.ToImage(), ramp(3, 2));
    EXPECT_FALSE(dib.Create(0, 5));
    EXPECT_EQ(dib.DIBSectionBitsPtr(), nullptr);
    EXPECT_FALSE(dib.LoadPictureBlt(ramp(3, 2), 0, 0, -1, -1, 0x660046)); // nothing but SRCCOPY
}

TEST(cDIBSection, ResampleKeepsTheSizeByteForByteAndTakesTheHeightFirst)
{
    cDIBSection dib;
    ASSERT_TRUE(dib.CreateFromPicture(ramp(7, 5)));
    const auto same = dib.Resample(5, 7);
    ASSERT_TRUE(same);
    EXPECT_EQ(0, std::memcmp(same->DIBSectionBitsPtr(), dib.DIBSectionBitsPtr(), size_t(dib.BytesPerScanLine() * 5)));

    const auto wide = dib.Resample(100, 200);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->width(), 200);
    EXPECT_EQ(wide->Height(), 100);

    // One pixel wide and high: the last column and line serve again.
    cDIBSection dot;
    ASSERT_TRUE(dot.CreateFromPicture(ramp(1, 1)));
    const auto grown = dot.Resample(3, 3);
    ASSERT_TRUE(grown);
    EXPECT_EQ(grown->ToImage(), ramp(1, 1).scaled(3, 3));
}

TEST(cDIBSection, ResampleTwoByTwoToFourByFourTakesAQuarterStepEachWay)
{
    // Stored scan lines: line 0 = {p00, p10}, line 1 = {p01, p11}, one
    // value in all three channels.
    cDIBSection dib;
    ASSERT_TRUE(dib.Create(2, 2));
    uint8_t *bits = dib.DIBSectionBitsPtr();
    const int stride = dib.BytesPerScanLine();
    const auto set = [&](int x, int line, uint8_t v) { std::fill_n(bits + line * stride + x * 3, 3, v); };
    set(0, 0, 0);
    set(1, 0, 100);
    set(0, 1, 200);
    set(1, 1, 50);
    const auto big = dib.Resample(4, 4);
    ASSERT_TRUE(big);
    // left = round(0.75 * 0 + 0.25 * 200) = 50; right = round(0.75 * 100 +
    // 0.25 * 50) = round(87.5) = 88 (to even); value = round(0.75 * 50 +
    // 0.25 * 88) = round(59.5) = 60.
    const uint8_t *p = big->DIBSectionBitsPtr() + big->BytesPerScanLine() + 3;
    EXPECT_EQ(p[0], 60);
    EXPECT_EQ(p[1], 60);
    EXPECT_EQ(p[2], 60);
    // (0, 0) is the source's own first pixel; (3, 3) lies three quarters of
    // the way, never reaching the last source pixel.
    EXPECT_EQ(big->DIBSectionBitsPtr()[0], 0);
    const uint8_t *last = big->DIBSectionBitsPtr() + 3 * big->BytesPerScanLine() + 9;
    // left = round(0.25 * 0 + 0.75 * 200) = 150; right = round(0.25 * 100 +
    // 0.75 * 50) = round(62.5) = 62; value = round(0.25 * 150 + 0.75 * 62) = 84.
    EXPECT_EQ(last[0], 84);
}

TEST(cDIBSection, GreyNoiseHasEqualChannelsAndColourNoiseNoBlue)
{
    cDIBSection dib;
    ASSERT_TRUE(dib.Create(33, 9));
    dib.RandomiseBits(true);
    const QImage grey = dib.ToImage();
    std::set<int> values;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) {
            const QColor c = grey.pixelColor(x, y);
            ASSERT_EQ(c.red(), c.green());
            ASSERT_EQ(c.green(), c.blue());
            values.insert(c.red());
        }
    EXPECT_GT(values.size(), 50u);
    dib.RandomiseBits(false);
    EXPECT_EQ(dib.DIBSectionBitsPtr()[0], 0);
    EXPECT_EQ(dib.DIBSectionBitsPtr()[3 * 32], 0);
}

TEST(cDIBSection, CopyToClipboardAsDIBLeavesTheClipboardAlone)
{
    auto &answerer = testsupport::TestEnvironment::instance().answerer();
    answerer.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    cDIBSection dib;
    ASSERT_TRUE(dib.CreateFromPicture(ramp(4, 4)));
    EXPECT_FALSE(dib.CopyToClipboard(true));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    ASSERT_EQ(answerer.shown(QStringLiteral("msgbox")).size(), 1);
    EXPECT_EQ(answerer.shown(QStringLiteral("msgbox")).first().prompt, cDIBSection::DIBClipboardMessage());

    EXPECT_TRUE(dib.CopyToClipboard(false));
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB888), ramp(4, 4));
}

class SaveDIBAsJPEG : public ::testing::Test {
protected:
    QTemporaryDir folder;
    QString path(const QString &name) const { return folder.filePath(name); }
    static QByteArray read(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(SaveDIBAsJPEG, WritesAJpegOfThePixels)
{
    QImage source(64, 48, QImage::Format_RGB888);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            source.setPixelColor(x, y, QColor(x * 4, y * 5, 255 - x * 2));
    cDIBSection dib;
    ASSERT_TRUE(dib.CreateFromPicture(source));
    ASSERT_TRUE(desk::SaveDIBAsJPEG(dib, path(QStringLiteral("photo.jpg")), 90));

    QImageReader reader(path(QStringLiteral("photo.jpg")));
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    const QImage written = reader.read();
    ASSERT_EQ(written.size(), source.size());
    int worst = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const QColor a = written.pixelColor(x, y), b = source.pixelColor(x, y);
            worst = std::max({worst, std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                              std::abs(a.blue() - b.blue())});
        }
    EXPECT_LE(worst, 12);
    // Nothing but the file is left in the folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(SaveDIBAsJPEG, AReplacedFileKeepsItsTimesAndMode)
{
    const QString target = path(QStringLiteral("old.jpg"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    const QByteArray name = QFile::encodeName(target);
    ASSERT_EQ(::chmod(name.constData(), 0640), 0);
    const struct timespec times[2] = {{1600000000, 0}, {1500000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, name.constData(), times, 0), 0);

    cDIBSection dib;
    ASSERT_TRUE(dib.Create(16, 16));
    dib.RandomiseBits(false);
    ASSERT_TRUE(desk::SaveDIBAsJPEG(dib, target, 90));
    struct stat after {};
    ASSERT_EQ(::stat(name.constData(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_atim.tv_sec, 1600000000);
    EXPECT_EQ(after.st_mtim.tv_sec, 1500000000);
    EXPECT_EQ(QImage(target).size(), QSize(16, 16));
}

TEST_F(SaveDIBAsJPEG, AWriteCutShortKeepsTheOldFileAndRaises26001)
{
    const QString target = path(QStringLiteral("kept.jpg"));
    const QByteArray old(3000, 'k');
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    cDIBSection dib;
    ASSERT_TRUE(dib.Create(300, 300));
    dib.RandomiseBits(false); // noise: far more than the limit below

    // Files may grow to 4 KB only: the write fails part of the way through.
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit previous {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    struct rlimit small = previous;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    int number = 0;
    QString description;
    try {
        desk::SaveDIBAsJPEG(dib, target, 90);
    } catch (const desk::JPEGWriteError &error) {
        number = error.Number();
        description = error.Description();
        EXPECT_TRUE(error.Source().endsWith(QStringLiteral(".mIntelJPEGLibrary")));
    }
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousSignal);

    EXPECT_EQ(number, 26001);
    EXPECT_TRUE(description.startsWith(QStringLiteral("Failed to save to JPG "))) << description.toStdString();
    EXPECT_EQ(read(target), old);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kept.jpg")});
}

} // namespace
