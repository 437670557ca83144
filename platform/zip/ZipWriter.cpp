/*
 * Collects entries and packs them in one go: AddFile and AddData append to m_entries, and Write
 * checks the list, registers a Source for each entry and lets zip_close pull the contents through
 * Source::callback. Progress goes the other way, from a Source to entryStarted and entryProgress,
 * which raise the signals and record a cancel in m_cancelled. Write reads that flag to tell a
 * cancel from other failures. The list must not change while Write runs, because a Source finds
 * its entry by index.
 */
#include "zip/ZipWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <zip.h>

#include <vector>

namespace zipfile {

namespace {

// Packed files read as ordinary files of their owner.
constexpr zip_uint32_t kUnixFileMode = 0100644u;

} // namespace

// One entry as libzip reads it while the package is written: opened, read
// to its end and closed in the order of the entries.
struct ZipWriter::Source {
    ZipWriter *owner = nullptr;
    int index = 0;
    QFile file;
    int64_t done = 0;
    // Set to -1 so that the first read reports a percentage, even 0.
    int lastPercent = -1;
    zip_error_t error{};

    Source() { zip_error_init(&error); }
    ~Source() { zip_error_fini(&error); }
    Source(const Source &) = delete;
    Source &operator=(const Source &) = delete;

    const Entry &entry() const { return owner->m_entries.at(index); }

    int64_t size() const
    {
        // An empty path marks an entry whose content is held in memory; the other methods here
        // test the same thing.
        return entry().path.isEmpty() ? entry().data.size() : QFileInfo(entry().path).size();
    }

    // libzip learns of a failure from the -1 and then fetches the reason with ZIP_SOURCE_ERROR, so
    // the code has to be stored first.
    zip_int64_t failWith(int code)
    {
        zip_error_set(&error, code, 0);
        return -1;
    }

    zip_int64_t open()
    {
        // Starting from zero lets the same source be opened and read again.
        done = 0;
        lastPercent = -1;
        if (!entry().path.isEmpty()) {
            file.setFileName(entry().path);
            if (!file.open(QIODevice::ReadOnly))
                return failWith(ZIP_ER_OPEN);
        }
        return owner->entryStarted(index) ? 0 : failWith(ZIP_ER_CANCELLED);
    }

    zip_int64_t read(void *data, zip_uint64_t length)
    {
        qint64 got = 0;
        if (entry().path.isEmpty()) {
            // Gives what is left, at most `length`: with 100 bytes held and 60 done, a request for
            // 64 copies 40. The next call copies none, and that 0 tells libzip the entry has
            // ended.
            got = qMin<qint64>(qint64(length), entry().data.size() - done);
            memcpy(data, entry().data.constData() + done, size_t(got));
        } else {
            got = file.read(static_cast<char *>(data), qint64(length));
            if (got < 0)
                return failWith(ZIP_ER_READ);
        }
        done += got;
        // Raised as the percentage moves, not for every block read.
        const int64_t whole = qMax<int64_t>(size(), done);
        // Using the larger of size and bytes read keeps the value within 100 when a file grows
        // while it is packed. An empty entry counts as 100.
        const int percent = whole > 0 ? int(done * 100 / whole) : 100;
        if (percent != lastPercent) {
            lastPercent = percent;
            if (!owner->entryProgress(index, percent))
                return failWith(ZIP_ER_CANCELLED);
        }
        return got;
    }

    zip_int64_t stat(void *data, zip_uint64_t length)
    {
        // Gives null and sets the error when libzip's buffer is too small for the structure.
        zip_stat_t *st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &error);
        if (!st)
            return -1;
        zip_stat_init(st);
        st->size = zip_uint64_t(size());
        st->mtime = entry().path.isEmpty() ? time(nullptr)
                                           : QFileInfo(entry().path).lastModified().toSecsSinceEpoch();
        // The bits tell libzip which fields to believe; the others stay as zip_stat_init left
        // them.
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }

    static zip_int64_t callback(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command)
    {
        auto *source = static_cast<Source *>(state);
        // Nothing may leave through libzip's C frames: a handler that throws
        // stops the package like a cancel.
        try {
            switch (command) {
            case ZIP_SOURCE_OPEN: return source->open();
            case ZIP_SOURCE_READ: return source->read(data, length);
            case ZIP_SOURCE_CLOSE: source->file.close(); return 0;
            case ZIP_SOURCE_STAT: return source->stat(data, length);
            case ZIP_SOURCE_ERROR: return zip_error_to_data(&source->error, data, length);
            // Nothing is freed here, because the list in Write owns the Source.
            case ZIP_SOURCE_FREE: return 0;
            case ZIP_SOURCE_SUPPORTS:
                // Seeking is not offered, so libzip reads the content from front to back. The -1
                // ends the argument list.
                return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                      ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
            default: return source->failWith(ZIP_ER_OPNOTSUPP);
            }
        } catch (...) {
            // Set here as well, so that Write reports zeCancelled for a handler that threw.
            source->owner->m_cancelled = true;
            return source->failWith(ZIP_ER_CANCELLED);
        }
    }
};

