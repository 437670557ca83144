/*
 * Builds the writer that suits the destination's format and takes its file through Create, Close
 * and Commit. `m_newFile` carries the state between them: while it holds a name, a file on disk
 * still has to be placed or deleted, and once it is empty nothing is left to clean up. The open
 * writer sits in `m_record`, as a WMA writer or as an audio file object. Close must come before
 * Commit, which does not look whether a writer is still open.
 */
#include "DestinationFile.h"

#include "CopyAudioErrors.h"
#include "config/FileModes.h"
#include "WindowsFileAttributes.h"
#include "audio/MultimediaAPI.h"
#include "errors/ErrorReporting.h"
#include "files/TempFiles.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include "audiofile/AudioFileErrors.h"
#include "audiofile/MpegEncoder.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

using audiofile::AudioFile;
using audiofile::AudioFormat;
using qlGeneral::WriteTrace;

namespace {

QString replaceAction(const QString &name)
{
    return QStringLiteral("deleting the destination file ") + name;
}

// 0 when a new file in the destination's folder can be renamed over an
// existing destination, else the errno that says why not.
int whyNotReplaceable(const QString &name)
{
    const QFileInfo existing(name);
    // exists() follows links and is false for a dangling one, which still occupies the name, so
    // links are asked for separately.
    if (!existing.exists() && !existing.isSymLink())
        return 0;
    // A link to a directory passes, because a rename replaces the link itself and not what it
    // points to.
    if (existing.isDir() && !existing.isSymLink())
        return EISDIR;
    // Renaming over a file needs rights on its folder, not on the file, so a read-only destination
    // in a writable folder can be replaced.
    if (::access(QFile::encodeName(existing.absolutePath()).constData(), W_OK | X_OK) != 0)
        return errno;
    return 0;
}

} // namespace

DestinationFile::~DestinationFile()
{
    // Deletes a new file that was never committed; after a successful Commit there is no name left
    // and this does nothing.
    Abandon();
}

