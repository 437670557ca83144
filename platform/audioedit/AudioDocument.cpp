#include "AudioDocument.h"

#include "WorkWriter.h"

#include "audiofile/AudioFileErrors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace audioedit {

namespace {

using namespace audiofile;

constexpr int64_t kBlockFrames = 65536;

bool allChannels(const std::vector<bool> &channels)
{
    return std::all_of(channels.begin(), channels.end(), [](bool on) { return on; });
}

bool channelOn(const std::vector<bool> &channels, int channel)
{
    return channels.empty() || (size_t(channel) < channels.size() && channels[size_t(channel)]);
}

int16_t saturate(double value)
{
    return int16_t(std::clamp(std::lround(value), long(-32768), long(32767)));
}

QString otherFormatMessage()
{
    return QStringLiteral("The audio to put in has another rate or channel count than the open audio");
}

} // namespace

AudioDocument::AudioDocument(QObject *parent) : QObject(parent) {}

AudioDocument::~AudioDocument()
{
    m_cancel = true;
    if (m_worker.joinable())
        m_worker.join();
}

QString AudioDocument::temporaryFolder() const
{
    return m_folder.isEmpty() ? QDir::tempPath() + QLatin1Char('/') : m_folder;
}

void AudioDocument::setRawFormat(int rate, int channels)
{
    if (rate > 0 && channels > 0) {
        m_rawRate = rate;
        m_rawChannels = channels;
    }
}

bool AudioDocument::read(int64_t first, int64_t count, int16_t *out) const
{
    return m_content.read(first, count, out, std::max(1, m_channels));
}

int32_t AudioDocument::failNoWorkFile()
{
    return fail(afePathFileAccess, QStringLiteral("No work file can be made in '%1'").arg(temporaryFolder()));
}

int32_t AudioDocument::prepareEdit(const QString &noAudioMessage, std::shared_ptr<SampleSource> &target)
{
    if (const int32_t rc = refuseWhenBusy())
        return rc;
    if (!hasAudio())
        return fail(afeInvalidArgument, noAudioMessage);
    target = work();
    return target ? 0 : failNoWorkFile();
}

int32_t AudioDocument::fail(int32_t error, const QString &message)
{
    m_message = message;
    return error;
}

int32_t AudioDocument::refuseWhenBusy()
{
    if (m_busy)
        return fail(afeInvalidArgument, QStringLiteral("Another operation is still running"));
    return 0;
}

void AudioDocument::clampRange(int64_t &first, int64_t &last) const
{
    first = std::clamp<int64_t>(first, 0, length());
    last = std::clamp<int64_t>(last, first, length());
}

void AudioDocument::reset(int rate, int channels)
{
    ++m_identity;
    m_rate = rate;
    m_channels = channels;
    m_content = {};
    m_undo.clear();
    m_redo.clear();
    m_work.reset();
    m_silence.reset();
    m_opened = audiofile::AudioFormat();
    m_opened.setSampleRate(rate);
    m_opened.setChannels(int16_t(channels));
}

std::shared_ptr<SampleSource> AudioDocument::work()
{
    if (!m_work && hasAudio()) {
        int error = 0;
        m_work = SampleSource::createWork(temporaryFolder(), m_rate, m_channels, error);
    }
    return m_work;
}

void AudioDocument::commit(const PieceList &content)
{
    if (m_bracketDepth == 0 || !m_bracketStepTaken) {
        m_undo.push_back(m_content);
        m_bracketStepTaken = m_bracketDepth > 0;
    }
    m_redo.clear();
    m_content = content;
}

