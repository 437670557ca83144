#pragma once
// The voices of a speech renderer as the speech windows list them: by the
// names they show, in the workstation's language order with letter case
// ignored, each keeping the renderer's number for it. Voices of one name in
// any letter case keep the renderer's order.

#include <QList>
#include <QString>
#include <cstdint>

namespace speech {
class SpeechRenderer;
}

namespace desk {

struct SpokenVoice {
    int32_t number = 0;
    QString name;
};

// Selects each voice in turn to read its name: the renderer is left on its
// last voice.
QList<SpokenVoice> VoicesByName(speech::SpeechRenderer &renderer);

} // namespace desk
