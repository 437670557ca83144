#pragma once
// Turns a file that only the converter library decodes (M4A, AAC, MP4, ...)
// into a temporary 16-bit PCM WAV file that the audio file objects read.
// The copy class runs it before copying such a file and raises its scan
// events through the callbacks given here.
//
// The output has the destination format's sample rate and channel count.
// Where the destination gives none (no format, or a rate or channel count
// below 1), they come from the source itself: the nearest rate the converter
// makes (22050, 44100 or 48000 Hz) and at most two channels. A destination
// rate or channel count the converter does not make fails the conversion.
//
// The conversion runs on the converter's own thread; this side polls it on
// a timer with the event loop running, so windows stay alive. It gives up
// when the converter shows no progress for the stall time. Only a finished
// conversion counts: on every other way out the temporary file is deleted
// and "" is returned.

#include "audiofile/AudioFormat.h"

#include <QString>
#include <functional>

class ConverterLibrary;

class PreConversion {
public:
    struct Events {
        // Before the conversion starts; setting `cancel` ends it with "".
        std::function<void(bool &cancel)> scanStart;
        // While converting, 0 to 100. A cancel set here has no effect: the
        // conversion runs to its end.
        std::function<void(int16_t percentComplete, bool &cancel)> scanProgress;
        // After the conversion ended, when it had started.
        std::function<void()> scanEnd;
    };

    explicit PreConversion(Events events = {});

    // Defaults: the process's converter library, a poll every 50 ms, and a
    // stall time of 60 seconds.
    void setLibrary(ConverterLibrary &library) { m_library = &library; }
    void setPollInterval(int milliseconds) { m_pollMs = milliseconds; }
    void setStallTimeout(int milliseconds) { m_stallMs = milliseconds; }

    // The temporary WAV file's path (the caller deletes it when done), or ""
    // with a warning unless `silentMode`.
    QString PreConvertToWAV(const QString &sourceFile, const audiofile::AudioFormat *destination, bool silentMode);

    // The sample rate and channel count the output of such a conversion gets.
    static void OutputFormatFor(const QString &sourceFile, const audiofile::AudioFormat *destination,
                                int32_t &sampleRate, int16_t &channels);
    // The text of a result of the converter's ConvertFile.
    static QString ReasonText(int32_t convertResult);

private:
    Events m_events;
    ConverterLibrary *m_library = nullptr;
    int m_pollMs = 50;
    int m_stallMs = 60000;
};
