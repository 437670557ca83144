#include "AudioFormatChoosing.h"

#include "audiofile/AudioFormat.h"

#include <utility>

namespace newscore::admin {

namespace {

AudioFormatChooser &installed()
{
    static AudioFormatChooser chooser;
    return chooser;
}

} // namespace

void setAudioFormatChooser(AudioFormatChooser chooser)
{
    installed() = std::move(chooser);
}

bool ChooseAudioFormat(QWidget *owner, audiofile::AudioFormat &format)
{
    if (!installed())
        return false;
    // The chooser works on a copy: a cancelled choice leaves the format whole.
    audiofile::AudioFormat chosen = format;
    if (!installed()(owner, chosen))
        return false;
    format = chosen;
    return true;
}

} // namespace newscore::admin
