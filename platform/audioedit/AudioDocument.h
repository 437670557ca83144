#pragma once
// An editable audio document: interleaved signed 16-bit frames at one rate
// and channel count, held as a list of pieces over sample sources (the
// opened WAV file read in place, and a work file of decoded, recorded and
// processed audio). Edits splice the piece list; undo and redo keep the
// earlier lists, one per operation or per BeginInsert .. EndInsert bracket,
// for as long as the audio is open.
//
// Threads. Every member is called on the user-interface thread. Long
// operations (opening, inserting a file, mixing, processing, saving) run on
// a worker thread, one at a time: while one runs busy() is true and every
// other operation is refused with afeInvalidArgument. Progress (percent)
// and AudioChanged (once at the end of every operation that changed the
// audio, even one that finished at once, and also an operation that began on
// the worker and failed there: lastJobError() then says so) come on the
// user-interface thread.
// Opening and processing return as soon as the work has started; inserting
// a file, copying into a file and saving return when done, with the event
// loop running meanwhile, so a file handed in may be deleted right after.
//
// Results are 0 or a run-time error number (audiofile/AudioFileErrors.h),
// with lastMessage() saying what went wrong.

#include "AudioImport.h"
#include "AudioSaving.h"
#include "FloatAudio.h"
#include "OutputFormat.h"
#include "PieceList.h"

#include "audiofile/AudioFormat.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace audioedit {

class WorkWriter;

class AudioDocument : public QObject {
    Q_OBJECT
public:
    explicit AudioDocument(QObject *parent = nullptr);
    ~AudioDocument() override;

    int rate() const { return m_rate; }
    int channels() const { return m_channels; }
    int64_t length() const { return m_content.length(); }
    bool hasAudio() const { return m_rate > 0; }
    bool busy() const { return m_busy; }
    const PieceList &content() const { return m_content; }
    QString lastMessage() const { return m_message; }
    // 0, or the error of the last operation that ran on the worker.
    int32_t lastJobError() const { return m_jobError; }
    // Changes whenever other audio is opened, made or closed, so pieces
    // taken from the content can tell whether they still belong to it.
    uint64_t audioIdentity() const { return m_identity; }

    // The folder of the work files; "" is the system's temporary folder.
    void setTemporaryFolder(const QString &folder) { m_folder = folder; }
    QString temporaryFolder() const;
    // The format of headerless ".pcm" files (the store's format).
    void setRawFormat(int rate, int channels);
    OutputFormat &outputFormat() { return m_output; }
    // The format of the file that was opened (PCM WAV without one).
    const audiofile::AudioFormat &openedFormat() const { return m_opened; }

    // Reads frames of the content; silence past the end.
    bool read(int64_t first, int64_t count, int16_t *out) const;

    // File.
    int32_t openFile(const QString &path);
    int32_t newAudio(int rate, int channels);
    int32_t closeFile();
    // Frames [first, last) (the whole audio when last <= first).
    int32_t saveFile(const QString &path, int64_t first, int64_t last, int32_t kind);
    // Frames [first, last) into a 16-bit PCM WAV file.
    int32_t writeWav(const QString &path, int64_t first, int64_t last);

