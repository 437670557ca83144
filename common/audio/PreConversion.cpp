/*
 * Converts one source file per PreConvertToWAV call. The call takes a converter handle, reserves a
 * temporary path, lets scanStart veto, settles rate and channels through OutputFormatFor, starts
 * the converter and polls it until it ends or stalls. From the moment the temporary path exists,
 * each unsuccessful way out goes through one lambda that closes the handle and deletes the file.
 * Texts go to the trace in every mode, and silent mode only holds back the message box.
 */
#include "PreConversion.h"

#include "ConverterLibrary.h"
#include "files/TempFiles.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include "audiofile/AudioFileInfo.h"
#include "services/Interaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdlib>

using qlGeneral::WriteTrace;

namespace {

// Kept in ascending order: the search in OutputFormatFor lets a later entry win a tie, and that is
// what makes the higher of two equally near rates win.
constexpr int32_t kConverterRates[] = {22050, 44100, 48000};

void warn(const QString &text, bool silent)
{
    WriteTrace(text);
    if (!silent)
        services::msgBox(text, services::vbExclamation | services::vbOKOnly, ql::globalUtility().ApplicationTitle());
}

QString notConvertedText(const QString &source, const QString &temporary)
{
    return QStringLiteral("The file '") + source
           + QStringLiteral("' cannot be imported because it could not be converted to a temporary WAV file '")
           + temporary + QLatin1Char('\'');
}

} // namespace

PreConversion::PreConversion(Events events)
    : m_events(std::move(events))
{
}

// Codes -3 to -6 share one text, so the caller traces the number beside it. 0 has no case and
// would read as an unknown error, so ask only about failed results.
QString PreConversion::ReasonText(int32_t convertResult)
{
    switch (convertResult) {
    case -8:
        return QStringLiteral("File Input/Output Error");
    case -7:
        return QStringLiteral("An unknown Media Foundation error occurred");
    case -6:
    case -5:
    case -4:
    case -3:
        return QStringLiteral("Invalid Channels/Bit rate/Sample Rate");
    case -2:
        return QStringLiteral("Invalid Media Foundation Convertor");
    case -1:
        return QStringLiteral("No Media Foundation Convertors were available");
    default:
        return QStringLiteral("An unknown error occurred");
    }
}

// Rate and channel count are settled independently: a destination with 48000 Hz and 0 channels
// keeps its rate and takes only the channel count from the source.
void PreConversion::OutputFormatFor(const QString &sourceFile, const audiofile::AudioFormat *destination,
                                    int32_t &sampleRate, int16_t &channels)
{
    sampleRate = destination ? destination->SampleRate() : 0;
    channels = destination ? destination->Channels() : 0;
    // With both values given the source is not opened at all.
    if (sampleRate >= 1 && channels >= 1)
        return;

    // What the destination leaves open comes from the source.
    audiofile::AudioFileInfo probe;
    probe.setProbeOption(true);
    // A source that cannot be probed is no error here: the result falls back to 44100 Hz and two
    // channels.
    const bool probed = probe.Open(sourceFile) == 0;
    if (sampleRate < 1) {
        const int32_t sourceRate = probed ? probe.SampleRate() : 0;
        // Also the starting candidate of the search. A 32000 Hz source is 12100 away from it but
        // 9950 away from 22050, so it gets 22050; a 33075 Hz source is 11025 away from both and
        // ends at 44100.
        sampleRate = 44100;
        if (sourceRate > 0) {
            // The nearest; between two, the higher.
            for (const int32_t rate : kConverterRates)
                if (std::abs(rate - sourceRate) <= std::abs(sampleRate - sourceRate))
                    sampleRate = rate;
        }
    }
    if (channels < 1) {
        const int16_t sourceChannels = probed ? probe.Channels() : 0;
        // Only a source known to be mono stays mono; six channels or an unknown count become two.
        channels = sourceChannels == 1 ? 1 : 2;
    }
}

