#include "LoadSaveJPG.h"

#include "cDIBSection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <jpeglib.h>

namespace desk {

namespace {

// libjpeg reports a fault through error_exit, which must not return: the
// encoder jumps back to where it started. Only plain C data lives between
// the jump's two ends.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    int code;
};

[[noreturn]] void onError(j_common_ptr info)
{
    auto *manager = reinterpret_cast<ErrorManager *>(info->err);
    manager->code = info->err->msg_code;
    std::longjmp(manager->jump, 1);
}

void quietly(j_common_ptr) {}

enum Stage { kInitialising = 1, kWriting = 2 };

// Encodes the bottom-up blue-green-red rows into the open stream, top line
// first; 0 on success, else libjpeg's message code (-1 for none), with the
// stage it failed in.
int encode(std::FILE *out, const uint8_t *bits, int width, int height, int stride, int quality, int *stage)
{
    jpeg_compress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = onError;
    errors.pub.output_message = quietly;
    errors.code = 0;
    volatile bool created = false;
    *stage = kInitialising;
    if (setjmp(errors.jump)) {
        if (created)
            jpeg_destroy_compress(&info);
        return errors.code != 0 ? errors.code : -1;
    }
    jpeg_create_compress(&info);
    created = true;
    *stage = kWriting;
    jpeg_stdio_dest(&info, out);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(bits + std::size_t(height - 1 - int(info.next_scanline)) * std::size_t(stride));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return 0;
}

[[noreturn]] void failSaving(int number)
{
    throw JPEGWriteError(QStringLiteral("Failed to save to JPG ") + QString::number(number));
}

// A new file in the folder under a hidden name no other file has, with the
// mode a new file there gets.
int openBeside(const QString &folder, QString &path)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = QDir(folder).filePath(
            QStringLiteral(".jpeg-%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0')));
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

JPEGWriteError::JPEGWriteError(const QString &description)
    : newscore::EngineError(kNumber, description)
    , m_source(QFileInfo(QCoreApplication::applicationFilePath()).fileName() + QStringLiteral(".mIntelJPEGLibrary"))
{
}

bool SaveDIBAsJPEG(const cDIBSection &dib, const QString &FileName, int32_t Quality)
{
    if (!dib.DIBSectionBitsPtr())
        throw JPEGWriteError(QStringLiteral("Failed to initialise the IJL library: ") + QString::number(-1));
    const QByteArray target = QFile::encodeName(FileName);
    struct stat old {};
    const bool replacing = ::stat(target.constData(), &old) == 0;

    QString temporary;
    const int fd = openBeside(QFileInfo(FileName).absolutePath(), temporary);
    if (fd < 0)
        failSaving(errno);
    const QByteArray temporaryName = QFile::encodeName(temporary);
    std::FILE *out = ::fdopen(fd, "wb");
    if (!out) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporaryName.constData());
        failSaving(error);
    }
    int stage = 0;
    errno = 0;
    const int code = encode(out, dib.DIBSectionBitsPtr(), dib.width(), dib.Height(), dib.BytesPerScanLine(),
                            Quality, &stage);
    int error = errno;
    bool written = code == 0 && std::fflush(out) == 0;
    if (code == 0 && !written)
        error = errno;
    if (written && replacing) {
        const struct timespec times[2] = {old.st_atim, old.st_mtim};
        written = ::fchmod(fd, old.st_mode & 07777) == 0 && ::futimens(fd, times) == 0;
        error = errno;
    }
    if (written && ::fsync(fd) != 0) {
        written = false;
        error = errno;
    }
    if (std::fclose(out) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && ::rename(temporaryName.constData(), target.constData()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(temporaryName.constData());
        if (code != 0 && stage == kInitialising)
            throw JPEGWriteError(QStringLiteral("Failed to initialise the IJL library: ") + QString::number(code));
        // A failed write reports the system's error number, a fault of the
        // encoder its own message code.
        failSaving(code != 0 && error == 0 ? code : error);
    }
    return true;
}

} // namespace desk