ZipWriter::ZipWriter(QObject *parent) : QObject(parent) {}

ZipWriter::~ZipWriter() = default;

void ZipWriter::AddFile(const QString &entryName, const QString &sourcePath)
{
    m_entries.append({entryName, sourcePath, {}});
}

void ZipWriter::AddData(const QString &entryName, const QByteArray &data)
{
    m_entries.append({entryName, {}, data});
}

// Write leaves the entries in place, so this is needed before the object is used for a different
// package.
void ZipWriter::Clear()
{
    m_entries.clear();
}

bool ZipWriter::fail(int16_t code, const QString &detail)
{
    m_errorCode = code;
    m_errorText = detail.isEmpty() ? ZipErrorText(code) : ZipErrorText(code) + QStringLiteral(": ") + detail;
    return false;
}

bool ZipWriter::entryStarted(int index)
{
    const int count = int(m_entries.size());
    bool cancel = false;
    emit ZipMajorStatus(QStringLiteral("File %1 of %2").arg(index + 1).arg(count), index * 100 / count, cancel);
    emit ZipMinorStatus(m_entries.at(index).name, 0, cancel);
    // Once set, the flag stays for the rest of the package; a later handler cannot take the cancel
    // back.
    m_cancelled = m_cancelled || cancel;
    return !m_cancelled;
}

bool ZipWriter::entryProgress(int index, int percent)
{
    bool cancel = false;
    emit ZipMinorStatus(m_entries.at(index).name, percent, cancel);
    m_cancelled = m_cancelled || cancel;
    return !m_cancelled;
}

bool ZipWriter::Write(const QString &path)
{
    m_errorCode = zeOK;
    m_errorText.clear();
    m_cancelled = false;
    if (m_entries.isEmpty())
        return fail(zeNothingToWrite);
    // Names are compared exactly, so "A.txt" and "a.txt" are two entries. The whole list is
    // checked before libzip is asked for an archive.
    QSet<QString> names;
    for (const Entry &entry : std::as_const(m_entries)) {
        if (entry.name.isEmpty() || names.contains(entry.name))
            return fail(zeBadEntryName, entry.name);
        names.insert(entry.name);
        if (!entry.path.isEmpty() && !QFileInfo(entry.path).isFile())
            return fail(zeNotFound, entry.path);
    }

    int openError = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &openError);
    if (!archive)
        return fail(openError == ZIP_ER_OPEN ? int16_t(zeWrite) : ZipErrorFromLibzip(openError), path);

    // libzip keeps plain pointers to these objects and uses them during zip_close, so they must
    // outlive it. Holding them by pointer keeps their addresses fixed as the vector grows.
    std::vector<std::unique_ptr<Source>> sources;
    for (int i = 0; i < int(m_entries.size()); ++i) {
        auto source = std::make_unique<Source>();
        source->owner = this;
        source->index = i;
        zip_source_t *zipSource = zip_source_function(archive, &Source::callback, source.get());
        const zip_int64_t added =
            zipSource ? zip_file_add(archive, m_entries.at(i).name.toUtf8().constData(), zipSource, ZIP_FL_ENC_GUESS)
                      : -1;
        if (added < 0) {
            // A successful zip_file_add hands the source to the archive; after a failed one it is
            // still ours to free.
            if (zipSource)
                zip_source_free(zipSource);
            const int error = zip_error_code_zip(zip_get_error(archive));
            zip_discard(archive);
            return fail(ZipErrorFromLibzip(error), m_entries.at(i).name);
        }
        // The mode goes into the upper 16 bits, where ZipReader::safeTarget looks for the file
        // type.
        zip_file_set_external_attributes(archive, zip_uint64_t(added), 0, ZIP_OPSYS_UNIX, kUnixFileMode << 16);
        sources.push_back(std::move(source));
    }
    // libzip asks this while it writes, so a cancel also takes effect between calls to a Source.
    zip_register_cancel_callback_with_state(
        archive, [](zip_t *, void *writer) { return static_cast<ZipWriter *>(writer)->m_cancelled ? 1 : 0; },
        nullptr, this);

    // The contents are read and the package is written here. When it fails the archive stays
    // allocated, so the error is read first and the archive then discarded.
    if (zip_close(archive) != 0) {
        const int error = zip_error_code_zip(zip_get_error(archive));
        const QString detail = QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        // The flag goes before libzip's own error, so a cancel is reported as one whatever number
        // came back.
        if (m_cancelled)
            return fail(zeCancelled);
        return fail(ZipErrorFromLibzip(error), detail);
    }
    return true;
}

} // namespace zipfile