    // Edits. A range [first, last) is held within the audio. Pieces handed
    // in must be of the document's rate and channels (else afeInvalidArgument).
    // `done` runs on
    // the user-interface thread when the operation succeeded, before
    // AudioChanged, with the first frame and the length of what it put in.
    using Done = std::function<void(int64_t first, int64_t length)>;
    int32_t replace(int64_t first, int64_t last, const PieceList &insert, const Done &done = {});
    int32_t remove(int64_t first, int64_t last, const Done &done = {}) { return replace(first, last, {}, done); }
    int32_t insertSilence(int64_t first, int64_t last, int64_t frames, const Done &done = {});
    int32_t insertFile(const QString &path, int64_t first, int64_t last, const Done &done = {});
    // Silences [first, last) in the channels marked in `channels` (empty:
    // all).
    int32_t erase(int64_t first, int64_t last, const std::vector<bool> &channels, const Done &done = {});
    // Mixes `incoming` into the audio from `at` (extending it past its end
    // when needed), existing and new levels in percent, saturating; with
    // `fit` a result that would pass full scale is scaled to just below it.
    int32_t mix(int64_t at, const PieceList &incoming, double existingPercent, double newPercent,
                const std::vector<bool> &channels, bool fit, const Done &done = {});
    int32_t mixFile(int64_t at, const QString &path, double existingPercent, double newPercent,
                    const std::vector<bool> &channels, bool fit, const Done &done = {});
    // Reads [first, last) of the channels marked in `channels` (empty: all)
    // as floats on the worker, runs `transform` there and writes its result
    // in place of the range as one undo step. The result must have as many
    // channels as it was given, all of one length; when that length differs
    // the channels not handed over are cut or padded with silence, so a
    // transform that changes the length is given every channel. A result
    // passing full scale saturates, or with `fit` is scaled as a whole to
    // just below it. `done` hears the range's first frame and new length.
    int32_t process(int64_t first, int64_t last, const std::vector<bool> &channels, bool fit, Transform transform,
                    const Done &done = {});
    // The work file (made on first use), where recordings go; null when it
    // cannot be made.
    std::shared_ptr<SampleSource> workFile() { return work(); }

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    int32_t undo();
    int32_t redo();
    // Everything between the two is one undo step. Brackets nest.
    void beginInsert();
    void endInsert();

signals:
    void Progress(int percent);
    // Just before the AudioChanged that ends an operation which failed on
    // the worker (lastJobError() says why).
    void JobFailed();
    void AudioChanged();

private:
    struct JobResult {
        int32_t error = 0;
        QString message;
        PieceList pieces;
        int64_t first = 0;
        int64_t last = 0;
        // Opening: the new audio.
        bool opened = false;
        int rate = 0;
        int channels = 0;
        std::shared_ptr<SampleSource> work;
    };
    static JobResult failedJob(int32_t error, const QString &message)
    {
        JobResult r;
        r.error = error;
        r.message = message;
        return r;
    }
    using Job = std::function<JobResult(const std::function<bool(double)> &progress)>;
    using Finish = std::function<void(JobResult &)>;
    // What a job that wrote one stretch into the work file answers: that
    // stretch in place of [first, last), or the write's failure.
    static JobResult writtenRange(WorkWriter &writer, int64_t first, int64_t last);
    // The usual end of an edit: the job's pieces replace its range, the
    // caller hears where, and the audio has changed.
    Finish replaceRange(const Done &done);
    // A job that decodes a file into the work file at the document's rate and
    // channels, answering its pieces for [first, last).
    Job copyFileJob(const QString &path, const std::shared_ptr<SampleSource> &work, int64_t first,
                    int64_t last) const;

    // Runs a job on the worker; `wait` returns when it is done (with the
    // event loop running). The job's error, or 0.
    int32_t run(Job job, Finish finish, bool wait);
    int32_t refuseWhenBusy();
    int32_t fail(int32_t error, const QString &message);
    int32_t failNoWorkFile();
    // The checks before an edit that writes to the work file: not busy, audio
    // open, a work file to write to. 0, or the refusal's error.
    int32_t prepareEdit(const QString &noAudioMessage, std::shared_ptr<SampleSource> &target);
    std::shared_ptr<SampleSource> work();
    void commit(const PieceList &content);
    void clampRange(int64_t &first, int64_t &last) const;
    void reset(int rate, int channels);

    int m_rate = 0;
    int m_channels = 0;
    uint64_t m_identity = 0;
    PieceList m_content;
    std::vector<PieceList> m_undo;
    std::vector<PieceList> m_redo;
    int m_bracketDepth = 0;
    bool m_bracketStepTaken = false;
    std::shared_ptr<SampleSource> m_work;
    std::shared_ptr<SampleSource> m_silence;
    QString m_folder;
    int m_rawRate = 44100;
    int m_rawChannels = 2;
    OutputFormat m_output;
    audiofile::AudioFormat m_opened;
    QString m_message;

    bool m_busy = false;
    int32_t m_jobError = 0;
    std::thread m_worker;
    std::atomic<bool> m_cancel{false};
    std::atomic<int> m_lastPercent{-1};
};

} // namespace audioedit
