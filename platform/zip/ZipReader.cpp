/*
 * Unpacks a zip package in two passes: Extract first puts every entry through safeTarget and
 * collects the wanted ones, then hands the files among them to extractOne in order. Open has to
 * succeed first, as the libzip handle it stores is what the other methods work on until Close
 * drops it. The destination is judged twice, by its name before the first write and by its real
 * path just before a file is written. Failures go through fail, which keeps the code and text for
 * the caller to ask for later.
 */
#include "zip/ZipReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QRegularExpression>

#include <zip.h>

#include <sys/stat.h>

namespace zipfile {

namespace {

constexpr zip_uint64_t kBlock = 64 * 1024;

// The entry's name with "/" between its parts; empty when the name itself
// is unsafe: absolute, a drive or share, a ".." part or a control character.
QString normalisedName(const QString &raw)
{
    QString name = raw;
    // Backslashes are turned first, so the checks below need to look for one separator: "..\x"
    // becomes "../x" and is caught by the split.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || drive.match(name).hasMatch())
        return {};
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control)
            return {};
    // Whole parts are compared, so a name such as "a..b" passes while "a/../b" does not.
    for (const QString &part : name.split(QLatin1Char('/')))
        if (part == QLatin1String(".."))
            return {};
    return name;
}

// True when `path` is `folder` itself or lies below it (both clean).
bool inside(const QString &folder, const QString &path)
{
    // The closing slash keeps "/out2/x" from passing as below "/out". A path equal to the folder
    // gives false, which is why extractOne compares the two real paths separately.
    const QString root = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.startsWith(root) && path.size() > root.size();
}

} // namespace

ZipReader::ZipReader(QObject *parent) : QObject(parent) {}

ZipReader::~ZipReader()
{
    Close();
}

// Returns the code it was given, so a caller can record the failure and leave in one statement.
int16_t ZipReader::fail(int16_t code, const QString &detail)
{
    m_errorCode = code;
    m_errorText = detail.isEmpty() ? ZipErrorText(code) : ZipErrorText(code) + QStringLiteral(": ") + detail;
    return code;
}

int16_t ZipReader::Open(const QString &archive)
{
    Close();
    m_errorCode = zeOK;
    m_errorText.clear();
    if (!QFileInfo(archive).isFile())
        return fail(zeNotFound, archive);
    int error = 0;
    m_archive = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    // zip_open leaves no archive to ask when it fails, so the reason comes from the separate error
    // variable.
    if (!m_archive)
        return fail(error == ZIP_ER_OPEN ? int16_t(zeRead) : ZipErrorFromLibzip(error), archive);
    return zeOK;
}

void ZipReader::Close()
{
    if (m_archive)
        zip_discard(m_archive);
    // The null pointer makes a second Close harmless and is what IsOpen and the other methods
    // test.
    m_archive = nullptr;
}

QStringList ZipReader::EntryNames() const
{
    QStringList names;
    if (!m_archive)
        return names;
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    for (zip_int64_t i = 0; i < count; ++i)
        names << QString::fromUtf8(zip_get_name(m_archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS));
    return names;
}

// Fills `name` even when it refuses the entry, so that Extract can put it into the error text.
QString ZipReader::safeTarget(const QString &folder, int64_t index, QString *name) const
{
    const char *shown = zip_get_name(m_archive, zip_uint64_t(index), ZIP_FL_ENC_GUESS);
    *name = shown ? QString::fromUtf8(shown) : QString();
    // A control byte may read as a printable character once decoded from the
    // old DOS code page: the stored bytes decide.
    const char *raw = zip_get_name(m_archive, zip_uint64_t(index), ZIP_FL_ENC_RAW);
    for (const char *c = raw; c && *c; ++c)
        if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7F)
            return {};
    const QString normal = normalisedName(*name);
    if (normal.isEmpty())
        return {};
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(m_archive, zip_uint64_t(index), 0, &system, &attributes) != 0)
        return {};
    // For Unix entries the upper 16 bits of the attributes hold the file mode. A type of 0 means
    // the mode names no type, and such an entry is accepted.
    if (system == ZIP_OPSYS_UNIX) {
        // Only plain files and folders: a link could point anywhere, and a
        // device or pipe is nothing a package should make.
        const mode_t type = mode_t(attributes >> 16) & S_IFMT;
        if (type != 0 && type != S_IFREG && type != S_IFDIR)
            return {};
    }
    // With the folder "/out", the entry "a\.\b.txt" has become "a/./b.txt" and gives
    // "/out/a/b.txt". An entry named "." would give the folder itself and is refused.
    const QString target = QDir::cleanPath(folder + QLatin1Char('/') + normal);
    return inside(folder, target) ? target : QString();
}

