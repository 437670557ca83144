#include "SpokenVoices.h"

#include "speech/SpeechRenderer.h"

#include <QCollator>
#include <algorithm>

namespace desk {

QList<SpokenVoice> VoicesByName(speech::SpeechRenderer &renderer)
{
    QList<SpokenVoice> voices;
    for (int32_t number = 0; number < renderer.VoiceCount(); ++number) {
        renderer.SelectVoice(number);
        voices.append({number, renderer.VoiceName()});
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(voices.begin(), voices.end(), [&collator](const SpokenVoice &a, const SpokenVoice &b) {
        return collator.compare(a.name, b.name) < 0;
    });
    return voices;
}

} // namespace desk