QString PreConversion::PreConvertToWAV(const QString &sourceFile, const audiofile::AudioFormat *destination,
                                       bool silentMode)
{
    ConverterLibrary &library = m_library ? *m_library : sonmereLibrary();

    const int32_t handle = library.CreateConvertor();
    // Zero counts as a failure like the negative codes; there is no handle to close yet.
    if (handle <= 0) {
        WriteTrace(QStringLiteral("CreateConvertor failed, rc = ") + QString::number(handle));
        warn(QStringLiteral("The file '") + sourceFile
                 + QStringLiteral("' cannot be converted because Orvella couldn't open a connection to the Media "
                                  "Foundation Services"),
             silentMode);
        return {};
    }

    const QString temporary = qlGeneral::GetTempFile(QString(), QStringLiteral("wav"));
    if (temporary.isEmpty()) {
        library.CloseConvertor(handle);
        return {};
    }
    // Every unsuccessful exit below must return through this, or the handle stays open and the
    // temporary file stays on disk.
    auto giveUp = [&]() {
        library.CloseConvertor(handle);
        QFile::remove(temporary);
        return QString();
    };

    bool cancel = false;
    if (m_events.scanStart)
        m_events.scanStart(cancel);
    // Nothing has been started, so a cancel here leaves without scanEnd, as does a conversion that
    // ConvertFile refuses.
    if (cancel)
        return giveUp();

    int32_t sampleRate = 0;
    int16_t channels = 0;
    OutputFormatFor(sourceFile, destination, sampleRate, channels);
    // A result of 0 means only that the conversion was accepted; whether it succeeded is known
    // from the state polled below.
    const int32_t rc = library.ConvertFile(handle, sourceFile, temporary, 0, sampleRate, 16, channels);
    if (rc != 0) {
        WriteTrace(QStringLiteral("ConvertFile failed: ") + ReasonText(rc) + QStringLiteral(" (rc = ")
                   + QString::number(rc) + QStringLiteral(", ") + QString::number(sampleRate)
                   + QStringLiteral(" Hz, ") + QString::number(channels) + QStringLiteral(" channels)"));
        warn(notConvertedText(sourceFile, temporary), silentMode);
        return giveUp();
    }

    // Poll until the converter ends or shows no progress for the stall time.
    int32_t state = ConverterLibrary::csIdle;
    bool stalled = false;
    int32_t lastState = -1;
    // Below the range of real percentages, so that a first report of 0 already counts as progress.
    double lastPercent = -1;
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    // One look at the converter: true means keep waiting. False leaves the reason in `state`, or
    // in `stalled` when time ran out while the state was still idle or converting.
    auto poll = [&]() -> bool {
        // An unreadable state is treated as a failed conversion, which ends the wait at once
        // instead of running into the stall time.
        if (library.GetState(handle, state) != 0)
            state = ConverterLibrary::csFailed;
        // When no new percentage can be read the old one stands, so the stall clock keeps running.
        double percent = lastPercent;
        if (state == ConverterLibrary::csConverting) {
            double reported = 0;
            if (library.GetProgress(handle, reported) == 0) {
                percent = reported;
                bool ignored = false;
                if (m_events.scanProgress) {
                    // The handler gets a whole number within bounds: 99.6 becomes 100, and 103
                    // would become 100 too.
                    const double clamped = std::clamp(std::nearbyint(reported), 0.0, 100.0);
                    m_events.scanProgress(static_cast<int16_t>(clamped), ignored);
                }
            }
        }
        if (state != ConverterLibrary::csIdle && state != ConverterLibrary::csConverting)
            return false;
        // Compares the unrounded percentage, so a slow step from 12.1 to 12.2 restarts the clock
        // although the handler sees 12 both times. A change of state restarts it as well.
        if (state != lastState || percent != lastPercent) {
            lastState = state;
            lastPercent = percent;
            sinceProgress.restart();
        } else if (sinceProgress.elapsed() >= m_stallMs) {
            stalled = true;
            return false;
        }
        return true;
    };

    // Only the application's main thread runs an event loop while waiting; other threads, or a
    // process without an application object, sleep between polls.
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
        QEventLoop loop;
        QTimer timer;
        timer.setInterval(m_pollMs);
        bool polling = false; // a handler that yields to the event loop must not poll again inside
        QObject::connect(&timer, &QTimer::timeout, &loop, [&]() {
            if (polling)
                return;
            polling = true;
            const bool goOn = poll();
            polling = false;
            if (!goOn) {
                timer.stop();
                loop.quit();
            }
        });
        // The first poll is made directly, so a conversion that has already ended never enters the
        // loop.
        if (poll()) {
            timer.start();
            loop.exec();
        }
    } else {
        while (poll())
            QThread::msleep(static_cast<unsigned long>(m_pollMs));
    }

    // Raised after a failure or a stall too, before the outcome is judged, so a handler must not
    // take it as success.
    if (m_events.scanEnd)
        m_events.scanEnd();

    // The one exit that closes the handle but keeps the file, which now belongs to the caller.
    if (state == ConverterLibrary::csFinished) {
        library.CloseConvertor(handle);
        return temporary;
    }
    if (stalled)
        WriteTrace(QStringLiteral("The conversion of '") + sourceFile + QStringLiteral("' made no progress for ")
                   + QString::number(m_stallMs / 1000.0) + QStringLiteral(" seconds"));
    else
        WriteTrace(QStringLiteral("The conversion of '") + sourceFile + QStringLiteral("' ended in state ")
                   + QString::number(state));
    warn(notConvertedText(sourceFile, temporary), silentMode);
    return giveUp();
}