int32_t AudioDocument::run(Job job, Finish finish, bool wait)
{
    if (const int32_t rc = refuseWhenBusy())
        return rc;
    if (m_worker.joinable())
        m_worker.join();
    m_busy = true;
    m_jobError = 0;
    m_cancel = false;
    m_lastPercent = -1;
    auto finished = std::make_shared<std::atomic<bool>>(false);
    auto result = std::make_shared<JobResult>();
    m_worker = std::thread([this, job = std::move(job), finish = std::move(finish), finished, result, wait] {
        const auto progress = [this](double share) {
            const int percent = std::clamp(int(share * 100), 0, 100);
            if (m_lastPercent.exchange(percent) != percent)
                QMetaObject::invokeMethod(this, [this, percent] { emit Progress(percent); }, Qt::QueuedConnection);
            return !m_cancel.load();
        };
        *result = job(progress);
        QMetaObject::invokeMethod(
            this,
            [this, finish, finished, result, wait] {
                m_busy = false;
                m_jobError = result->error;
                if (result->error) {
                    m_message = result->message;
                    // Whoever waits for the end of an operation that runs on
                    // hears of it, failed or not.
                    if (!wait) {
                        emit JobFailed();
                        emit AudioChanged();
                    }
                } else {
                    finish(*result);
                }
                finished->store(true);
            },
            Qt::QueuedConnection);
    });
    if (!wait)
        return 0;
    while (!finished->load())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return result->error;
}

int32_t AudioDocument::openFile(const QString &path)
{
    if (const int32_t rc = refuseWhenBusy())
        return rc;
    int rate = 0;
    int channels = 0;
    QString message;
    if (const int32_t rc = probeAudioFile(path, m_rawRate, m_rawChannels, rate, channels, message)) {
        reset(0, 0);
        emit AudioChanged();
        return fail(rc, message);
    }
    reset(0, 0);
    ImportRequest request;
    request.path = path;
    request.rawRate = m_rawRate;
    request.rawChannels = m_rawChannels;
    request.workFolder = temporaryFolder();
    bool found = false;
    audiofile::AudioFormat opened;
    opened.ReadFromFile(path, found);
    return run(
        [request](const auto &progress) {
            ImportResult imported = importAudioFile(request, progress);
            JobResult r;
            r.error = imported.error;
            r.message = imported.message;
            r.pieces = imported.pieces;
            r.rate = imported.rate;
            r.channels = imported.channels;
            r.work = imported.work;
            return r;
        },
        [this, opened, found](JobResult &r) {
            reset(r.rate, r.channels);
            if (found)
                m_opened = opened;
            m_content = r.pieces;
            m_work = r.work;
            emit AudioChanged();
        },
        false);
}

int32_t AudioDocument::newAudio(int rate, int channels)
{
    if (const int32_t rc = refuseWhenBusy())
        return rc;
    if (rate <= 0 || channels <= 0)
        return fail(afeInvalidArgument, QStringLiteral("A new audio needs a rate and channels"));
    reset(rate, channels);
    emit AudioChanged();
    return 0;
}

int32_t AudioDocument::closeFile()
{
    if (const int32_t rc = refuseWhenBusy())
        return rc;
    reset(0, 0);
    emit AudioChanged();
    return 0;
}

int32_t AudioDocument::saveFile(const QString &path, int64_t first, int64_t last, int32_t kind)
{
    if (const int32_t rc = refuseWhenBusy())
        return rc;
    if (!hasAudio())
        return fail(afeInvalidArgument, QStringLiteral("There is no audio to save"));
    QString message;
    if (const int32_t rc = checkSaveTarget(path, message))
        return fail(rc, message);
    if (last <= first) {
        first = 0;
        last = length();
    }
    clampRange(first, last);
    SaveRequest request;
    request.path = path;
    request.pieces = m_content.slice(first, last);
    request.rate = m_rate;
    request.channels = m_channels;
    request.kind = kind;
    request.format = m_output;
    request.opened = m_opened;
    return run(
        [request](const auto &progress) {
            JobResult r;
            r.error = saveAudio(request, [&](double share) { progress(share); }, r.message);
            return r;
        },
        [](JobResult &) {}, true);
}

int32_t AudioDocument::writeWav(const QString &path, int64_t first, int64_t last)
{
    OutputFormat saved = m_output;
    m_output.SetPCMFormat(0, 0);
    const int32_t rc = last > first ? saveFile(path, first, last, skWav) : 0;
    m_output = saved;
    if (last <= first) {
        // An empty clip is an empty WAV file.
        SaveRequest request;
        request.path = path;
        request.rate = m_rate;
        request.channels = m_channels;
        request.kind = skWav;
        QString message;
        return saveAudio(request, [](double) {}, message);
    }
    return rc;
}

