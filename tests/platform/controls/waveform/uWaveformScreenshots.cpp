// Shows the waveform view as the audio editor shows a cart: twelve seconds
// of stereo audio rising and falling, both channels apart with no gap, in
// the editor's tints, a section highlighted, the play position and the
// cart's intro, hook, loop and extro lines, on a real X server, and saves it
// as <folder>/uWaveform.png.
//   xvfb-run -a platform_waveform_screenshots <folder>
#include "waveform/uWaveform.h"

#include "AudioFixtures.h"
#include "TestEnvironment.h"
#include "WindowPicture.h"

#include "audiostore/HDItem.h"
#include "audiostore/PeakFile.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cmath>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;

    // Twelve seconds like a voice over a bed: a swelling tone per channel.
    constexpr int kRate = 22050;
    constexpr int kSeconds = 12;
    std::vector<int16_t> samples(size_t(kRate) * kSeconds * 2);
    for (int i = 0; i < kRate * kSeconds; ++i) {
        const double t = double(i) / kRate;
        const double swell = 0.15 + 0.7 * std::pow(std::sin(t * 1.3) * std::sin(t * 0.37), 2);
        const double left = swell * std::sin(2 * M_PI * 180 * t);
        const double right = (0.8 * swell + 0.1) * std::sin(2 * M_PI * 260 * t + 1);
        samples[size_t(i) * 2] = int16_t(left * 32000);
        samples[size_t(i) * 2 + 1] = int16_t(right * 32000);
    }
    QTemporaryDir dir;
    const QString audio = dir.filePath(QStringLiteral("07042.wav"));
    auto peaks = std::make_shared<audiostore::PeakFile>();
    if (!audiotest::writeWavSamples(audio, kRate, 2, samples) || !peaks->BuildPeakFile(audio))
        return 1;

    QWidget window;
    window.setWindowTitle(QStringLiteral("Waveform view"));
    auto *view = new controls::uWaveform(&window);
    view->setGeometry(4, 4, 740, 190);
    view->setBackColour(QColor(224, 232, 244));
    view->setWaveColour(QColor(40, 70, 130));
    view->setWaveColourOutside(QColor(40, 70, 130));
    view->setChannelGap(0);
    std::shared_ptr<audiostore::HDItem> item = std::make_shared<audiostore::HDItem>();
    item->setIntroStart(0.8f);
    item->setIntroEnd(2.4f);
    item->setHookStart(4.0f);
    item->setHookEnd(6.5f);
    item->setLoopStart(7.0f);
    item->setLoopEnd(8.5f);
    item->setExtro(10.6f);
    view->AttachItem(item, false);
    view->AttachPeakFile(peaks, true);
    float start = 3.1f;
    view->Select(start, 1.6f, true);
    view->setPlayPosition(530);
    window.resize(748, 198);
    window.show();
    return testsupport::saveWindowPicture(&window, folder, QStringLiteral("uWaveform")) ? 0 : 1;
}
