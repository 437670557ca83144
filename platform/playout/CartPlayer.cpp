#include "CartPlayer.h"

#include "PlayoutPlayers.h"

#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace playout {

namespace {

bool sameCart(const QString &a, const QString &b)
{
    const QString x = a.trimmed();
    const QString y = b.trimmed();
    if (x.isEmpty() || y.isEmpty())
        return false;
    bool xNumber = false;
    bool yNumber = false;
    const qlonglong xValue = x.toLongLong(&xNumber);
    const qlonglong yValue = y.toLongLong(&yNumber);
    return xNumber && yNumber ? xValue == yValue : x == y;
}

} // namespace

CartPlayer::CartPlayer(PlayoutPlayers &owner, int16_t number, DeviceMixer &mixer, int voice)
    : m_owner(owner), m_number(number), m_mixer(mixer), m_voice(voice)
{
}

CartPlayer::~CartPlayer()
{
    m_decoder.setStream(nullptr);
}

bool CartPlayer::HoldsCart(const QString &cart) const
{
    return m_item && sameCart(cart, m_item->Reference());
}

void CartPlayer::post(MixerCommand command)
{
    command.voice = m_voice;
    if (!m_mixer.post(command))
        m_owner.trace(QStringLiteral("Player %1: the command queue is full").arg(m_number), 1);
}

void CartPlayer::raise(int32_t code, double value1, double value2, const QString &text1)
{
    m_owner.raisePlayerEvent(m_number, code, m_item ? m_item->Reference() : QString(), value1, value2, text1);
}

std::vector<TimingPoint> CartPlayer::timingPoints(const audiostore::HDItem &item, double startSeconds) const
{
    const std::pair<float, int32_t> marks[] = {{item.IntroStart(), kEventIntroStart},
                                                {item.IntroEnd(), kEventIntroEnd},
                                                {item.HookStart(), kEventHookStart},
                                                {item.HookEnd(), kEventHookEnd},
                                                {item.Extro(), kEventExtro}};
    std::vector<TimingPoint> points;
    for (const auto &[seconds, event] : marks)
        if (seconds > 0 && seconds >= startSeconds)
            points.push_back({std::llround((seconds - startSeconds) * kEngineRate), event});
    std::stable_sort(points.begin(), points.end(),
                     [](const TimingPoint &a, const TimingPoint &b) { return a.frame < b.frame; });
    return points;
}

bool CartPlayer::load(const audiostore::HDItem &item, double startSeconds)
{
    if (item.FileName().isEmpty()) {
        m_owner.trace(QStringLiteral("Player %1: cart %2 has no audio file").arg(m_number).arg(item.Reference()), 1);
        return false;
    }
    const bool wasEmpty = m_item == nullptr;
    startSeconds = std::max(0.0, startSeconds);
    const StreamLoop loop{item.LoopStart(), item.LoopEnd(), item.LoopCount()};
    auto stream = std::make_shared<CartStream>(item.FileName(), startSeconds, item.AudioEnd(),
                                               timingPoints(item, startSeconds), loop);
    MixerCommand command;
    command.kind = MixerCommand::Load;
    command.stream = stream.get();
    command.voice = m_voice;
    if (!m_mixer.post(command))
        return false;
    m_handedOver.push_back(stream);
    m_decoder.setStream(stream);
    m_stream = std::move(stream);
    m_item = std::make_shared<audiostore::HDItem>(item);
    m_state = kStateCued;
    m_fading = false;
    m_errorRaised = false;
    m_started = {};
    if (wasEmpty) {
        raise(kEventShowRequest);
        raise(kEventLoadedEmpty);
    }
    raise(kEventCued);
    return true;
}

bool CartPlayer::Cue(const audiostore::HDItem *item, int16_t volume)
{
    if (m_state == kStatePlaying || m_state == kStatePaused)
        return false;
    if (volume >= 0)
        setVolume(volume);
    if (item) {
        // An item of no length stands for its play list.
        if (item->Length() == 0.0f)
            if (const std::shared_ptr<audiostore::HDItemList> list = m_owner.playListOf(*item))
                if (m_list.LoadList(*list))
                    return Cue(nullptr, -1);
        m_fromList = false;
        return load(*item, item->AudioStart());
    }
    if (const std::shared_ptr<audiostore::HDItem> entry = m_list.CurrentItem()) {
        m_fromList = true;
        return load(*entry, entry->AudioStart());
    }
    const std::shared_ptr<audiostore::HDItem> again = m_item;
    return again && load(*again, again->AudioStart());
}

bool CartPlayer::LoadList(const audiostore::HDItemList &list)
{
    if (m_state == kStatePlaying || m_state == kStatePaused)
        return false;
    return m_list.LoadList(list);
}

bool CartPlayer::CuePosition(double seconds)
{
    if (m_state != kStateCued || !m_item || seconds < 0)
        return false;
    const std::shared_ptr<audiostore::HDItem> item = m_item;
    return load(*item, std::max<double>(seconds, item->AudioStart()));
}

bool CartPlayer::Play(const audiostore::HDItem *item, int16_t volume)
{
    if (item && !Cue(item, volume))
        return false;
    if (!item && volume >= 0)
        setVolume(volume);
    if (!item && m_state == kStateClosed && m_list.CurrentItem() && !Cue(nullptr, -1))
        return false;
    if (m_state != kStateCued && m_state != kStatePaused)
        return false;
    post({MixerCommand::Play});
    if (!m_started.isValid())
        m_started = QDateTime::currentDateTime();
    m_state = kStatePlaying;
    raise(kEventStarted);
    return true;
}

