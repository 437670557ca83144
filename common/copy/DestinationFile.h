#pragma once
// The destination the copy class writes: a new file beside the destination
// that takes the destination's place only once it is complete.
//
// Create makes the writer on a new, uniquely named file in the destination's
// folder; nothing of an existing destination is touched. Close finishes the
// writer and keeps the new file (tags may still be written into it); Commit
// renames it over the destination in one step and gives it the attributes.
// Abandon, and every failure, delete the new file. So a copy that fails or
// is cancelled leaves the destination exactly as it was, and a copy never
// destroys the file it reads.

#include "AudioFileRecord.h"

#include <QString>
#include <cstdint>
#include <memory>

class DestinationFile {
public:
    enum class Outcome {
        Created,
        NotReplaceable, // an existing destination that no file can replace (reported)
        NotCreated,     // no writer could be made
    };

    DestinationFile() = default;
    ~DestinationFile();
    DestinationFile(const DestinationFile &) = delete;
    DestinationFile &operator=(const DestinationFile &) = delete;

    // `attributes` is a Windows attribute mask (WindowsFileAttributes) given
    // at Commit; `silent` keeps every report of this destination to the trace.
    Outcome Create(const QString &name, const std::shared_ptr<audiofile::AudioFormat> &format, int32_t attributes,
                   bool silent);

    bool IsOpen() const { return m_record.HasWriter(); }
    AudioFileRecord &Record() { return m_record; }
    QString Name() const { return m_name; }
    bool Silent() const { return m_silent; }
    // The file being written ("" when there is none).
    QString NewFile() const { return m_newFile; }

    // Finishes the writer; Record's Duration and Samples then describe the
    // written file. 0, or CopyAudioErrors::caeDestinationNotCreated after
    // reporting, with the new file deleted.
    int32_t Close();
    // Puts the closed new file in the destination's place. 0, or
    // CopyAudioErrors::caeDestinationNotReplaced after reporting, with the new
    // file deleted and the destination as it was.
    int32_t Commit();
    // Closes the writer and deletes the new file.
    void Abandon();

    // True when both paths name one existing file (the same device and inode,
    // so also through links).
    static bool IsSameFile(const QString &first, const QString &second);

private:
    void forgetNewFile();

    AudioFileRecord m_record;
    QString m_name;
    QString m_newFile;
    int32_t m_attributes = 128;
    bool m_silent = false;
};
