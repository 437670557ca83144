// The converter library over any bytes as its input file. Property: every
// call returns within a bound (a conversion ends within 20 seconds), progress
// stays within 0 to 100, "finished" means a PCM WAV file whose header matches
// its data, and "failed" leaves no file.

#include "FuzzSupport.h"

#include "convert/Sonmere.h"

extern "C" {
#include <libavutil/log.h>
}

#include <QFile>
#include <QtEndian>
#include <chrono>
#include <thread>

// Most random input is not valid audio, and FFmpeg would otherwise fill the log with complaints
// about it.
void fuzzing::prepareTarget()
{
    av_log_set_level(AV_LOG_QUIET);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first byte chooses the settings and the rest is the file, so an input of one byte
    // converts an empty file.
    if (size < 1)
        return 0;
    static const int rates[] = {22050, 44100, 48000};
    // For example, a first byte of 13 gives 44100 Hz (13 % 3 is 1), 8 bits (bit 4 is set) and one
    // channel (bit 8 is set).
    const int rate = rates[data[0] % 3];
    const int bits = data[0] & 4 ? 8 : 16;
    const int channels = data[0] & 8 ? 1 : 2;
    const QString input = fuzzing::writeScratchFile(
        QStringLiteral("convert.in"), QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)));
    const QString output = fuzzing::scratchFolder() + QStringLiteral("/convert.wav");

    float seconds = 0;
    const int32_t lengthResult = GetAudioLength(input.toUtf8().constData(), &seconds);
    // The result is 0 or negative, and a call that fails must leave the length at 0.
    FUZZ_CHECK(lengthResult <= 0 && seconds >= 0 && (lengthResult == 0 || seconds == 0),
               QStringLiteral("length %1 with result %2").arg(seconds).arg(lengthResult));

    const int32_t handle = CreateConvertor();
    FUZZ_CHECK(handle >= 1 && handle <= SONMERE_MAX_CONVERTORS, QStringLiteral("handle %1").arg(handle));
    FUZZ_CHECK(ConvertFile(handle, input.toUtf8().constData(), output.toUtf8().constData(), SONMERE_FORMAT_PCM_WAV,
                           rate, bits, channels) == SONMERE_OK,
               QStringLiteral("the conversion did not start"));
    // The steady clock is not moved by changes to the system time, so the limit is a true 20
    // seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int32_t state = SONMERE_STATE_CONVERTING;
    for (;;) {
        FUZZ_CHECK(GetState(handle, &state) == SONMERE_OK, QStringLiteral("no state"));
        // Starts outside the permitted range, so a call that reports success without setting the
        // value is caught.
        double percent = -1;
        if (GetProgress(handle, &percent) == SONMERE_OK)
            FUZZ_CHECK(percent >= 0 && percent <= 100, QStringLiteral("progress %1").arg(percent));
        // Tested after the progress, so the progress is checked in the final round too.
        if (state != SONMERE_STATE_CONVERTING)
            break;
        FUZZ_CHECK(std::chrono::steady_clock::now() < deadline, QStringLiteral("the conversion does not end"));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    FUZZ_CHECK(CloseConvertor(handle) == SONMERE_OK, QStringLiteral("not closed"));

    if (state == SONMERE_STATE_FAILED) {
        FUZZ_CHECK(!fuzzing::fileExists(output), QStringLiteral("a failed conversion left its output"));
        return 0;
    }
    FUZZ_CHECK(state == SONMERE_STATE_FINISHED, QStringLiteral("ended in state %1").arg(state));
    const QByteArray wav = fuzzing::readFile(output);
    // The name is the same in each run; a file left here would make a later failed conversion look
    // as if it had kept its output.
    QFile::remove(output);
    // The data starts at byte 46: 12 bytes of RIFF header, 8 of chunk header, 18 of format, 8 of
    // data header. The size test comes first so that the fixed offsets below stay inside the file.
    FUZZ_CHECK(wav.size() >= 46 && wav.startsWith("RIFF") && wav.mid(8, 8) == "WAVEfmt ",
               QStringLiteral("no WAV header"));
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(wav.constData() + at); };
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
    // Bytes in one frame: two channels of 16 bits make 4, so 44100 Hz gives 176400 bytes a second.
    const int blockAlign = channels * bits / 8;
    FUZZ_CHECK(u32(4) == quint32(wav.size() - 8) && u16(20) == 1 && u16(22) == channels && u32(24) == quint32(rate) &&
                   u32(28) == quint32(rate * blockAlign) && u16(32) == blockAlign && u16(34) == bits &&
                   wav.mid(38, 4) == "data" && u32(42) == quint32(wav.size() - 46) && u32(42) % blockAlign == 0,
               QStringLiteral("the header does not match the file of %1 bytes").arg(wav.size()));
    return 0;
}
