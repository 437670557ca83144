// The waveform view over the peak data of a real tone: its column peaks and
// the colours it draws in and outside the item's audio start and end.

#include "waveform/uWaveform.h"

#include "AudioFixtures.h"

#include "audiostore/HDItem.h"
#include "audiostore/PeakFile.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using controls::uWaveform;

class uWaveformTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        audiotest::Tone tone;
        tone.amplitude = 0.5;
        const QString path = m_folder.path() + "/tone.wav";
        ASSERT_TRUE(audiotest::writeWav(path, tone));
        m_peaks = std::make_shared<audiostore::PeakFile>();
        ASSERT_TRUE(m_peaks->BuildPeakFile(path)) << m_peaks->LastError().toStdString();
    }
    QTemporaryDir m_folder;
    std::shared_ptr<audiostore::PeakFile> m_peaks;
};

TEST_F(uWaveformTest, ColumnPeaksCoverTheWholeAudio)
{
    uWaveform view;
    EXPECT_TRUE(view.ColumnPeaks(100).empty());
    view.setPeakData(m_peaks);
    // Fewer columns than blocks, and more (each column then shows its block).
    for (const int columns : {1, 100, int(m_peaks->Blocks()) * 2}) {
        const auto peaks = view.ColumnPeaks(columns);
        ASSERT_EQ(int(peaks.size()), columns);
        for (const auto &[low, high] : peaks) {
            // Half of full scale, wherever the column falls in the wave.
            EXPECT_NEAR(low, -16384, 2000) << columns;
            EXPECT_NEAR(high, 16384, 2000) << columns;
        }
    }
    EXPECT_TRUE(view.ColumnPeaks(0).empty());
}

TEST_F(uWaveformTest, DrawsThePlayedPartInTheWaveColour)
{
    uWaveform view;
    view.resize(200, 60);
    view.setBackColour(Qt::white);
    view.setWaveColour(Qt::blue);
    view.setWaveColourOutside(Qt::gray);
    QImage drawn = view.grab().toImage();
    EXPECT_EQ(drawn.pixelColor(100, 30), QColor(Qt::white));

    auto item = std::make_shared<audiostore::HDItem>();
    item->setAudioStart(0.25f);
    item->setAudioEnd(0.75f);
    view.setHDItem(item);
    view.setPeakData(m_peaks);
    drawn = view.grab().toImage();
    EXPECT_EQ(drawn.pixelColor(100, 30), QColor(Qt::blue));
    EXPECT_EQ(drawn.pixelColor(20, 30), QColor(Qt::gray));
    EXPECT_EQ(drawn.pixelColor(180, 30), QColor(Qt::gray));
    // Half of full scale reaches about half way from the middle to the edge.
    EXPECT_EQ(drawn.pixelColor(100, 5), QColor(Qt::white));
}
