/*
 * Records the input device into an audio file with three parties at work. The device's callback
 * object, m_input, supplies samples through a ring; a writer thread empties the ring, converts
 * where the file's format differs and writes; and poll, on the owner's timer, raises events and
 * watches length, disk space and the device. They share atomics such as the mode, the frame counts
 * and the frame limit. Record sets all this up, and only Stop ends it and closes the file: poll
 * merely asks for a stop and holds the recording where it is.
 */
#include "PlayoutRecorder.h"

#include "PlayoutPlayers.h"

#include "audiofile/AudioFile.h"
#include "audiofile/AudioFormat.h"
#include "audiofile/SampleFormatConverter.h"
#include "audiostore/AudioFileCopier.h"
#include "audiostore/HDItem.h"

#include <QFileInfo>
#include <chrono>
#include <cmath>
#include <vector>

namespace playout {

namespace {

// A tenth of a second of input, so reports follow the frames seen and not the timer that polls.
constexpr int64_t kReportFrames = kEngineRate / 10;
constexpr int64_t kWriteFrames = 8192;

float percentOf(int peak)
{
    return float(peak) * 100.0f / 32767.0f;
}

} // namespace

// The input device runs from here until the destructor or the owner's shutdown, also between
// recordings. That is why Record takes framesSeen as its starting point instead of 0.
PlayoutRecorder::PlayoutRecorder(PlayoutPlayers &owner, std::unique_ptr<AudioDevice> input, BeingEditedMarker marker)
    : m_owner(owner), m_device(std::move(input)), m_marker(std::move(marker))
{
    if (m_device && !m_device->start(&m_input))
        m_owner.trace(QStringLiteral("The recorder's input device did not start"), 1);
}

// Stop comes first because it joins the writer thread; destroying a thread that is still joinable
// would end the program.
PlayoutRecorder::~PlayoutRecorder()
{
    if (m_state != kRecorderAtRest)
        Stop(audiostore::kRecorderStopKeep);
    if (m_device)
        m_device->stop();
}

// References that are both whole numbers compare by value, so 0042 holds 42; otherwise the trimmed
// texts must be equal.
bool PlayoutRecorder::HoldsCart(const QString &cart) const
{
    if (m_state == kRecorderAtRest || !m_item || cart.trimmed().isEmpty())
        return false;
    bool a = false;
    bool b = false;
    const qlonglong x = cart.trimmed().toLongLong(&a);
    const qlonglong y = m_item->Reference().trimmed().toLongLong(&b);
    return a && b ? x == y : cart.trimmed() == m_item->Reference().trimmed();
}

// Counted in engine frames, whatever rate the file has. The count stays after Stop, until the next
// Record clears it.
float PlayoutRecorder::RecordedLength() const
{
    return float(double(m_input.framesRecorded.load()) / kEngineRate);
}

void PlayoutRecorder::raise(int32_t code, float value1, float value2, const QString &text1)
{
    m_owner.raiseRecorderEvent(code, m_item ? m_item->Reference() : QString(), value1, value2, text1, QString());
}

// The file and converter are ready before the recorder's state changes, so a failure up to then
// returns false with the recorder still at rest and no event raised.
bool PlayoutRecorder::Record(const audiostore::HDItem &item, const audiofile::AudioFormat &format,
                             int16_t levelTrigger, float maxLength, const QString &userName)
{
    if (m_state != kRecorderAtRest || item.FileName().isEmpty() || !m_device)
        return false;
    const int32_t rate = format.SampleRate() > 0 ? format.SampleRate() : kEngineRate;
    const int16_t channels = format.Channels() > 0 ? format.Channels() : int16_t(kEngineChannels);
    auto file = std::make_unique<audiofile::AudioFile>();
    const int32_t formatNumber = audiostore::PrepareAudioFileWriter(*file, format, rate, channels);
    if (formatNumber == 0) {
        m_owner.trace(QStringLiteral("The recorder cannot write the format %1").arg(format.FormatKey()), 1);
        return false;
    }
    file->SetOutputFormat(rate, channels);
    realtime::fileCall("create");
    if (file->Create(item.FileName(), formatNumber) != 0) {
        m_owner.trace(QStringLiteral("The recorder cannot create %1: %2").arg(item.FileName(), file->LastError()), 1);
        return false;
    }
    m_converter.reset();
    if (rate != kEngineRate || channels != kEngineChannels) {
        m_converter = std::make_unique<audiofile::SampleFormatConverter>();
        m_converter->SetInput(kEngineRate, kEngineChannels);
        m_converter->SetOutput(rate, channels);
        if (m_converter->Open() != 0) {
            file->Close();
            return false;
        }
    }
    // What an earlier recording's last period may have left in the ring.
    std::vector<int16_t> stale(4096);
    // Emptied while no writer runs, so the ring has one reader at a time and the old samples
    // cannot reach the new file.
    while (m_input.ring.read(stale.data(), stale.size()) > 0) {
    }
    m_file = std::move(file);
    m_item = std::make_shared<audiostore::HDItem>(item);
    m_userName = userName;
    m_maxLength = std::max(0.0f, maxLength);
    m_stopRequested = false;
    m_result = 0;
    m_writeError = 0;
    m_finishing = false;
    m_input.framesRecorded = 0;
    // 0 stands for no maximum, so a tiny length that rounds to 0 is raised to 1. At 48000 frames a
    // second, 2.5 seconds gives 120000.
    m_input.frameLimit = m_maxLength > 0 ? std::max<int64_t>(1, std::llround(double(m_maxLength) * kEngineRate)) : 0;
    m_pace.start(m_input.framesSeen.load());
    m_input.soundHeard = false;
    m_inputCheck.start(m_input.framesSeen.load());
    m_input.peakLeft = 0;
    m_input.peakRight = 0;
    m_nextReport = m_input.framesSeen.load() + kReportFrames;
    m_space.start();
    if (m_marker && !m_marker(item.Reference(), true))
        m_owner.trace(QStringLiteral("Cart %1 could not be marked as being recorded").arg(item.Reference()), 1);
    // The thread uses m_file, m_converter, m_writeError and m_finishing, so these are set before
    // it starts. The mode changes last, when there is already a reader for the ring.
    m_writer = std::thread([this] { writerLoop(); });
    m_input.triggerPercent = levelTrigger;
    // With a trigger the callback object itself moves from Armed to Recording, and poll notices
    // it; zero or less records at once.
    if (levelTrigger > 0) {
        m_startTime = {};
        m_state = kRecorderArmed;
        m_input.mode = RecorderInput::Armed;
        raise(kRecorderEventArmed);
    } else {
        m_startTime = QDateTime::currentDateTime();
        m_state = kRecorderRecording;
        m_input.mode = RecorderInput::Recording;
        raise(kRecorderEventRecording);
    }
    return true;
}

void PlayoutRecorder::writerLoop()
{
    std::vector<int16_t> block(size_t(kWriteFrames) * kEngineChannels);
    for (;;) {
        const size_t got = m_input.ring.read(block.data(), block.size());
        if (got == 0) {
            // Looked at only when the ring is empty, so a backlog is written out before the thread
            // ends.
            if (m_finishing.load())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        std::vector<int16_t> samples(block.begin(), block.begin() + std::ptrdiff_t(got));
        if (m_converter)
            samples = m_converter->Convert(samples);
        realtime::fileCall("write");
        // After a failed write the loop goes on emptying the ring but writes nothing more, and the
        // first error is the one kept.
        if (!samples.empty() && m_writeError.load() == 0)
            if (const int32_t rc = m_file->WriteSamples(samples); rc != 0)
                m_writeError = rc;
    }
    if (m_converter && m_writeError.load() == 0) {
        const std::vector<int16_t> rest = m_converter->Flush();
        if (!rest.empty())
            if (const int32_t rc = m_file->WriteSamples(rest); rc != 0)
                m_writeError = rc;
    }
}

// Blocks until the writer has emptied the ring. The order matters: the input goes idle, the writer
// is told to finish and joined, and only then is the file closed, since the writer uses it to the
// end.
bool PlayoutRecorder::Stop(int32_t)
{
    if (m_state == kRecorderAtRest)
        return false;
    m_input.mode = RecorderInput::Idle;
    m_finishing = true;
    if (m_writer.joinable())
        m_writer.join();
    realtime::fileCall("close");
    const int32_t closed = m_file ? m_file->Close() : 0;
    m_file.reset();
    m_converter.reset();
    const int32_t error = m_writeError.load() != 0 ? m_writeError.load() : closed;
    // A write error outranks one from closing, and the result is never positive: an error of 5 or
    // of -5 both give -5.
    m_result = error != 0 ? -std::abs(error) : 0;
    if (m_result < 0)
        m_owner.trace(QStringLiteral("The recording of cart %1 failed (%2)")
                          .arg(m_item ? m_item->Reference() : QString())
                          .arg(error),
                      1);
    // At rest before the finished event goes out, so its handler can already start the next
    // recording. The event is raised for a failed recording too.
    m_state = kRecorderAtRest;
    // The item being recorded now tells how much audio its file holds.
    if (m_item && m_result == 0) {
        const float seconds = RecordedLength();
        m_item->setLength(seconds);
        m_item->setAudioFileLength(seconds);
        m_item->setAudioEnd(seconds, 1);
    }
    raise(kRecorderEventFinished, RecordedLength());
    return true;
}

// Works as a toggle: a second call resumes. Resume relies on this and calls it only when paused.
// An armed recorder cannot be paused.
bool PlayoutRecorder::Pause()
{
    if (m_state == kRecorderRecording) {
        m_input.mode = RecorderInput::Paused;
        m_state = kRecorderPaused;
        return true;
    }
    if (m_state == kRecorderPaused) {
        m_input.mode = RecorderInput::Recording;
        m_state = kRecorderRecording;
        return true;
    }
    return false;
}

bool PlayoutRecorder::Resume()
{
    if (m_state == kRecorderPaused)
        return Pause();
    return m_state == kRecorderRecording;
}

void PlayoutRecorder::poll()
{
    if (m_state == kRecorderAtRest)
        return;
    if (m_state == kRecorderArmed && m_input.mode.load() == RecorderInput::Recording) {
        m_state = kRecorderRecording;
        m_startTime = QDateTime::currentDateTime();
        raise(kRecorderEventRecording);
    }
    const int64_t seen = m_input.framesSeen.load();
    // A late poll catches up with one pair of events for each tenth of a second: with 4800 frames
    // a report, the next due at 4800 and 10000 seen, it runs twice and leaves 14400. Reading a
    // peak clears it, so the later pass shows only what came since. The state is tested each time
    // because a handler may call Stop.
    while (seen >= m_nextReport && m_state != kRecorderAtRest) {
        m_nextReport += kReportFrames;
        raise(kRecorderEventInputLevel, percentOf(m_input.peakLeft.exchange(0)),
              percentOf(m_input.peakRight.exchange(0)));
        const float recorded = RecordedLength();
        raise(kRecorderEventProgress, recorded, m_maxLength > 0 ? std::max(0.0f, m_maxLength - recorded)
                                                                             : -1.0f);
    }
    bool full = false;
    if (m_item && m_space.due(seen))
        full = NearlyFull(QFileInfo(m_item->FileName()).absolutePath(), m_freeSpace);
    const int64_t limit = m_input.frameLimit.load();
    // The limit is tested for being above 0 because holdAndRequestStop sets it to -1 when nothing
    // was recorded.
    const bool atLength = m_maxLength > 0 && limit > 0 && m_input.framesRecorded.load() >= limit;
    if (atLength || full) {
        holdAndRequestStop();
        return;
    }
    if (m_stopRequested || !m_device)
        return;
    // The device is checked only until a stop has been requested, and a pace fault hides a dead
    // input, so one reason at most is reported.
    if (const QString fault = m_pace.fault(*m_device, seen); !fault.isEmpty())
        holdAndRequestStop(fault);
    else if (const QString dead = m_inputCheck.fault(*m_device, seen, m_input.soundHeard.load()); !dead.isEmpty())
        holdAndRequestStop(dead);
}

void PlayoutRecorder::holdAndRequestStop(const QString &reason)
{
    if (m_stopRequested)
        return;
    m_stopRequested = true;
    // Nothing more goes into the file, however long the stop takes to come.
    const int64_t recorded = m_input.framesRecorded.load();
    // With nothing recorded the limit becomes -1, as 0 would mean no limit at all. The file stays
    // open until the host answers the event with Stop.
    m_input.frameLimit = recorded > 0 ? recorded : -1;
    if (!reason.isEmpty())
        m_owner.trace(reason, 1);
    raise(kRecorderEventStopRequested, RecordedLength(), 0, reason);
}

} // namespace playout