int32_t AudioDocument::replace(int64_t first, int64_t last, const PieceList &insert, const Done &done)
{
    if (const int32_t rc = refuseWhenBusy())
        return rc;
    if (!hasAudio())
        return fail(afeInvalidArgument, QStringLiteral("There is no audio"));
    if (!insert.holdsFormat(m_rate, m_channels))
        return fail(afeInvalidArgument, otherFormatMessage());
    clampRange(first, last);
    commit(m_content.replaced(first, last, insert));
    if (done)
        done(first, insert.length());
    emit AudioChanged();
    return 0;
}

int32_t AudioDocument::insertSilence(int64_t first, int64_t last, int64_t frames, const Done &done)
{
    if (!hasAudio())
        return fail(afeInvalidArgument, QStringLiteral("There is no audio"));
    if (!m_silence)
        m_silence = SampleSource::silence(m_rate, m_channels);
    return replace(first, last, frames > 0 ? PieceList({{m_silence, 0, frames}}) : PieceList(), done);
}

int32_t AudioDocument::insertFile(const QString &path, int64_t first, int64_t last, const Done &done)
{
    std::shared_ptr<SampleSource> target;
    if (const int32_t rc = prepareEdit(QStringLiteral("There is no audio to insert into"), target))
        return rc;
    clampRange(first, last);
    return run(copyFileJob(path, target, first, last), replaceRange(done), true);
}

AudioDocument::JobResult AudioDocument::writtenRange(WorkWriter &writer, int64_t first, int64_t last)
{
    const Piece piece = writer.finish();
    if (piece.length < 0)
        return failedJob(afeDiskFull, QStringLiteral("The work file could not be written"));
    JobResult r;
    r.pieces = PieceList({piece});
    r.first = first;
    r.last = last;
    return r;
}

AudioDocument::Job AudioDocument::copyFileJob(const QString &path, const std::shared_ptr<SampleSource> &work,
                                              int64_t first, int64_t last) const
{
    ImportRequest request;
    request.path = path;
    request.rate = m_rate;
    request.channels = m_channels;
    request.rawRate = m_rawRate;
    request.rawChannels = m_rawChannels;
    request.work = work;
    // Copied into the work file, so the caller may delete the file at once.
    request.copy = true;
    return [request, first, last](const auto &progress) {
        const ImportResult imported = importAudioFile(request, progress);
        JobResult r;
        r.error = imported.error;
        r.message = imported.message;
        r.pieces = imported.pieces;
        r.first = first;
        r.last = last;
        return r;
    };
}

AudioDocument::Finish AudioDocument::replaceRange(const Done &done)
{
    return [this, done](JobResult &r) {
        commit(m_content.replaced(r.first, r.last, r.pieces));
        if (done)
            done(r.first, r.pieces.length());
        emit AudioChanged();
    };
}

int32_t AudioDocument::erase(int64_t first, int64_t last, const std::vector<bool> &channels, const Done &done)
{
    if (const int32_t rc = refuseWhenBusy())
        return rc;
    clampRange(first, last);
    if (allChannels(channels) || m_channels == 1)
        return insertSilence(first, last, last - first, done);
    // Some channels only: the others are copied as they are.
    std::shared_ptr<SampleSource> target = work();
    if (!target)
        return failNoWorkFile();
    const PieceList section = m_content.slice(first, last);
    const int count = m_channels;
    return run(
        [section, target, channels, count, first, last](const auto &progress) {
            WorkWriter writer(target);
            std::vector<int16_t> block;
            const int64_t total = section.length();
            for (int64_t at = 0; at < total; at += kBlockFrames) {
                const int64_t n = std::min(kBlockFrames, total - at);
                block.resize(size_t(n) * size_t(count));
                if (!section.read(at, n, block.data(), count))
                    return failedJob(afeDeviceIO, QStringLiteral("The audio could not be read"));
                for (int64_t f = 0; f < n; ++f)
                    for (int c = 0; c < count; ++c)
                        if (channelOn(channels, c))
                            block[size_t(f * count + c)] = 0;
                if (!writer.write(block))
                    return failedJob(afeDiskFull, QStringLiteral("The work file could not be written"));
                progress(double(at + n) / double(total));
            }
            return writtenRange(writer, first, last);
        },
        replaceRange(done),
        false);
}

