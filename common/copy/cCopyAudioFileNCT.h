#pragma once
// Copies, converts and normalises audio files.
//
// One object does one job at a time for one owner, in two ways:
//   - a single copy: CopyAudioFile reads a section of one source file and
//     writes it to a new destination file in a chosen format, optionally
//     normalised, with its quiet start trimmed and the source's tags copied;
//   - an open destination: CreateDestinationFile opens one destination,
//     AddFile appends sections of any number of source files to it (a
//     section may hold its last seconds back, to be mixed into the start of
//     the next at MixVolume), FinishDestAudioFile completes it and
//     AbandonDestAudioFile throws it away.
// AutoFindExtro finds where the audio of a file last rises above a level.
//
// A destination is written to a new file beside it that replaces it only
// when complete (DestinationFile): a copy that fails or is cancelled leaves
// an existing destination as it was and no new file behind. A copy onto the
// file it reads is refused.
//
// Every section is read in blocks of one second, converted to the
// destination's rate and channel count (one channel becomes two at unity
// gain; the converter is flushed at the end of each section, so lengths come
// out exact), trimmed of its quiet start (AutoTop), scaled (Normalise), mixed
// with the samples the previous section held back, and written. Samples
// saturate at full scale, never wrap.
//
// The object lives on its owner's user-interface thread and is called there
// only. Its events are Qt signals emitted synchronously between blocks; a
// handler (connected directly) may set `Cancel`, which stops the operation
// with code -14. Handlers may yield to the event loop.
//
// Times are seconds; -1 for a start means the beginning and for an end the
// end of the source, and the methods write the positions they used back.
// Methods that return a code also keep it in LastErrorCode
// (CopyAudioErrors.h has the codes and texts).

#include "AudioFileRecord.h"
#include "DestinationFile.h"
#include "VelourCompress.h"

#include "audiofile/AudioFormat.h"
#include "audiofile/SampleFormatConverter.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class cCopyAudioFileNCT : public QObject {
    Q_OBJECT

public:
    enum NormalisationModes : int32_t {
        nmPeak = 0,     // the loudest sample reaches the target
        nmLoudness = 1, // the loudness (50 ms windows) reaches the target, the peak at most full scale
    };

    explicit cCopyAudioFileNCT(QObject *parent = nullptr);
    ~cCopyAudioFileNCT() override;

    // Opens a destination of that name and format (the format is copied).
    // `DestFileAttributes` is a Windows attribute mask (WindowsFileAttributes)
    // given to the file when it is finished; 128 leaves it as it is.
    // `SilentMode` keeps the reports of this destination out of boxes.
    int32_t CreateDestinationFile(const QString &DestFileName, const audiofile::AudioFormat *clsDestinationFormat,
                                  int32_t DestFileAttributes, bool SilentMode);
    // Appends a section of a source file to the open destination, holding
    // its last `RetainLastSecs` seconds back for the next section.
    int32_t AddFile(const QString &SourceFile, float &StartTime, float &EndTime, float RetainLastSecs);
    // Writes what is still held back and puts the destination in place.
    // A destination that cannot replace the old file sets LastErrorCode -15
    // (reported, unless silent); one that cannot be finished, -10.
    void FinishDestAudioFile();
    // Throws the open destination away; an old file of its name stays.
    void AbandonDestAudioFile();

    // Copies a section of the source into a new destination file. A missing
    // format (nullptr) is taken from the source and handed back.
    int32_t CopyAudioFile(const QString &SourceFile, const QString &DestFile,
                          std::shared_ptr<audiofile::AudioFormat> &clsDestinationFormat, float &StartTime,
                          float &EndTime, bool CopyTags, int32_t DestFileAttributes, bool SilentMode);

    // `RetExtroPosition` receives the seconds from the file's start to just
    // after the last sample at or above `ExtroThresholdPerc` percent, or -1
    // when there is none. `Cancelled` is the `Cancel` of the events raised.
    int32_t AutoFindExtro(const QString &Filename, float ExtroThresholdPerc, float &RetExtroPosition,
                          bool &Cancelled);

    QString GetLastErrorDescription() const;

    QString SourceFilename() const { return m_sourceFilename; }
    QString DestFileName() const { return m_destFileName; }
    QString CopyDescription() const { return m_copyDescription; }
    void setCopyDescription(const QString &text) { m_copyDescription = text; }
    bool Normalise() const { return m_normalise; }
    void setNormalise(bool normalise) { m_normalise = normalise; }
    // Clamped to 0.00001 to 500.
    float NormalisePercentage() const { return m_normalisePercentage; }
    void setNormalisePercentage(float percent);
    float CurrentItemScaleFactor() const { return m_currentItemScaleFactor; }
    float CurrentItemMaxPercentage() const { return m_currentItemMaxPercentage; }
    int16_t CurrentItemPeakValue() const { return m_currentItemPeakValue; }
    bool AutoTop() const { return m_autoTop; }
    void setAutoTop(bool autoTop) { m_autoTop = autoTop; }
    // Clamped to 0.00001 to 100.
    float AutoTopThreshold() const { return m_autoTopThreshold; }
    void setAutoTopThreshold(float percent);
    // Clamped to 0.00001 to 100.
    float MixVolume() const { return m_mixVolume; }
    void setMixVolume(float percent);
    int32_t LastErrorCode() const { return m_lastErrorCode; }
    float DestinationDuration() const { return m_destinationDuration; }
    int32_t NormalisationMode() const { return m_normalisationMode; }
    void setNormalisationMode(int32_t mode) { m_normalisationMode = mode; }

