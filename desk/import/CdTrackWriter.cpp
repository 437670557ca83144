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

} // namespace

CdTrackWriter::CdTrackWriter() = default;

CdTrackWriter::~CdTrackWriter()
{
    if (m_destination)
        m_destination->Abandon();
}

bool CdTrackWriter::fail(const QString &text)
{
    m_lastError = text;
    if (m_destination)
        m_destination->Abandon();
    return false;
}

bool CdTrackWriter::Create(const QString &beside, const audiofile::AudioFormat &format)
{
    m_format = format;
    if (m_format.SampleRate() < 1)
        m_format.setSampleRate(kCdRate);
    if (m_format.Channels() < 1)
        m_format.setChannels(kCdChannels);
    if (m_format.FileType() == audiofile::aftWAV && m_format.FormatTag() < 1)
        m_format.setFormatTag(1);
    if (m_format.FileType() == audiofile::aftWAV && m_format.BitsPerSample() < 1)
        m_format.setBitsPerSample(16);

    m_destination = std::make_unique<DestinationFile>();
    const auto outcome =
        m_destination->Create(beside, std::make_shared<audiofile::AudioFormat>(m_format), kTemporaryAttribute, true);
    if (outcome != DestinationFile::Outcome::Created) {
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
    return true;
}

bool CdTrackWriter::Write(const QByteArray &cdAudio)
{
    if (!m_destination || !m_destination->IsOpen())
        return fail(QStringLiteral("No file is being written"));
    std::vector<int16_t> samples(size_t(cdAudio.size()) / 2);
    qFromLittleEndian<int16_t>(cdAudio.constData(), qsizetype(samples.size()), samples.data());
    if (m_convert)
        samples = m_converter.Convert(samples);
    if (samples.empty())
        return true;
    if (const int32_t rc = m_destination->Record().WriteSamples(samples); rc != 0)
        return fail(QStringLiteral("Writing ") + m_file + QStringLiteral(" failed, error ") + QString::number(rc));
    return true;
}

bool CdTrackWriter::Close()
{
    if (!m_destination || !m_destination->IsOpen())
        return fail(QStringLiteral("No file is being written"));
    if (m_convert) {
        const std::vector<int16_t> rest = m_converter.Flush();
        if (!rest.empty() && m_destination->Record().WriteSamples(rest) != 0)
            return fail(QStringLiteral("Writing ") + m_file + QStringLiteral(" failed"));
    }
    if (m_destination->Close() != 0)
        return fail(QStringLiteral("The file ") + m_file + QStringLiteral(" could not be finished"));
    return true;
}

} // namespace desk::importwizard
