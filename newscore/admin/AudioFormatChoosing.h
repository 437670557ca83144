#pragma once
// The audio format chooser the engine's settings dialogs use. The chooser
// itself is a window of the main program, which installs it at start-up;
// without one installed nothing is chosen. Every file type is offered.

#include <functional>

class QWidget;

namespace audiofile {
class AudioFormat;
}

namespace newscore::admin {

// True, with `format` set, when the person chose a format.
using AudioFormatChooser = std::function<bool(QWidget *owner, audiofile::AudioFormat &format)>;

void setAudioFormatChooser(AudioFormatChooser chooser);
bool ChooseAudioFormat(QWidget *owner, audiofile::AudioFormat &format);

} // namespace newscore::admin
