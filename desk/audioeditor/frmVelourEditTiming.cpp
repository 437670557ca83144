// The timing points: held within the audio, written into their fields,
// mirrored as the editing surface's markers or the preview player's range,
// and drawn as coloured bands over the preview.
#include "frmVelourEdit.h"

#include "VelourEditTiming.h"

#include "utility/TimeText.h"
#include "vb/OleColour.h"

#include "audioeditor/AudioEditor2.h"
#include "audiostore/HDItem.h"
#include "hoverbutton/uHoverButton.h"
#include "playout/uVelourPlayer4.h"
#include "waveform/uWaveform.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <algorithm>
#include <array>

namespace desk {

using namespace velourtiming;

void frmVelourEdit::HighlightTimingButtons(int32_t TimingPoint)
{
    const QColor panel = picTimingButtons->palette().color(QPalette::Window);
    for (size_t n = 2; n <= 7; ++n) {
        const QColor colour = int32_t(n) == TimingPoint ? ql::oleColourToQColor(kIntroColour) : panel;
        if (hovSet[n]->BackColor() == colour)
            continue;
        for (controls::uHoverButton *button : {hovSet[n], hovTimingPlay[n], hovTimingNudgeLeft[n], hovTimingNudgeRight[n]})
            button->setBackColor(colour);
    }
    mlngHighlightedTiming = TimingPoint;
}

namespace {

// Every timing point of the item, to tell whether a pass moved any.
std::array<float, 8> timingPoints(const audiostore::HDItem &item)
{
    return {item.IntroStart(), item.IntroMid(), item.IntroEnd(), item.Extro(),
            item.HookStart(),  item.HookEnd(),  item.LoopStart(), item.LoopEnd()};
}

} // namespace

void frmVelourEdit::DisplayTimes(bool UpdateMarkers)
{
    auto &item = *mclsAudioInformation;
    // Clamping to a new length, and the fields' own ordering as they are
    // written, can move points: the markers then follow whatever the caller
    // asked, so the boxes, the markers and what is saved never disagree.
    const std::array<float, 8> before = timingPoints(item);
    bUpdatingTimes = true;
    if (!bLoadingInfo) {
        float length = 0;
        if (mlngEditorMode == emFullEditor) {
            length = float(double(ctlEditor->Cursor().SamplesToMs(ctlEditor->Cursor().AudioLength())) / 1000.0);
        } else if (ctlVelourPlayer->State() == playout::uVelourPlayer4::vsClosed) {
            bUpdatingTimes = false;
            return;
        } else {
            length = ctlVelourPlayer->Length();
        }
        // An extro at (or within a tenth of a second of) the old end follows
        // the audio's new end.
        if (!(float(item.Length() - 0.1) > item.Extro()) && length != item.Length())
            item.setExtro(length);
        item.setLength(length);
        item.setAudioEnd(length);
    }
    const double length = item.Length();
    const auto clampInto = [&](float value, double low) { return float(ClampTiming(value, low, length)); };
    item.setIntroStart(clampInto(item.IntroStart(), 0));
    item.setIntroMid(clampInto(item.IntroMid(), 0));
    item.setIntroEnd(clampInto(item.IntroEnd(), 0));
    item.setExtro(clampInto(item.Extro(), 0));
    item.setHookStart(clampInto(item.HookStart(), 0));
    item.setHookEnd(clampInto(item.HookEnd(), 0));
    // A loop may not begin before 4.5 seconds.
    if (chkLoop->isChecked()) {
        item.setLoopStart(clampInto(item.LoopStart(), 4.5));
        item.setLoopEnd(clampInto(item.LoopEnd(), 4.5));
    }
    // Each point is read as its field is written: a field's own change
    // handling may already have moved the points after it.
    const std::pair<QLineEdit *, float (audiostore::HDItem::*)(int) const> fields[] = {
        {mtxtTiming[2], &audiostore::HDItem::IntroStart}, {mtxtTiming[3], &audiostore::HDItem::IntroMid},
        {mtxtTiming[4], &audiostore::HDItem::IntroEnd},   {mtxtTiming[7], &audiostore::HDItem::Extro},
        {mtxtTiming[5], &audiostore::HDItem::HookStart},  {mtxtTiming[6], &audiostore::HDItem::HookEnd},
    };
    const auto show = [](QLineEdit *field, float value) {
        const QString text = ql::formatSeconds(std::max(0.0f, value), ql::tsHundredths);
        if (field->text() != text)
            field->setText(text);
    };
    for (const auto &[field, point] : fields)
        show(field, (item.*point)(1));
    show(mtxtLoopStart, item.LoopStart());
    show(mtxtLoopEnd, item.LoopEnd());
    // A cart without audio (length -1) reads as no length at all.
    lblLength->setText(ql::formatSeconds(std::max(0.0, length), ql::tsHundredths));
    bUpdatingTimes = false;
    if (UpdateMarkers || timingPoints(item) != before)
        UpdateEditorMarkers();
}

void frmVelourEdit::UpdateEditorMarkers()
{
    if (bUpdatingTimes)
        return;
    const auto &item = *mclsAudioInformation;
    if (mlngEditorMode == emFullEditor) {
        auto &markers = ctlEditor->Markers();
        const auto &cursor = ctlEditor->Cursor();
        // The hook and loop markers come and go with their sections.
        const auto keepPresent = [&](int key, bool present) {
            if (present) {
                for (int32_t i = 1; i <= markers.Count(); ++i) {
                    markers.Select(i);
                    if (markers.Key().toInt() == key)
                        return;
                }
                markers.Add(0, 0, QString::fromLatin1(MarkerKindOf(key)->name), QString::number(key));
                return;
            }
            for (int32_t i = 1; i <= markers.Count();) {
                markers.Select(i);
                if (markers.Key().toInt() == key)
                    markers.RemoveCurrent();
                else
                    ++i;
            }
        };
        keepPresent(4, item.HookEnd() > 0);
        keepPresent(5, chkLoop->isChecked());
        const auto samples = [&](double seconds) { return cursor.MsToSamples(SecondsToMs(seconds)); };
        const auto colour = [](int key) { return ql::oleColourToQColor(MarkerKindOf(key)->colour); };
        const int32_t count = markers.Count();
        for (int32_t i = 1; i <= count; ++i) {
            markers.Select(i);
            switch (markers.Key().toInt()) {
            case 1:
                markers.setColour(colour(1));
                markers.setPosition(samples(item.IntroStart()));
                markers.setLength(samples(double(item.IntroEnd()) - item.IntroStart()));
                break;
            case 2:
                if (mbExtendedTimings) {
                    markers.setColour(colour(2));
                    markers.setPosition(samples(item.IntroMid()));
                    markers.setLength(0);
                }
                break;
            case 3:
                markers.setPosition(samples(item.Extro()));
                markers.setLength(0);
                markers.setColour(colour(3));
                break;
            case 4:
                markers.setPosition(samples(item.HookStart()));
                markers.setLength(samples(double(item.HookEnd()) - item.HookStart()));
                markers.setColour(colour(4));
                break;
            case 5:
                markers.setPosition(samples(item.LoopStart()));
                markers.setLength(samples(double(item.LoopEnd()) - item.LoopStart()));
                markers.setColour(colour(5));
                break;
            default:
                break;
            }
        }
        return;
    }
    if (ctlVelourPlayer->State() == playout::uVelourPlayer4::vsClosed)
        return;
    ctlVelourPlayer->setEndPosition(item.AudioEnd());
    ctlVelourPlayer->setStartPosition(item.AudioStart());
    UpdateButtons();
    DrawTimingPoints();
    if (item.WaveformRedraw() && mlngEditorMode == emWaveformView && ctlWaveForm->PeakData())
        ctlWaveForm->Redraw();
}

void frmVelourEdit::DrawTimingPoints()
{
    if (mlngEditorMode != emPreviewPlayer)
        return;
    const QSize size = picAudioView->size().expandedTo(QSize(1, 1));
    m_audioViewImage = QImage(size, QImage::Format_RGB32);
    m_audioViewImage.fill(picAudioView->palette().color(QPalette::Window));
    picAudioView->update();
    if (!mclsAudioInformation || ctlVelourPlayer->State() == playout::uVelourPlayer4::vsClosed)
        return;
    const auto &item = *mclsAudioInformation;
    PreviewTimes times;
    times.duration = item.Duration(1);
    times.introStart = item.IntroStart();
    times.introMid = item.IntroMid();
    times.introEnd = item.IntroEnd();
    times.extro = item.Extro();
    times.hookStart = item.HookStart();
    times.hookEnd = item.HookEnd();
    times.loopStart = item.LoopStart();
    times.loopEnd = item.LoopEnd();
    times.introMidShown = mbExtendedTimings;
    QPainter painter(&m_audioViewImage);
    for (const PreviewBand &band : PreviewBands(times, size.width(), size.height())) {
        const QColor colour = ql::oleColourToQColor(band.colour);
        const QRectF box = band.box.normalized();
        if (box.width() < 1)
            painter.fillRect(QRectF(box.left(), box.top(), 1, box.height()), colour);
        else
            painter.fillRect(box, colour);
    }
}

void frmVelourEdit::picAudioView_Paint()
{
    if (m_audioViewImage.isNull())
        return;
    QPainter painter(picAudioView);
    painter.drawImage(picAudioView->rect(), m_audioViewImage);
}

} // namespace desk
