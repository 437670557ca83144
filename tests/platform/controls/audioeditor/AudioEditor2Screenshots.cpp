// Shows the editing surface as the audio editor shows a cart: twelve
// seconds of stereo audio rising and falling, a section selected, the cursor
// and the cart's intro, hook and extro markers with their names, colours and
// lengths, on a real X server, and saves it as <folder>/AudioEditor2.png.
//   xvfb-run -a platform_audioeditor_screenshots <folder>
#include "audioeditor/AudioEditor2.h"

#include "AudioFixtures.h"
#include "TestEnvironment.h"
#include "WindowPicture.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;

    constexpr int kRate = 44100;
    constexpr int kSeconds = 12;
    std::vector<int16_t> samples(size_t(kRate) * kSeconds * 2);
    for (int i = 0; i < kRate * kSeconds; ++i) {
        const double t = double(i) / kRate;
        const double swell = 0.15 + 0.7 * std::pow(std::sin(t * 1.3) * std::sin(t * 0.37), 2);
        samples[size_t(i) * 2] = int16_t(swell * std::sin(2 * M_PI * 180 * t) * 32000);
        samples[size_t(i) * 2 + 1] = int16_t((0.8 * swell + 0.1) * std::sin(2 * M_PI * 260 * t + 1) * 32000);
    }
    QTemporaryDir dir;
    const QString audio = dir.filePath(QStringLiteral("07042.wav"));
    if (!audiotest::writeWavSamples(audio, kRate, 2, samples))
        return 1;

    QWidget window;
    window.setWindowTitle(QStringLiteral("Editing surface"));
    auto *editor = new controls::AudioEditor2(&window);
    editor->setTempFolder(dir.path());
    editor->setGeometry(4, 4, 900, 260);
    if (editor->OpenFile(audio) != 0)
        return 1;
    for (int i = 0; i < 2000 && editor->State() == controls::AudioEditor2::esBusy; ++i)
        QTest::qWait(5);
    auto &markers = editor->Markers();
    auto addMarker = [&](double start, double length, const QString &name, const QString &key, QColor colour) {
        markers.Add(editor->Cursor().MsToSamples(int64_t(start * 1000)), editor->Cursor().MsToSamples(int64_t(length * 1000)),
                    name, key);
        markers.setColour(colour);
    };
    addMarker(0.8, 1.6, QStringLiteral("Intro"), QStringLiteral("2"), QColor(0, 140, 0));
    addMarker(4.0, 2.5, QStringLiteral("Hook"), QStringLiteral("5"), QColor(200, 120, 0));
    addMarker(10.6, 0, QStringLiteral("Extro"), QStringLiteral("7"), QColor(200, 0, 0));
    editor->Cursor().setSelectionStart(editor->Cursor().MsToSamples(6900));
    editor->Cursor().setSelectionEnd(editor->Cursor().MsToSamples(8600));
    editor->Cursor().setHasSelection(true);
    window.resize(908, 268);
    window.show();
    return testsupport::saveWindowPicture(&window, folder, QStringLiteral("AudioEditor2")) ? 0 : 1;
}
