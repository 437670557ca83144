/*
 * Copies a file through POSIX descriptors into a temporary file in the destination folder and
 * later renames it on request. The constructor does the whole copy and sets m_ready only after its
 * last step; any failure goes through fail() and leaves the object not ready. While
 * m_temporaryPath is set, the object owns that file and the destructor unlinks it.
 */
#include "AttachmentCopy.h"

#include "audiostore/StoreTemporaries.h"
#include "config/FileModes.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace newscore {

namespace {

// A descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    void reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    // Closes now; the close's own result, since a write may fail only here.
    int close()
    {
        const int result = ::close(m_fd);
        // Cleared even when the close fails, so the destructor cannot close a number that may by
        // then belong to another file.
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

bool writeAll(int fd, const char *data, ssize_t size)
{
    // A write may take fewer bytes than asked: after 40000 of 65536, the loop goes on with the
    // remaining 25536. Size 0, the end of the source, succeeds without writing.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

} // namespace

AttachmentCopy::AttachmentCopy(const QString &source, const QString &folder)
    : m_folder(folder)
{
    Descriptor in(::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) {
        fail(errno);
        return;
    }
    struct stat sourceInfo {};
    if (::fstat(in.get(), &sourceInfo) != 0) {
        fail(errno);
        return;
    }
    if (!S_ISREG(sourceInfo.st_mode)) {
        fail(S_ISDIR(sourceInfo.st_mode) ? EISDIR : EINVAL);
        return;
    }

    // A hidden name that no attachment (reference, "-", name) can have,
    // naming this workstation and process, so the copy of a save that was
    // killed goes when the database is next opened; made with the folder's
    // data mode.
    const QString made = audiostore::MakeStoreTemporary(folder, QStringLiteral("attachment"));
    if (made.isEmpty()) {
        fail(errno != 0 ? errno : EACCES);
        return;
    }
    // Recorded before the reopening, so that a failure from here on still lets the destructor
    // remove the file.
    m_temporaryPath = made;
    Descriptor out(::open(QFile::encodeName(made).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW));
    if (out.get() < 0) {
        fail(errno);
        return;
    }

    char buffer[65536];
    for (;;) {
        const ssize_t read = ::read(in.get(), buffer, sizeof buffer);
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0 || !writeAll(out.get(), buffer, read)) {
            fail(errno);
            return;
        }
        if (read == 0)
            break;
    }
    // Set after the last write, which would otherwise change the modification time again. A
    // failure to set the times does not fail the copy.
    const struct timespec times[2] = {sourceInfo.st_atim, sourceInfo.st_mtim};
    ::futimens(out.get(), times);
    // Flushed before place() can give the copy its final name, so a full disk or a late write
    // error shows up here.
    if (::fsync(out.get()) != 0 || out.close() != 0) {
        fail(errno);
        return;
    }
    m_ready = true;
}

AttachmentCopy::~AttachmentCopy()
{
    if (!m_temporaryPath.isEmpty())
        ::unlink(QFile::encodeName(m_temporaryPath).constData());
}

bool AttachmentCopy::place(const QString &fileName)
{
    if (!m_ready)
        return false;
    const QString target = QDir(m_folder).filePath(fileName);
    if (!config::PlaceFile(m_temporaryPath, target))
        return fail(errno);
    // The file now belongs to the folder: the destructor must not unlink it, and a second place()
    // returns false.
    m_temporaryPath.clear();
    m_ready = false;
    return true;
}

bool AttachmentCopy::fail(int error)
{
    m_errorNumber = error;
    m_errorText = QString::fromLocal8Bit(std::strerror(error));
    return false;
}

} // namespace newscore
