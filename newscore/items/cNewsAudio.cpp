#include "newscore/items/cNewsAudio.h"

namespace newscore {

void cNewsAudio::setEditedFlag(bool edited)
{
    if (m_edited == edited)
        return;
    m_edited = edited;
    emit Edited(edited);
}

void cNewsAudio::setHDReference(const QString &cart) { change(m_hdReference, cart); }
void cNewsAudio::setCreated(double date) { change(m_created, date); }
void cNewsAudio::setLastModified(double date) { change(m_lastModified, date); }
void cNewsAudio::setCategory(int16_t category) { change(m_category, category); }
void cNewsAudio::setTitle(const QString &title) { change(m_title, title); }
void cNewsAudio::setAuthor(const QString &author) { change(m_author, author); }
void cNewsAudio::setAudioDuration(float seconds) { change(m_audioDuration, seconds); }
void cNewsAudio::setOutCue(const QString &outCue) { change(m_outCue, outCue); }
void cNewsAudio::setReference(int32_t reference) { change(m_reference, reference); }

void cNewsAudio::ResetDates()
{
    setLastModified(0.0);
    setCreated(0.0);
}

} // namespace newscore
