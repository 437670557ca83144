/*
 * Passes CD audio from the calling thread to an encoder thread through a bounded queue. Write
 * converts the samples when the format needs it and queues them; the encoder takes them out in
 * order and writes them to the destination file. One mutex guards the queue, the end flags and the
 * encoder's error, and one condition variable wakes both sides. Create comes first, then the Write
 * calls, then Close; after a failure Write and Close are refused.
 */
#include "CdTrackWriter.h"

#include "copy/DestinationFile.h"

#include <QFile>
#include <QtEndian>

namespace desk::importwizard {

namespace {

constexpr int32_t kCdRate = 44100;
constexpr int16_t kCdChannels = 2;
// The file keeps the temporary attribute until the import clears it.
constexpr int32_t kTemporaryAttribute = 256;
// Reads (a second of audio each) the encoder may fall behind by.
constexpr size_t kQueuedReads = 8;

} // namespace

CdTrackWriter::CdTrackWriter() = default;

// The encoder uses the destination, so it is joined before the file is abandoned; destroying a
// thread that is still joinable would also end the program.
CdTrackWriter::~CdTrackWriter()
{
    stopEncoder(true);
    if (m_destination)
        m_destination->Abandon();
}

// Runs on the calling thread only, since it joins the encoder; the encoder reports through
// m_encodeError instead. It returns false so that callers can return its result directly.
bool CdTrackWriter::fail(const QString &text)
{
    m_lastError = text;
    m_open = false;
    stopEncoder(true);
    if (m_destination)
        m_destination->Abandon();
    return false;
}

QString CdTrackWriter::writeFailure(int32_t rc) const
{
    return QStringLiteral("Writing ") + m_file + QStringLiteral(" failed, error ") + QString::number(rc);
}

bool CdTrackWriter::Create(const QString &beside, const audiofile::AudioFormat &format)
{
    m_format = format;
    if (m_format.SampleRate() < 1)
        m_format.setSampleRate(kCdRate);
    if (m_format.Channels() < 1)
        m_format.setChannels(kCdChannels);
    // Tag 1 is PCM, so a WAV format that leaves both fields open becomes 16-bit PCM.
    if (m_format.FileType() == audiofile::aftWAV && m_format.FormatTag() < 1)
        m_format.setFormatTag(1);
    if (m_format.FileType() == audiofile::aftWAV && m_format.BitsPerSample() < 1)
        m_format.setBitsPerSample(16);

    m_destination = std::make_unique<DestinationFile>();
    const auto outcome =
        m_destination->Create(beside, std::make_shared<audiofile::AudioFormat>(m_format), kTemporaryAttribute, true);
    if (outcome != DestinationFile::Outcome::Created) {
        // Dropped first, so that fail does not abandon a file that was never created.
        m_destination.reset();
        return fail(QStringLiteral("The file for the track could not be made beside ") + beside);
    }
    m_file = m_destination->NewFile();
    m_convert = m_format.SampleRate() != kCdRate || m_format.Channels() != kCdChannels;
    if (m_convert) {
        m_converter.SetInput(kCdRate, kCdChannels);
        m_converter.SetOutput(m_format.SampleRate(), m_format.Channels());
        if (m_converter.Open() != 0)
            return fail(m_converter.LastError());
    }
    m_open = true;
    // Started last, when the destination is in place and the converter has opened.
    m_encoder = std::thread([this] { encode(); });
    return true;
}

void CdTrackWriter::encode()
{
    for (;;) {
        std::vector<int16_t> samples;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            // An ending encoder still drains the queue: with three buffers waiting it writes all
            // three and leaves when it finds none. An abandoned one leaves with buffers still
            // queued.
            m_changed.wait(lock, [this] { return !m_queue.empty() || m_ending || m_abandoning; });
            if (m_abandoning || m_queue.empty())
                return;
            samples = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // Wakes a caller waiting for room. The lock is already released, so the slow write does
        // not hold up queueing.
        m_changed.notify_all();
        if (const int32_t rc = m_destination->Record().WriteSamples(samples); rc != 0) {
            {
                // Nobody empties the queue after this return, so the stored error is what lets a
                // waiting caller go on.
                const std::lock_guard<std::mutex> lock(m_lock);
                m_encodeError = rc;
                m_queue.clear();
            }
            m_changed.notify_all();
            return;
        }
    }
}

bool CdTrackWriter::queue(std::vector<int16_t> samples)
{
    int32_t failed = 0;
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait(lock, [this] { return m_queue.size() < kQueuedReads || m_encodeError != 0; });
        failed = m_encodeError;
        if (failed == 0)
            m_queue.push_back(std::move(samples));
    }
    // Called after the lock is released, because fail goes on to stopEncoder, which takes the same
    // mutex. The error may stem from a buffer queued much earlier.
    if (failed != 0)
        return fail(writeFailure(failed));
    m_changed.notify_all();
    return true;
}

// Does nothing once the thread is joined, so repeated calls are harmless. Even when abandoning, it
// waits for the write in progress.
void CdTrackWriter::stopEncoder(bool abandon)
{
    if (!m_encoder.joinable())
        return;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_ending = true;
        m_abandoning = abandon;
    }
    m_changed.notify_all();
    m_encoder.join();
}

bool CdTrackWriter::Write(const QByteArray &cdAudio)
{
    if (!m_open)
        return fail(QStringLiteral("No file is being written"));
    // Two bytes make a sample: 2352 bytes give 1176 samples, or 588 stereo frames. An odd last
    // byte is dropped.
    std::vector<int16_t> samples(size_t(cdAudio.size()) / 2);
    qFromLittleEndian<int16_t>(cdAudio.constData(), qsizetype(samples.size()), samples.data());
    if (m_convert)
        samples = m_converter.Convert(samples);
    // The converter may hold everything back for later, which is no failure.
    if (samples.empty())
        return true;
    return queue(std::move(samples));
}

bool CdTrackWriter::Close()
{
    if (!m_open)
        return fail(QStringLiteral("No file is being written"));
    if (m_convert) {
        // The converter's remainder must be queued before the end is flagged, or the encoder could
        // leave without it.
        std::vector<int16_t> rest = m_converter.Flush();
        if (!rest.empty() && !queue(std::move(rest)))
            return false;
    }
    stopEncoder(false);
    // Needs no lock, as the encoder has been joined.
    if (m_encodeError != 0)
        return fail(writeFailure(m_encodeError));
    m_open = false;
    if (m_destination->Close() != 0)
        return fail(QStringLiteral("The file ") + m_file + QStringLiteral(" could not be finished"));
    return true;
}

} // namespace desk::importwizard