int32_t AudioDocument::mix(int64_t at, const PieceList &incoming, double existingPercent, double newPercent,
                           const std::vector<bool> &channels, bool fit, const Done &done)
{
    std::shared_ptr<SampleSource> target;
    if (const int32_t rc = prepareEdit(QStringLiteral("There is no audio to mix into"), target))
        return rc;
    if (!incoming.holdsFormat(m_rate, m_channels))
        return fail(afeInvalidArgument, otherFormatMessage());
    at = std::clamp<int64_t>(at, 0, length());
    const int64_t total = incoming.length();
    const int64_t last = std::min(length(), at + total);
    const PieceList existing = m_content.slice(at, last);
    const int count = m_channels;
    const double a = existingPercent / 100.0;
    const double b = newPercent / 100.0;
    return run(
        [=](const auto &progress) {
            std::vector<int16_t> mine;
            std::vector<int16_t> theirs;
            // One pass finds the loudest mixed sample when the result has to
            // fit; the second writes.
            auto pass = [&](const std::function<bool(const std::vector<double> &)> &use, double from, double share) {
                std::vector<double> mixed;
                for (int64_t f = 0; f < total; f += kBlockFrames) {
                    const int64_t n = std::min(kBlockFrames, total - f);
                    mine.resize(size_t(n) * size_t(count));
                    theirs.resize(size_t(n) * size_t(count));
                    if (!existing.read(f, n, mine.data(), count) || !incoming.read(f, n, theirs.data(), count))
                        return false;
                    mixed.resize(mine.size());
                    for (size_t i = 0; i < mine.size(); ++i)
                        mixed[i] = channelOn(channels, int(i % size_t(count))) ? mine[i] * a + theirs[i] * b
                                                                               : double(mine[i]);
                    if (!use(mixed))
                        return false;
                    progress(from + share * double(f + n) / double(total));
                }
                return true;
            };
            double scale = 1.0;
            if (fit) {
                double loudest = 0;
                if (!pass([&](const std::vector<double> &m) {
                        for (double v : m)
                            loudest = std::max(loudest, std::fabs(v));
                        return true;
                    }, 0.0, 0.5))
                    return failedJob(afeDeviceIO, QStringLiteral("The audio could not be read"));
                if (loudest > 32767.0)
                    scale = 32767.0 / loudest;
            }
            WorkWriter writer(target);
            std::vector<int16_t> out;
            if (!pass([&](const std::vector<double> &m) {
                    out.resize(m.size());
                    for (size_t i = 0; i < m.size(); ++i)
                        out[i] = saturate(m[i] * scale);
                    return writer.write(out);
                }, fit ? 0.5 : 0.0, fit ? 0.5 : 1.0))
                return failedJob(afeDiskFull, QStringLiteral("The mixed audio could not be written"));
            return writtenRange(writer, at, last);
        },
        replaceRange(done),
        false);
}

int32_t AudioDocument::mixFile(int64_t at, const QString &path, double existingPercent, double newPercent,
                               const std::vector<bool> &channels, bool fit, const Done &done)
{
    std::shared_ptr<SampleSource> target;
    if (const int32_t rc = prepareEdit(QStringLiteral("There is no audio to mix into"), target))
        return rc;
    // The file is read into the work file first, before this returns.
    PieceList incoming;
    const int32_t rc =
        run(copyFileJob(path, target, at, at), [&incoming](JobResult &r) { incoming = r.pieces; }, true);
    if (rc)
        return rc;
    return mix(at, incoming, existingPercent, newPercent, channels, fit, done);
}

