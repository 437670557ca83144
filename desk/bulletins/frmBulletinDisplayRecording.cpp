// Recording the bulletin from the display: the recorder's button by its
// state (stop an armed recorder, record on, or a new recording into the
// bulletin's cart), and the clock's outer arc following the recording, its
// colour warning as the longest recording allowed nears.
#include "frmBulletinDisplay.h"

#include "frmMain/RecordingTasks.h"
#include "players/AudioPlayer_FN.h"

#include "spinner/ISpinner.h"

#include "audiostore/Players.h"
#include "newscore/items/cNewsBulletin.h"
#include "recorder/uRecorder.h"

#include <QWidget>

namespace desk {

namespace {
// OLE colours (0x00BBGGRR).
constexpr config::OLE_COLOR kBlue = 0x00FF0000;
constexpr config::OLE_COLOR kYellow = 0x0000FFFF;
constexpr config::OLE_COLOR kRed = 0x000000FF;

// The arc's colour with `recorded` seconds of at most `maxLength` (0: no
// limit): blue, yellow in the last 10 seconds, red in the last 5.
config::OLE_COLOR arcColour(float maxLength, float recorded)
{
    if (maxLength <= 0)
        return kBlue;
    const float left = maxLength - recorded;
    if (left > 10)
        return kBlue;
    if (left > 5)
        return kYellow;
    return kRed;
}
} // namespace

void frmBulletinDisplay::ctlRecorder_RecordClick()
{
    const int32_t state = mclsRecorder ? mclsRecorder->State() : audiostore::kRecorderIdle;
    if (state == audiostore::kRecorderArmed) {
        mclsRecorder->Stop(audiostore::kRecorderStopKeep);
    } else if (audiostore::IsRecording(state)) {
        // On air the button records: a paused recording records again, a
        // running one carries on. Only a pause button pauses.
        mclsRecorder->Resume();
    } else if (state == audiostore::kRecorderIdle && m_bulletin) {
        QString cart = m_bulletin->RecordHDReference();
        QString title = m_bulletin->Title();
        float maxLength = m_bulletin->MaxRecordingLength();
        bool skipLevelTrigger = false;
        const QString tasks = m_bulletin->PostRecordingTasks();
        if (AudioPlayer_FN::QuickRecord(cart, title, maxLength, skipLevelTrigger))
            // The bulletin's tasks run when this recording ends, even after
            // the display has closed.
            RegisterRecordingTasks(cart, tasks);
    }
    ctlRecorder->Refresh();
}

void frmBulletinDisplay::mclsRecorder_RecorderEvent(int32_t EventReference, const QString &, float sValue1, float,
                                                    const QString &strValue1, const QString &)
{
    // A stop the recorder asks for with a reason (an input that gives no
    // sound) stays on the record button and in words, where the presenter
    // looks, after the recording has stopped.
    if (EventReference == audiostore::kRecorderEventStopRequested && !strValue1.trimmed().isEmpty())
        ctlRecorder->ShowFault(strValue1);
    ctlRecorder->Refresh();
    if (!m_bulletin || !m_clockReady || !m_clock)
        return;
    switch (EventReference) {
    case 11:
        m_clock->put_CurrentPosition(mclsRecorder ? mclsRecorder->RecordedLength() : 0.0f);
        drawClock();
        break;
    case 18:
        m_clock->put_CurrentPosition(0);
        drawClock();
        break;
    case 111: {
        const config::OLE_COLOR colour = arcColour(m_bulletin->MaxRecordingLength(), sValue1);
        bool changed = false;
        config::OLE_COLOR shown = 0;
        m_clock->get_OuterColour(&shown);
        if (shown != colour) {
            m_clock->put_OuterColour(colour);
            changed = true;
        }
        float position = 0;
        m_clock->get_CurrentPosition(&position);
        if (position != sValue1) {
            m_clock->put_CurrentPosition(sValue1);
            changed = true;
        }
        if (changed)
            drawClock();
        break;
    }
    default:
        break;
    }
}

uint32_t frmBulletinDisplay::RecordingArcColour() const
{
    config::OLE_COLOR colour = 0;
    if (m_clock)
        m_clock->get_OuterColour(&colour);
    return uint32_t(colour);
}

float frmBulletinDisplay::RecordingArcPosition() const
{
    float seconds = 0;
    if (m_clock)
        m_clock->get_CurrentPosition(&seconds);
    return seconds;
}

} // namespace desk