bool DestinationFile::IsSameFile(const QString &first, const QString &second)
{
    struct stat a {};
    struct stat b {};
    // A path that cannot be examined matches nothing, so a destination that does not exist yet is
    // never the same file as the source.
    if (::stat(QFile::encodeName(first).constData(), &a) != 0 || ::stat(QFile::encodeName(second).constData(), &b) != 0)
        return false;
    // Inode numbers are unique only within one device, so both must agree.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void DestinationFile::forgetNewFile()
{
    if (!m_newFile.isEmpty())
        QFile::remove(m_newFile);
    // Without the name a second call is harmless.
    m_newFile.clear();
}

// `format` must not be null: its type is read without a check. On any outcome but Created no
// writer and no new file remain.
DestinationFile::Outcome DestinationFile::Create(const QString &name, const std::shared_ptr<AudioFormat> &format,
                                                 int32_t attributes, bool silent)
{
    // Must run before the fields are overwritten, or the name of an earlier uncommitted file would
    // be lost and the file left on disk.
    Abandon();
    m_record = AudioFileRecord();
    m_record.Format = format;
    m_name = name;
    m_attributes = attributes;
    m_silent = silent;

    // Checked before any audio is written, so a hopeless destination is refused at the start and
    // not after a long copy. Commit still handles a failure, since things may change meanwhile.
    if (const int error = whyNotReplaceable(name)) {
        qlGeneral::ErrorMessage(replaceAction(name), audiofile::errorNumberOfSystemError(error), silent);
        WriteTrace(QStringLiteral("The existing destination file ") + name + QStringLiteral(" cannot be replaced"));
        return Outcome::NotReplaceable;
    }

    // The new file goes into the destination's own folder because a rename works only within one
    // file system. It keeps the extension, so "a.mp3" is written under another name ending in mp3.
    const QString extension = ql::fileSystemUtility().FileExtension(name);
    m_newFile = qlGeneral::GetTempFile(QFileInfo(name).absolutePath(),
                                       extension.isEmpty() ? QStringLiteral("tmp") : extension);
    if (m_newFile.isEmpty()) {
        WriteTrace(QStringLiteral("No new file can be made beside ") + name);
        return Outcome::NotCreated;
    }

    if (format->Type() == MultimediaAPI::aftWMA) {
        auto writer = std::make_unique<audiofile::WMAFileWriter>();
        if (!format->WMAProfileText().isEmpty())
            writer->setProfileText(format->WMAProfileText());
        writer->setProfileFlag(format->WMAFlag());
        writer->SetFormat(format->SampleRate(), format->Channels());
        if (writer->Create(m_newFile) != 0) {
            WriteTrace(QStringLiteral("The WMA destination could not be created: ") + writer->LastError());
            forgetNewFile();
            return Outcome::NotCreated;
        }
        // The writer enters the record only after Create succeeded, so IsOpen never answers for a
        // half-made one.
        m_record.WMAWriter = std::move(writer);
    } else {
        auto file = std::make_unique<AudioFile>();
        int32_t formatNumber = AudioFile::fnNone;
        switch (format->Type()) {
        case MultimediaAPI::aftWAV:
            formatNumber = AudioFile::fnWAV;
            if (format->FormatTag() == MultimediaAPI::wftIMAADPCM) {
                // The block layout of the encoding comes from a template file.
                const QString wavTemplate = qlGeneral::GetTempFile(QString(), QStringLiteral("WAV"));
                // Each step runs only if the one before it succeeded. The template is deleted in
                // either case, before the real file is created.
                const bool made = !wavTemplate.isEmpty()
                                  && MultimediaAPI::CreateAudioFile(wavTemplate, format->SampleRate(),
                                                                    format->Channels(), format->FormatTag())
                                  && file->SetFormatFromFile(wavTemplate) == 0;
                if (!wavTemplate.isEmpty())
                    QFile::remove(wavTemplate);
                if (!made) {
                    forgetNewFile();
                    return Outcome::NotCreated;
                }
            } else {
                file->SetPCMFormat(format->SampleRate(), format->Channels(), format->BitsPerSample());
            }
            break;
        case MultimediaAPI::aftMP3: {
            audiofile::MpegEncoder encoder;
            encoder.setBitRate(format->BitRate());
            encoder.setChannels(format->Channels());
            encoder.setSampleRate(format->SampleRate());
            file->SetEncoder(encoder);
            formatNumber = AudioFile::fnMP3;
            break;
        }
        case MultimediaAPI::aftOGG:
            file->SetOGGFormat(format->SampleRate(), format->Channels(), format->BitRate(), 0, 0, true);
            formatNumber = AudioFile::fnOGGCopy;
            break;
        case MultimediaAPI::aftMP2:
            file->SetMP2Format(format->SampleRate(), format->BitRate(), format->Channels());
            formatNumber = AudioFile::fnMP2;
            break;
        // A type without a case goes on with fnNone, and the result of the file object's Create
        // decides.
        default:
            break;
        }
        file->SetOutputFormat(format->SampleRate(), format->Channels());
        if (file->Create(m_newFile, formatNumber) != 0) {
            WriteTrace(QStringLiteral("The destination could not be created: ") + file->LastError());
            forgetNewFile();
            return Outcome::NotCreated;
        }
        m_record.File = std::move(file);
    }
    m_record.Duration = 0;
    m_record.Samples = 0;
    return Outcome::Created;
}

int32_t DestinationFile::Close()
{
    // With no writer open, a remaining new file means it was already closed, so a repeated Close
    // returns 0. No new file means nothing was created, or it was abandoned or committed.
    if (!m_record.HasWriter())
        return m_newFile.isEmpty() ? CopyAudioErrors::caeDestinationInvalid : CopyAudioErrors::caeNone;
    // Releases the writer even when finishing fails, so a failed Close cannot be repeated.
    const int32_t rc = m_record.Close();
    if (rc == 0)
        return CopyAudioErrors::caeNone;
    qlGeneral::ErrorMessage(QStringLiteral("writing the destination file ") + m_name, rc, m_silent);
    forgetNewFile();
    return CopyAudioErrors::caeDestinationNotCreated;
}

int32_t DestinationFile::Commit()
{
    if (m_newFile.isEmpty())
        return CopyAudioErrors::caeDestinationInvalid;
    if (!config::PlaceFile(m_newFile, m_name)) {
        // Saved first, because building the message may itself change errno.
        const int error = errno;
        qlGeneral::ErrorMessage(replaceAction(m_name), audiofile::errorNumberOfSystemError(error), m_silent);
        forgetNewFile();
        return CopyAudioErrors::caeDestinationNotReplaced;
    }
    // The file now lives under the destination's name and is no longer this object's to delete.
    m_newFile.clear();
    // As with the old attribute call, a failure here does not fail the copy.
    if (!WindowsFileAttributes::Apply(m_name, m_attributes))
        WriteTrace(QStringLiteral("The attributes ") + QString::number(m_attributes)
                   + QStringLiteral(" could not all be given to ") + m_name);
    return CopyAudioErrors::caeNone;
}

void DestinationFile::Abandon()
{
    // The result is dropped because the file is deleted next anyway.
    if (m_record.HasWriter())
        m_record.Close();
    forgetNewFile();
}