signals:
    // A scan (normalising, extro search) or a pre-conversion starts.
    void ScanAudioStart(bool &Cancel);
    void ScanAudioProgress(int16_t PercentComplete, bool &Cancel);
    void ScanAudioEnd();
    // The copy of a section to the destination starts.
    void AddAudioStart(bool &Cancel);
    void AddAudioProgress(int16_t PercentComplete, bool &Cancel);
    void AddAudioEnd();

private:
    int32_t CreateDestination(const QString &name, const audiofile::AudioFormat *format, int32_t attributes,
                              bool silent);
    int32_t OpenSourceFile(const QString &name, AudioFileRecord &record);
    int32_t CopySection(AudioFileRecord &source, float &StartTime, float &EndTime, float RetainLastSecs,
                        bool &Cancel, bool *startFound = nullptr);
    int32_t ScanSection(AudioFileRecord &source, int64_t start, int64_t total, bool &Cancel);
    QString PreConvertToWAV(const QString &sourceFile, const audiofile::AudioFormat *destination, bool silentMode);
    // Closes the destination and puts it in place: a code.
    int32_t FinishDestination(bool withTagsFrom, const QString &tagSource);
    int32_t setCode(int32_t code) { return m_lastErrorCode = code; }

    static bool IsValidSampleRate(int32_t sampleRate);
    static bool IsValidChannels(int32_t channels);

    QString m_sourceFilename;
    QString m_destFileName;
    QString m_copyDescription;
    bool m_normalise = false;
    float m_normalisePercentage = 0;
    float m_currentItemScaleFactor = 0;
    float m_currentItemMaxPercentage = 0;
    int16_t m_currentItemPeakValue = 0;
    bool m_autoTop = false;
    float m_autoTopThreshold = 0;
    float m_mixVolume = 75;
    int32_t m_lastErrorCode = 0;
    float m_destinationDuration = 0;
    int32_t m_normalisationMode = nmPeak;

    // The samples a section held back for the next one, interleaved in the
    // destination's channel count.
    std::vector<int16_t> m_pendingSamples;
    int64_t m_pendingFrames = 0;

    DestinationFile m_destination;
    VelourCompress m_velourCompress;
    audiofile::SampleFormatConverter m_sampleFormatConverter;
};
