// The waveform view as the audio editor drives it over the peak data of a
// twenty-second tone shown ten seconds at a time: its zoom arithmetic, a highlight dragged with the mouse,
// selections in seconds, the play position line, the envelope drawn and the
// item's timing points as lines.

#include "waveform/uWaveform.h"

#include "AudioFixtures.h"

#include "audiostore/HDItem.h"
#include "audiostore/PeakFile.h"

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using controls::uWaveform;

namespace {

class WaveformViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        audiotest::Tone tone;
        tone.sampleRate = 8000;
        tone.frames = 20 * 8000;
        tone.frequency = 250;
        tone.amplitude = 0.5;
        const QString path = m_folder.path() + "/twenty.wav";
        ASSERT_TRUE(audiotest::writeWav(path, tone));
        m_peaks = std::make_shared<audiostore::PeakFile>();
        ASSERT_TRUE(m_peaks->BuildPeakFile(path)) << m_peaks->LastError().toStdString();
        ASSERT_EQ(m_peaks->TotalLength(), 2000);
        view.resize(1000, 100);
        view.AttachPeakFile(m_peaks, true);
        EXPECT_EQ(view.ViewStart(), 0);
        EXPECT_EQ(view.ViewWidth(), 2000) << "attached whole";
        // Ten seconds across a thousand pixels: a pixel is a unit.
        view.ZoomTo(0, 1000, true);
    }
    QTemporaryDir m_folder;
    std::shared_ptr<audiostore::PeakFile> m_peaks;
    uWaveform view;
};

TEST_F(WaveformViewTest, ZoomsByHalvesAndDoublesWithinTheData)
{
    float start = 1.0f;
    view.Select(start, 1.0f, true); // 100 .. 200
    struct Case {
        const char *what;
        int32_t first, last; // the view before
        void (uWaveform::*zoom)();
        int32_t start, width; // after
    };
    const Case cases[] = {
        {"in", 1000, 1100, &uWaveform::ZoomIn, 1025, 50},
        {"out", 1000, 1100, &uWaveform::ZoomOut, 950, 200},
        {"out at the start", 0, 100, &uWaveform::ZoomOut, 0, 200},
        {"out at the end", 1900, 2000, &uWaveform::ZoomOut, 1800, 200},
        {"out past the whole", 0, 1800, &uWaveform::ZoomOut, 0, 2000},
        {"selection", 0, 1000, &uWaveform::ZoomSelection, 100, 100},
        {"selection start", 0, 400, &uWaveform::ZoomSelectionStart, 0, 200},
        {"selection end", 0, 400, &uWaveform::ZoomSelectionEnd, 100, 200},
        {"in to one unit", 500, 501, &uWaveform::ZoomIn, 500, 1},
    };
    for (const Case &c : cases) {
        view.ZoomTo(c.first, c.last, true);
        (view.*c.zoom)();
        EXPECT_EQ(view.ViewStart(), c.start) << c.what;
        EXPECT_EQ(view.ViewWidth(), c.width) << c.what;
    }
    QSignalSpy zoomed(&view, &uWaveform::ZoomChanged);
    view.ZoomTo(-50, 5000, true);
    EXPECT_EQ(view.ViewStart(), 0);
    EXPECT_EQ(view.ViewWidth(), 2000) << "never past the data";
    EXPECT_EQ(zoomed.count(), 1);
}