bool CartPlayer::Pause()
{
    if (m_state == kStatePaused)
        return Play(nullptr, -1);
    if (m_state != kStatePlaying)
        return false;
    post({MixerCommand::Pause});
    m_state = kStatePaused;
    raise(kEventPaused);
    return true;
}

bool CartPlayer::Stop(float fadeSeconds)
{
    if (m_state == kStateClosed)
        return false;
    if (fadeSeconds > 0 && m_state == kStatePlaying)
        return Fade(-1, fadeSeconds, kFadeOutAndStop);
    finish(false);
    return true;
}

bool CartPlayer::Close()
{
    if (m_state == kStateClosed)
        return false;
    finish(false);
    return true;
}

bool CartPlayer::Fade(float start, float length, int32_t kind)
{
    if (kind != kFadeOutAndStop || !m_stream || m_state == kStateClosed)
        return false;
    MixerCommand command;
    command.kind = MixerCommand::Fade;
    const double from = start - m_stream->startSeconds;
    // The fade counts in frames played; a start ahead lies that far on.
    const int64_t ahead = std::llround(from * kEngineRate) - m_stream->position.load();
    command.fadeStart = start < 0 || ahead <= 0 ? -1 : m_stream->played.load() + ahead;
    command.fadeLength = std::max<int64_t>(1, std::llround(double(length) * kEngineRate));
    post(command);
    m_fading = true;
    return true;
}

void CartPlayer::setVolume(int16_t volume)
{
    m_volume = std::clamp<int16_t>(volume, 0, 100);
    MixerCommand command;
    command.kind = MixerCommand::SetGain;
    command.gain = float(m_volume) / 100.0f;
    post(command);
}

double CartPlayer::Position() const
{
    if (!m_stream)
        return 0;
    return m_stream->startSeconds + double(m_stream->position.load()) / kEngineRate;
}

int32_t CartPlayer::PositionZone() const
{
    if (!m_item)
        return kZoneIntro;
    const double position = Position();
    if (m_item->Extro() > 0 && position >= m_item->Extro())
        return kZoneExtro;
    if (m_item->IntroEnd() > 0 && position < m_item->IntroEnd())
        return kZoneIntro;
    return kZoneBody;
}

bool CartPlayer::Recover(bool)
{
    return m_owner.recoverOutput(m_number);
}

uint32_t CartPlayer::Underruns() const
{
    return m_stream ? m_stream->underruns.load() : 0;
}

bool CartPlayer::waitBuffered(int64_t frames, int timeoutMs) const
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (m_stream) {
        if (m_stream->bufferedFrames() >= frames || m_stream->decoded.load() || m_stream->failed.load())
            return !m_stream->failed.load();
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

void CartPlayer::finish(bool audioEnded)
{
    PlayLogEntry entry;
    entry.Item = m_item;
    entry.Length = m_stream ? double(m_stream->played.load()) / kEngineRate : 0;
    entry.StartTime = m_started;
    entry.PlayerNumber = m_number;
    entry.LogReference = m_logReference;
    const std::shared_ptr<audiostore::HDItem> item = m_item;
    post({MixerCommand::Load});
    m_decoder.setStream(nullptr);
    m_stream.reset();
    m_state = kStateClosed;
    m_fading = false;
    // A play from the player's list is logged once, as the list's entry
    // (kEventListEntryToLog): the closed event then has nothing to log.
    m_lastLog = m_fromList ? PlayLogEntry() : entry;
    // The events still name the item that was closed.
    raise(kEventClosed);
    bool next = false;
    if (m_fromList) {
        if (m_markListPlays)
            entry.Flags |= kPlayLogFromList;
        next = m_list.finishCurrent(entry);
        raise(kEventListEntryToLog);
    }
    m_item.reset();
    m_fromList = false;
    if (!next) {
        m_owner.raisePlayerEvent(m_number, kEventHideRequest, item ? item->Reference() : QString(), 0, 0, {});
        return;
    }
    if (Cue(nullptr, -1) && audioEnded && Play(nullptr, -1))
        emit m_list.ListEvent(kListEventPlayedOn, m_list.CurrentIndex());
}

void CartPlayer::handle(const MixerNote &note)
{
    if (note.kind == MixerNote::Retired) {
        std::erase_if(m_handedOver, [&](const std::shared_ptr<CartStream> &s) { return s.get() == note.stream; });
        return;
    }
    if (!m_stream || note.stream != m_stream.get())
        return; // from an item this player has already given up
    const double seconds = m_stream->startSeconds + double(note.frame) / kEngineRate;
    switch (note.kind) {
    case MixerNote::Point:
        raise(note.event, seconds);
        break;
    case MixerNote::Position:
        raise(kEventPosition, seconds);
        break;
    case MixerNote::End:
        raise(kEventAudioEnd, kAudioEndCloses);
        finish(true);
        break;
    case MixerNote::FadeEnded:
        finish(false);
        break;
    case MixerNote::LoopBack:
        raise(kEventAudioEnd, kAudioEndLoops);
        break;
    case MixerNote::Underrun:
        m_owner.trace(QStringLiteral("Player %1: underrun at %2 s").arg(m_number).arg(seconds, 0, 'f', 2), 3);
        break;
    case MixerNote::Retired:
        break;
    }
}

void CartPlayer::checkDecoder()
{
    if (m_stream && !m_errorRaised && m_stream->failed.load(std::memory_order_acquire)) {
        m_errorRaised = true;
        m_owner.trace(QStringLiteral("Player %1: %2").arg(m_number).arg(m_stream->error), 1);
        raise(kEventError, kErrorUnplayable, 0, m_stream->error);
    }
}

} // namespace playout
