// The picture editor's canvas: loading and its refusals, the starting and
// fitting zooms, where the frame and a centred picture stand, the zoom's
// limits, saving an exact BMP safely, and the redraw throttle of a pan.

#include "ImageEditorTestSupport.h"
#include "TestEnvironment.h"

#include "newscore/EngineError.h"

#include "services/Clock.h"
#include "services/ScriptedInteraction.h"

#include <QDataStream>
#include <QFile>
#include <QLabel>
#include <QSlider>
#include <csignal>
#include <sys/resource.h>

using namespace picturetests;
using newscore::EngineError;

// Each case names a path and what is put on disk there before the load: nothing, a file of zero
// bytes, or a real picture.
struct RefusalCase {
    const char *name;
    const char *file; // "" for an empty path
    enum { None, Empty, Picture } content;
};

class uImageEditorRefusalTest : public uImageEditorTest, public testing::WithParamInterface<RefusalCase> {};

// A refusal is a false return without an exception, and it leaves the file name and zoom as they
// were. A picture that passes these checks but cannot be read throws instead, as a later test
// shows.
TEST_P(uImageEditorRefusalTest, RefusesSilentlyAndKeepsThePicture)
{
    const RefusalCase &c = GetParam();
    show(800, 600, 400, 300);
    const QString kept = load(QStringLiteral("kept.bmp"), 100, 50);
    // The 100 x 50 picture starts at 400 % in the 400 x 300 frame, the smaller of 400 and 600, so
    // a zoom recomputed by a refused load would show.
    const double zoom = editor.Zoom();
    // An empty name must stay an empty path; joined to the folder it would name the folder itself.
    QString path = *c.file ? folder.filePath(QLatin1String(c.file)) : QString();
    if (c.content == RefusalCase::Empty) {
        QFile empty(path);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    } else if (c.content == RefusalCase::Picture) {
        // The picture is written in the format of its extension and is readable, so the extension
        // is the only ground for refusing it.
        writePicture(folder, QLatin1String(c.file), 10, 10);
    }
    EXPECT_FALSE(editor.LoadImage(path));
    EXPECT_EQ(editor.ImageFile(), kept);
    EXPECT_EQ(editor.Zoom(), zoom);
}