int32_t AudioDocument::process(int64_t first, int64_t last, const std::vector<bool> &channels, bool fit,
                               Transform transform, const Done &done)
{
    std::shared_ptr<SampleSource> target;
    if (const int32_t rc = prepareEdit(QStringLiteral("There is no audio to process"), target))
        return rc;
    clampRange(first, last);
    const PieceList section = m_content.slice(first, last);
    const int count = m_channels;
    const int rate = m_rate;
    const auto body = [=](const std::function<bool(double)> &progress) -> JobResult {
        // Reading takes the first tenth, writing the last.
        const int64_t total = section.length();
        FloatAudio all;
        all.rate = rate;
        all.channels.assign(size_t(count), std::vector<float>(size_t(total)));
        std::vector<int16_t> block;
        for (int64_t at = 0; at < total; at += kBlockFrames) {
            const int64_t n = std::min(kBlockFrames, total - at);
            block.resize(size_t(n) * size_t(count));
            if (!section.read(at, n, block.data(), count))
                return failedJob(afeDeviceIO, QStringLiteral("The audio could not be read"));
            for (int64_t f = 0; f < n; ++f)
                for (int c = 0; c < count; ++c)
                    all.channels[size_t(c)][size_t(at + f)] = float(block[size_t(f * count + c)]) / 32768.0f;
            if (!progress(0.1 * double(at + n) / double(total)))
                return failedJob(afeInvalidArgument, cancelledMessage());
        }
        // The channels handed over move out of `all` and back.
        FloatAudio acting;
        acting.rate = rate;
        for (int c = 0; c < count; ++c)
            if (channelOn(channels, c))
                acting.channels.push_back(std::move(all.channels[size_t(c)]));
        const size_t handed = acting.channels.size();
        const QString message = transform(acting, [&progress](double share) {
            return progress(0.1 + 0.8 * std::clamp(share, 0.0, 1.0));
        });
        if (!message.isEmpty())
            return failedJob(afeInvalidArgument, message);
        // Without a channel to work on the audio stays as it was.
        const int64_t length = handed ? acting.frames() : total;
        if (acting.channels.size() != handed
            || std::any_of(acting.channels.begin(), acting.channels.end(),
                           [length](const std::vector<float> &c) { return int64_t(c.size()) != length; }))
            return failedJob(afeInvalidArgument, QStringLiteral("The processed audio came back malformed"));
        const float loudest = acting.peak();
        // The loudest 16-bit sample is 32767 / 32768 of full scale.
        const float scale = fit && loudest * 32768.0f > 32767.0f ? 32767.0f / 32768.0f / loudest : 1.0f;
        for (int c = 0, a = 0; c < count; ++c) {
            if (channelOn(channels, c))
                all.channels[size_t(c)] = std::move(acting.channels[size_t(a++)]);
            all.channels[size_t(c)].resize(size_t(length), 0.0f);
        }
        WorkWriter writer(target);
        for (int64_t at = 0; at < length; at += kBlockFrames) {
            const int64_t n = std::min(kBlockFrames, length - at);
            block.resize(size_t(n) * size_t(count));
            for (int64_t f = 0; f < n; ++f)
                for (int c = 0; c < count; ++c) {
                    const float v = all.channels[size_t(c)][size_t(at + f)];
                    block[size_t(f * count + c)] = saturate(double(channelOn(channels, c) ? v * scale : v) * 32768.0);
                }
            if (!writer.write(block))
                return failedJob(afeDiskFull, QStringLiteral("The work file could not be written"));
            progress(0.9 + 0.1 * double(at + n) / double(length));
        }
        return writtenRange(writer, first, last);
    };
    return run(
        [body](const auto &progress) {
            // A selection too long to hold in memory, or a transform that
            // throws, fails the operation and leaves the audio as it was.
            try {
                return body(progress);
            } catch (const std::exception &e) {
                return failedJob(afeInvalidArgument, QStringLiteral("The audio could not be processed: %1")
                                                         .arg(QString::fromLocal8Bit(e.what())));
            }
        },
        replaceRange(done),
        false);
}

int32_t AudioDocument::undo()
{
    if (const int32_t rc = refuseWhenBusy())
        return rc;
    if (m_undo.empty())
        return 0;
    m_redo.push_back(m_content);
    m_content = m_undo.back();
    m_undo.pop_back();
    emit AudioChanged();
    return 0;
}

int32_t AudioDocument::redo()
{
    if (const int32_t rc = refuseWhenBusy())
        return rc;
    if (m_redo.empty())
        return 0;
    m_undo.push_back(m_content);
    m_content = m_redo.back();
    m_redo.pop_back();
    emit AudioChanged();
    return 0;
}

void AudioDocument::beginInsert()
{
    if (m_bracketDepth++ == 0)
        m_bracketStepTaken = false;
}

void AudioDocument::endInsert()
{
    if (m_bracketDepth > 0 && --m_bracketDepth == 0)
        m_bracketStepTaken = false;
}

} // namespace audioedit