int16_t ZipReader::Extract(const QString &folder, const std::function<bool(const QString &)> &wanted)
{
    m_errorCode = zeOK;
    m_errorText.clear();
    if (!m_archive)
        return fail(zeNotOpen);
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir())
        return fail(zeNotFound, folder);
    // Absolute and clean, because safeTarget compares it as text with the start of a cleaned path.
    const QString root = QDir::cleanPath(folderInfo.absoluteFilePath());

    // Every entry is checked before anything is written.
    struct Planned {
        int64_t index;
        QString name;
        QString target;
    };
    QList<Planned> planned;
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        QString name;
        const QString target = safeTarget(root, i, &name);
        // Comes before `wanted` is asked, so a bad entry refuses the package even if the caller
        // would have skipped it.
        if (target.isEmpty())
            return fail(zeUnsafeEntry, name);
        if (!wanted || wanted(name))
            planned.append({i, name, target});
    }

    // Holds finished files, not folders, so folders made before a failure stay. The entry that
    // failed is not listed, as extractOne drops its own unfinished output.
    QStringList written;
    const auto undo = [&written] {
        for (const QString &path : std::as_const(written))
            QFile::remove(path);
    };
    for (int n = 0; n < planned.size(); ++n) {
        const Planned &entry = planned.at(n);
        // A folder entry is made without progress signals but still counts: with one folder ahead
        // of two files, the first file is announced as "File 2 of 3".
        if (entry.name.endsWith(QLatin1Char('/')) || entry.name.endsWith(QLatin1Char('\\'))) {
            if (!QDir().mkpath(entry.target)) {
                undo();
                return fail(zeWrite, entry.target);
            }
            continue;
        }
        const int16_t result = extractOne(root, entry.index, entry.name, entry.target, n, int(planned.size()));
        if (result != zeOK) {
            undo();
            return result;
        }
        written << entry.target;
    }
    return zeOK;
}

int16_t ZipReader::extractOne(const QString &root, int64_t index, const QString &name, const QString &target,
                              int number, int count)
{
    bool cancel = false;
    // The percentage counts the entries already passed: the third of ten has number 2 and shows
    // 20. Both signals share one flag, which is looked at after the second.
    emit UnZipMajorStatus(QStringLiteral("File %1 of %2").arg(number + 1).arg(count), number * 100 / count, cancel);
    emit UnZipMinorStatus(name, 0, cancel);
    if (cancel)
        return fail(zeCancelled);

    // The parent must exist before the check below, because canonicalFilePath gives an empty text
    // for a path that does not.
    const QFileInfo targetInfo(target);
    if (!QDir().mkpath(targetInfo.path()))
        return fail(zeWrite, target);
    // A folder already in the destination may be a link: the real place of
    // the parent decides, not the name.
    const QString realRoot = QFileInfo(root).canonicalFilePath();
    const QString realParent = QFileInfo(targetInfo.path()).canonicalFilePath();
    if (realRoot.isEmpty() || (realParent != realRoot && !inside(realRoot, realParent)))
        return fail(zeUnsafeEntry, name);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_archive, zip_uint64_t(index), 0, &stat) != 0)
        return fail(ZipErrorFromLibzip(zip_error_code_zip(zip_get_error(m_archive))), name);
    zip_file_t *file = zip_fopen_index(m_archive, zip_uint64_t(index), 0);
    if (!file)
        return fail(ZipErrorFromLibzip(zip_error_code_zip(zip_get_error(m_archive))), name);

    // Written beside the target and renamed over it, so a link of that name
    // is replaced rather than followed, and a failure leaves no half file.
    QSaveFile out(realParent + QLatin1Char('/') + targetInfo.fileName());
    if (!out.open(QIODevice::WriteOnly)) {
        zip_fclose(file);
        return fail(zeWrite, target);
    }
    // An entry that does not state its size gets 0 here and is reported as 100 percent from its
    // first block.
    const zip_uint64_t size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
    QByteArray block(int(kBlock), Qt::Uninitialized);
    zip_uint64_t done = 0;
    // Starts at 0 because that percentage was already raised above; an entry without content
    // raises nothing more.
    int lastPercent = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(file, block.data(), kBlock);
        if (got < 0) {
            // The error belongs to the open entry, so it is read before zip_fclose frees it. A
            // wrong checksum also shows up as a failed read and ends as zeDamaged.
            const int error = zip_error_code_zip(zip_file_get_error(file));
            zip_fclose(file);
            out.cancelWriting();
            return fail(ZipErrorFromLibzip(error), name);
        }
        if (got == 0)
            break;
        if (out.write(block.constData(), got) != got) {
            zip_fclose(file);
            out.cancelWriting();
            return fail(zeWrite, target);
        }
        done += zip_uint64_t(got);
        // A first block of 65536 bytes from an entry of 200000 gives 32. The limit of 100 holds
        // when more data comes out than the entry stated.
        const int percent = size > 0 ? int(qMin<zip_uint64_t>(done * 100 / size, 100)) : 100;
        if (percent != lastPercent) {
            lastPercent = percent;
            emit UnZipMinorStatus(name, percent, cancel);
            if (cancel) {
                zip_fclose(file);
                out.cancelWriting();
                return fail(zeCancelled);
            }
        }
    }
    zip_fclose(file);
    // Until this rename succeeds, an older file of the same name is still in place.
    if (!out.commit())
        return fail(zeWrite, target);
    return zeOK;
}

} // namespace zipfile