INSTANTIATE_TEST_SUITE_P(Paths, uImageEditorRefusalTest,
                         testing::Values(RefusalCase{"EmptyPath", "", RefusalCase::None},
                                         RefusalCase{"MissingFile", "missing.jpg", RefusalCase::None},
                                         RefusalCase{"EmptyFile", "empty.jpg", RefusalCase::Empty},
                                         RefusalCase{"WrongExtension", "other.png", RefusalCase::Picture}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(uImageEditorTest, AcceptsCapitalExtensionsAndTheGif)
{
    show(800, 600, 400, 300);
    const QString upper = load(QStringLiteral("UPPER.JPG"), 40, 30);
    EXPECT_EQ(editor.ImageFile(), upper);
    ASSERT_TRUE(editor.LoadImage(tinyGif()));
    EXPECT_EQ(editor.Zoom(), 5000); // 4 x 2 into 400 x 300: 10000 %, clamped
}

TEST_F(uImageEditorTest, UnreadablePictureGoesToTheCallerAndKeepsThePicture)
{
    show(800, 600, 400, 300);
    const QString kept = load(QStringLiteral("kept.bmp"), 100, 50);
    const QString broken = folder.filePath(QStringLiteral("broken.gif"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The extension is accepted and the file is not empty, so the load gets as far as reading the
    // picture, and the failure comes out as an exception rather than as false.
    file.write("GIF89a but nothing more");
    file.close();
    EXPECT_THROW(editor.LoadImage(broken), EngineError);
    EXPECT_EQ(editor.ImageFile(), kept);
}

TEST_F(uImageEditorTest, AMetafileLoadsAtItsOwnSizeAndADamagedOneIsAnInvalidPicture)
{
    show(800, 600, 400, 300);
    // A placeable WMF of 200 x 100 units at 96 an inch and no records, and
    // an EMF header that says nothing right.
    QByteArray wmf;
    QDataStream out(&wmf, QIODevice::WriteOnly);
    // QDataStream writes big-endian unless told otherwise, while a metafile is little-endian. The
    // casts below matter too, since the stream writes as many bytes as the type has.
    out.setByteOrder(QDataStream::LittleEndian);
    // The placeable header comes to 22 bytes. The bounds run from 0, 0 to 200, 100, and with 96
    // units to the inch a unit is one pixel at 96 dots an inch.
    out << quint32(0x9AC6CDD7) << quint16(0) << qint16(0) << qint16(0) << qint16(200) << qint16(100) << quint16(96)
        << quint32(0) << quint16(0);
    // The metafile's own header, 18 bytes. Its size field counts 16-bit words: 12 words are 24
    // bytes, this header and the 6 bytes of the closing record, without the placeable header.
    out << quint16(1) << quint16(9) << quint16(0x300) << quint32(12) << quint16(0) << quint32(3) << quint16(0);
    out << quint32(3) << quint16(0);
    const QString good = folder.filePath(QStringLiteral("chart.WMF"));
    {
        // The block ends the file object's life, which flushes and closes the file before the
        // editor reads it.
        QFile file(good);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(wmf);
    }
    ASSERT_TRUE(editor.LoadImage(good));
    EXPECT_EQ(editor.ImageFile(), good);
    EXPECT_EQ(editor.Zoom(), 200); // 200 x 100 into 400 x 300

    const QString broken = folder.filePath(QStringLiteral("broken.emf"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Thirty bytes hold the placeable header and 8 bytes of the next one, so the content is
        // cut off and does not match the .emf extension either.
        file.write(wmf.left(30));
    }
    // The exception is caught by hand because its number and description are checked; a load that
    // returns normally is reported as a failure.
    try {
        editor.LoadImage(broken);
        ADD_FAILURE() << "a damaged metafile loaded";
    } catch (const EngineError &error) {
        EXPECT_EQ(error.Number(), 481);
        EXPECT_FALSE(error.Description().isEmpty());
    }
    // The metafile loaded before is still the current picture after the failed load.
    EXPECT_EQ(editor.ImageFile(), good);
}

// Reset reloads the picture from its file, which may have become unreadable
// meanwhile: the person gets one report and the picture stays as it was.
TEST_F(uImageEditorTest, ResetOfAPictureNoLongerReadableIsReportedOnceAndKeepsThePicture)
{
    // A fresh answerer holds no earlier messages, so the count of reports below belongs to this
    // test alone.
    services::ScriptedInteraction &answerer = testsupport::freshAnswerer();
    show(800, 600, 400, 300);
    const QString kept = load(QStringLiteral("kept.bmp"), 100, 50);
    const QImage before = editor.PreviewImage();
    QFile file(kept);
    // The same path is overwritten, so the reset finds a file that exists and has an accepted
    // extension but can no longer be read.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("BM but nothing more");
    file.close();
    click("cmdReset");
    const auto reports = answerer.shown(QStringLiteral("msgbox"));
    ASSERT_EQ(reports.size(), 1);
    // The report names the handler where the error was caught, which shows that it did not travel
    // on to the caller.
    EXPECT_TRUE(reports[0].prompt.contains(QStringLiteral("uImageEditor:cmdReset_Click")))
        << reports[0].prompt.toStdString();
    EXPECT_EQ(editor.ImageFile(), kept);
    EXPECT_EQ(editor.PreviewImage(), before);
}

// Start leaves the zoom that the load chose; the other two call a fit afterwards. The expected
// zoom is in per cent and is checked on the slider as well.
struct ZoomCase {
    const char *name;
    int pictureWidth, pictureHeight, outputWidth, outputHeight;
    enum { Start, FitWidth, FitHeight } how;
    double zoom;
};

class uImageEditorZoomTest : public uImageEditorTest, public testing::WithParamInterface<ZoomCase> {};

TEST_P(uImageEditorZoomTest, GivesTheZoom)
{
    const ZoomCase &c = GetParam();
    show(1000, 800, c.outputWidth, c.outputHeight);
    load(QStringLiteral("picture.jpg"), c.pictureWidth, c.pictureHeight);
    if (c.how == ZoomCase::FitWidth)
        editor.FitToWidth();
    else if (c.how == ZoomCase::FitHeight)
        editor.FitToHeight();
    EXPECT_DOUBLE_EQ(editor.Zoom(), c.zoom);
    EXPECT_EQ(editor.findChild<QSlider *>(QStringLiteral("sliderZoom"))->value(), qRound(c.zoom));
}

// The starting zoom is the smaller of the two ratios: 1000 x 1000 into 800 x 600 gives 80 and 60,
// so 60. A fit looks at one side alone and rounds to a whole per cent: 800 / 3000 is 26.67, so 27,
// and 304 / 128 is 237.5, whose even neighbour is 238.
INSTANTIATE_TEST_SUITE_P(Pictures, uImageEditorZoomTest,
                         testing::Values(ZoomCase{"StartWidthDecides", 1600, 1200, 800, 600, ZoomCase::Start, 50},
                                         ZoomCase{"StartHeightDecides", 1000, 1000, 800, 600, ZoomCase::Start, 60},
                                         ZoomCase{"FitWidthRounds", 3000, 100, 800, 600, ZoomCase::FitWidth, 27},
                                         ZoomCase{"FitWidthHalfToEven", 128, 100, 304, 600, ZoomCase::FitWidth, 238},
                                         ZoomCase{"FitHeight", 100, 300, 800, 600, ZoomCase::FitHeight, 200}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(uImageEditorTest, FrameCentredInThePreviewAndPictureOnePixelRightOfCentre)
{
    show(700, 600, 451, 300);
    EXPECT_EQ(editor.CanvasLeft(), 124); // 124.5 to even
    EXPECT_EQ(editor.CanvasTop(), 150);

    editor.SetOutputSize(800, 600);
    // Only the preview is resized here, not the editor around it; the redraw below then works out
    // the frame's place from the new size.
    editor.Preview()->resize(1000, 800);
    load(QStringLiteral("square.bmp"), 400, 300);
    // The load starts this picture at 200 %, so the zoom is set afterwards to get 400 pixels of
    // width.
    editor.setZoom(100);
    editor.Redraw(true);
    EXPECT_EQ(editor.CanvasLeft(), 100);
    // The frame starts at 100, the centred picture (800 - 400) / 2 = 200 further on, plus the one
    // extra pixel. ImageRect counts from the preview's edge, the offset from the frame's, hence
    // 301 and 201.
    EXPECT_EQ(editor.ImageRect().left, 301);
    EXPECT_EQ(editor.OffsetX(), 201);
    EXPECT_EQ(editor.ImageRect().width(), 400);
}

TEST_F(uImageEditorTest, ZoomStaysWithinItsLimitsAndShowsItself)
{
    show(800, 600, 400, 300);
    auto *label = editor.findChild<QLabel *>(QStringLiteral("lblZoom"));
    auto *slider = editor.findChild<QSlider *>(QStringLiteral("sliderZoom"));
    const int redraws = editor.RedrawCount();
    editor.setZoom(0.5);
    EXPECT_EQ(editor.Zoom(), 1);
    editor.setZoom(6000);
    EXPECT_EQ(editor.Zoom(), 5000);
    // The label follows the locale, so the expected text is built the same way and may contain a
    // group separator.
    EXPECT_EQ(label->text(), QLocale().toString(5000.0, 'f', 0) + QLatin1Char('%'));
    EXPECT_EQ(slider->value(), 5000);
    EXPECT_EQ(editor.RedrawCount(), redraws); // the let draws nothing
    {
        // The slider is moved with its signals blocked so that the editor does not hear of it.
        // Together with the changed label this leaves marks that a repeated 5000 must not
        // overwrite, since setting the zoom it already has does nothing.
        const QSignalBlocker quiet(slider);
        slider->setValue(1234);
    }
    label->setText(QStringLiteral("unchanged"));
    editor.setZoom(5000);
    EXPECT_EQ(slider->value(), 1234);
    EXPECT_EQ(label->text(), QStringLiteral("unchanged"));

    // The argument is also a result: the clamped zoom is written back into the caller's variable,
    // which is why a variable is passed and not a number.
    double wanted = 7000;
    editor.ZoomAroundImageCentre(wanted);
    EXPECT_EQ(wanted, 5000);
}

TEST_F(uImageEditorTest, ZoomAroundTheCentreKeepsTheCentre)
{
    show(1000, 800, 800, 600);
    load(QStringLiteral("picture.bmp"), 400, 200);
    editor.setZoom(100);
    editor.Redraw(true);
    // At 100 % half the picture is 200 x 100. At 150 % it is 300 x 150, so the offset must shrink
    // by the difference: 201 + 200 = 401 for the centre, less 300 gives 101.
    const double centreX = editor.OffsetX() + 200.0;
    const double centreY = editor.OffsetY() + 100.0;
    double zoom = 150;
    editor.ZoomAroundImageCentre(zoom);
    EXPECT_EQ(editor.OffsetX(), qRound(centreX - 300));
    EXPECT_EQ(editor.OffsetY(), qRound(centreY - 150));
}

TEST_F(uImageEditorTest, SetOutputSizeWithTheSameSizeDoesNotRedraw)
{
    show(800, 600, 400, 300);
    const int redraws = editor.RedrawCount();
    editor.SetOutputSize(400, 300);
    EXPECT_EQ(editor.RedrawCount(), redraws);
    // Changing one side is enough to count as a new size, and it costs exactly one redraw.
    editor.SetOutputSize(400, 200);
    EXPECT_EQ(editor.RedrawCount(), redraws + 1);
}

class uImageEditorSaveTest : public uImageEditorTest, public testing::WithParamInterface<bool> {};

// The run without a colour change expects black, the canvas colour an editor has before one is
// set.
TEST_P(uImageEditorSaveTest, WritesA24BitBmpOfTheOutputSizeOnTheCanvasColour)
{
    const bool colourChanged = GetParam();
    show(400, 300, 64, 48);
    const QColor canvas = colourChanged ? QColor(10, 20, 30) : QColor(0, 0, 0);
    if (colourChanged)
        editor.setCanvasBackColour(canvas);
    load(QStringLiteral("red.bmp"), 16, 16, QColor(220, 0, 0));
    editor.Redraw(true);
    editor.setOutputFile(folder.filePath(QStringLiteral("out.bmp")));
    editor.Save();

    QFile file(editor.OutputFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The two BMP headers take 14 + 40 bytes; the check also keeps the indexing below within the
    // array.
    ASSERT_GE(bytes.size(), 54);
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    EXPECT_EQ(quint8(bytes[28]), 24); // bits per pixel
    EXPECT_EQ(quint8(bytes[30]), 0);  // no compression
    const QImage saved(editor.OutputFile());
    ASSERT_EQ(saved.size(), QSize(64, 48));
    // 16 x 16 at 300 % is 48 x 48, centred one pixel right: 9 columns uncovered on the left.
    EXPECT_EQ(editor.OffsetX(), 9);
    // The picture covers columns 9 to 56, so column 8 is the last uncovered one on the left and
    // column 63 lies beyond its right edge.
    for (const QPoint at : {QPoint(0, 0), QPoint(8, 47), QPoint(63, 0), QPoint(63, 47)})
        EXPECT_EQ(saved.pixelColor(at), canvas) << at.x() << "," << at.y();
    // Row 40 is well below the darker band, which covers the top quarter, 12 of the 48 rows. The
    // tolerance allows for small changes of colour in scaling.
    const QColor middle = saved.pixelColor(32, 40);
    EXPECT_NEAR(middle.red(), 220, 8);
    EXPECT_NEAR(middle.green(), 0, 8);
}

INSTANTIATE_TEST_SUITE_P(Canvas, uImageEditorSaveTest, testing::Bool(),
                         [](const auto &info) { return info.param ? "ColourChanged" : "ColourNeverChanged"; });

TEST_F(uImageEditorTest, SaveIntoAFileInPlaceOfAFolderGivesItsErrorToTheCaller)
{
    show(400, 300, 64, 48);
    load(QStringLiteral("red.bmp"), 16, 16);
    const QString notAFolder = writePicture(folder, QStringLiteral("plain.bmp"), 2, 2);
    // The path goes through a regular file as if it were a folder, so no file can be created
    // there.
    editor.setOutputFile(notAFolder + QStringLiteral("/out.bmp"));
    try {
        editor.Save();
        ADD_FAILURE() << "Save wrote into a file";
    } catch (const EngineError &error) {
        EXPECT_FALSE(error.Description().isEmpty());
    }
    editor.SetOutputSize(0, 48);
    editor.setOutputFile(folder.filePath(QStringLiteral("none.bmp")));
    // An output without a width has nothing to save: the save throws and leaves no empty file
    // behind.
    EXPECT_THROW(editor.Save(), EngineError);
    EXPECT_FALSE(QFile::exists(editor.OutputFile()));
}

// A write cut short by a file-size limit (as a full disk would cut it) leaves
// the old picture byte for byte.
TEST_F(uImageEditorTest, SaveThatFailsHalfWayLeavesTheOldFile)
{
    show(1000, 800, 800, 600);
    load(QStringLiteral("red.jpg"), 160, 120);
    const QString output = writePicture(folder, QStringLiteral("story.bmp"), 40, 30);
    QFile old(output);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray before = old.readAll();
    old.close();
    editor.setOutputFile(output);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with an error that the save can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The output needs 800 * 600 * 3 = 1,440,000 bytes, so 64 KB stops the write early. Only the
    // soft limit is lowered, since a process may raise that again up to the hard one.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool failed = false;
    try {
        editor.Save();
    } catch (const EngineError &) {
        failed = true;
    }
    // The limit and the handler are process-wide, so they are restored before any assertion can
    // leave the test.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(failed);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), before);
    // The two files are the loaded red.jpg and the old story.bmp.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2); // no temporary file left
}

// While a picture over 1000 pixels is panned, the preview redraws at most
// every 100 ms of the clock's tick; the release always redraws.
TEST_F(uImageEditorTest, PanningALargePictureRedrawsAtMostEvery100Ms)
{
    // Time moves only when the test advances this clock, so the result does not depend on the
    // speed of the machine.
    auto clock = std::make_shared<services::FakeClock>(QDateTime(QDate(2024, 5, 1), QTime(9, 0), QTimeZone::utc()));
    const auto previous = services::installClock(clock);
    show(1000, 800, 800, 600);
    load(QStringLiteral("wide.jpg"), 2000, 400);
    editor.setZoom(100);
    editor.Redraw(false);
    const QPoint start(editor.ImageRect().left + 50, editor.ImageRect().top + 50);
    // A full second passes first, so that the drawing done during setup is too old to hold back
    // the first move.
    clock->advanceMs(1000);
    press(start);
    QList<qint64> redrawTicks;
    // Thirty moves 20 ms apart make 600 ms, so most moves fall inside a 100 ms pause and only a
    // few redraw.
    for (int step = 1; step <= 30; ++step) {
        clock->advanceMs(20);
        const int before = editor.RedrawCount();
        move(start + QPoint(step, 0));
        if (editor.RedrawCount() != before)
            redrawTicks << services::tickMs();
    }
    // At least four redraws are required, as a pan that never redrew would satisfy the spacing
    // check below.
    ASSERT_GE(redrawTicks.size(), 4);
    for (int i = 1; i < redrawTicks.size(); ++i)
        EXPECT_GE(redrawTicks[i] - redrawTicks[i - 1], 100);
    const int beforeRelease = editor.RedrawCount();
    // The release comes without any advance of the clock after the last move, and must draw even
    // so.
    release(start + QPoint(30, 0));
    EXPECT_EQ(editor.RedrawCount(), beforeRelease + 1);
    // The clock is shared by the whole process, so the earlier one is put back for the tests that
    // follow.
    services::installClock(previous);
}