TEST_F(WaveformViewTest, ADragWithTheLeftButtonHighlightsTheSectionInSeconds)
{
    QSignalSpy highlighted(&view, &uWaveform::HighlightChanged);
    QSignalSpy downs(&view, &uWaveform::MouseDown);
    QSignalSpy ups(&view, &uWaveform::MouseUp);
    QTest::mousePress(&view, Qt::LeftButton, Qt::ShiftModifier, QPoint(200, 50));
    QMouseEvent move(QEvent::MouseMove, QPointF(300, 40), view.mapToGlobal(QPointF(300, 40)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(300, 40));
    EXPECT_EQ(view.HighlightStart(), 200);
    EXPECT_EQ(view.HighlightLength(), 100);
    EXPECT_FLOAT_EQ(view.SelectionStart(), 2.0f);
    EXPECT_FLOAT_EQ(view.SelectionLength(), 1.0f);
    EXPECT_GE(highlighted.count(), 1);
    ASSERT_EQ(downs.count(), 1);
    EXPECT_EQ(downs.first().at(0).value<int16_t>(), 1);
    EXPECT_EQ(downs.first().at(1).value<int16_t>(), 1) << "shift";
    EXPECT_EQ(downs.first().at(2).toFloat(), 200.0f);
    EXPECT_EQ(ups.count(), 1);
    // The highlight is drawn behind the wave.
    EXPECT_NE(view.Image().pixelColor(250, 2), view.Image().pixelColor(150, 2));

    // A right button moves nothing but reports where it was.
    QTest::mousePress(&view, Qt::RightButton, Qt::NoModifier, QPoint(700, 50));
    EXPECT_EQ(view.HighlightStart(), 200);
    EXPECT_EQ(downs.last().at(0).value<int16_t>(), 2);
}

TEST_F(WaveformViewTest, SelectTakesSecondsAndHandsBackTheStartHeld)
{
    struct Case {
        float start, length;
        float startAfter; // handed back
        int32_t highlightStart, highlightLength;
    };
    const Case cases[] = {
        {2.0f, 1.0f, 2.0f, 200, 100},
        {-3.0f, 1.0f, 0.0f, 0, 100},
        {19.5f, 4.0f, 19.5f, 1950, 50},
        {25.0f, 1.0f, 20.0f, 2000, 0},
    };
    for (const Case &c : cases) {
        float start = c.start;
        view.Select(start, c.length, true);
        EXPECT_EQ(start, c.startAfter) << c.start;
        EXPECT_EQ(view.HighlightStart(), c.highlightStart) << c.start;
        EXPECT_EQ(view.HighlightLength(), c.highlightLength) << c.start;
    }
    float start = 2.0f;
    view.Select(start, 1.0f, true);
    EXPECT_FLOAT_EQ(view.SelectionStart(), 2.0f);
    EXPECT_FLOAT_EQ(view.SelectionStart() + view.SelectionLength(), 3.0f);
}

TEST_F(WaveformViewTest, DrawsTheEnvelopeThePlayLineAndTheTimingPoints)
{
    view.setBackColour(Qt::white);
    view.setWaveColour(Qt::blue);
    view.setWaveColourOutside(Qt::blue);
    // Half of full scale reaches half way from the middle to the edge.
    const QImage image = view.grab().toImage();
    for (const int x : {10, 500, 990}) {
        EXPECT_EQ(image.pixelColor(x, 50), QColor(Qt::blue)) << x;
        EXPECT_EQ(image.pixelColor(x, 30), QColor(Qt::blue)) << x;
        EXPECT_EQ(image.pixelColor(x, 70), QColor(Qt::blue)) << x;
        EXPECT_EQ(image.pixelColor(x, 20), QColor(Qt::white)) << x;
        EXPECT_EQ(image.pixelColor(x, 80), QColor(Qt::white)) << x;
    }
    // Two channels apart with no gap: two traces, each about its own middle.
    view.setChannelGap(0);
    const QImage apart = view.grab().toImage();
    for (const int y : {25, 75})
        EXPECT_EQ(apart.pixelColor(500, y), QColor(Qt::blue)) << y;
    for (const int y : {5, 95})
        EXPECT_EQ(apart.pixelColor(500, y), QColor(Qt::white)) << y;

    // The play position shows as a line; -1 draws none.
    view.setChannelGap(-1);
    view.setPlayPosition(250);
    EXPECT_EQ(view.grab().toImage().pixelColor(250, 5), QColor(Qt::black));
    view.setPlayPosition(-1);
    EXPECT_EQ(view.grab().toImage(), view.Image().convertToFormat(view.grab().toImage().format()));

    // The item's extro at 5 s of a 10 s view, once redrawn after a change.
    std::shared_ptr<audiostore::HDItem> item;
    view.AttachItem(item, true);
    ASSERT_TRUE(item) << "a new item is handed back";
    EXPECT_EQ(view.HDItem(), item);
    item->setExtro(5.0f);
    EXPECT_EQ(view.Image().pixelColor(500, 5), QColor(Qt::white)) << "not before the redraw";
    view.Redraw();
    EXPECT_EQ(view.Image().pixelColor(500, 5), QColor(255, 0, 0));
    EXPECT_EQ(view.Image().pixelColor(498, 5), QColor(Qt::white));
    view.ZoomTo(400, 600, true);
    EXPECT_EQ(view.Image().pixelColor(500, 5), QColor(255, 0, 0)) << "in the middle of 4 s .. 6 s";
    view.ZoomTo(0, 600, true);
    EXPECT_EQ(view.Image().pixelColor(833, 5), QColor(255, 0, 0)) << "at 5/6 of 0 s .. 6 s";
}

} // namespace
