#pragma once
// Reads a zip package and unpacks it into a folder. A package is outside
// input, so before anything is written every entry of it is checked: an
// absolute name (also "C:..." and "\\..."), a ".." part, a link, or a name
// whose path would not land inside the folder refuses the whole package with
// zeUnsafeEntry, and nothing is unpacked. "\" counts as a folder separator in
// these checks, as packages made on Windows use it.
//
// Progress, raised on the calling thread inside Extract with a by-reference
// cancel flag (a handler that sets it stops the job):
//   UnZipMajorStatus  "File 3 of 10" among the entries unpacked;
//   UnZipMinorStatus  the entry's name and the percentage of it written.
// A failure part-way removes the files this call had unpacked.

#include "zip/ZipErrors.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

struct zip; // libzip's archive

namespace zipfile {

class ZipReader : public QObject {
    Q_OBJECT
public:
    explicit ZipReader(QObject *parent = nullptr);
    ~ZipReader() override;

    // Opens the package and checks its central directory; the error code
    // (zeOK when open). A package already open is closed first.
    int16_t Open(const QString &archive);
    void Close();
    bool IsOpen() const { return m_archive != nullptr; }

    // The names of the entries, in the package's order.
    QStringList EntryNames() const;

    // Unpacks the entries that `wanted` accepts (every entry when it is
    // empty) into `folder`, which must exist, keeping their folders inside
    // it and replacing files of the same names. The error code.
    int16_t Extract(const QString &folder, const std::function<bool(const QString &entryName)> &wanted = {});

    int16_t ErrorCode() const { return m_errorCode; }
    QString ErrorText() const { return m_errorText; }

signals:
    void UnZipMajorStatus(const QString &status, int32_t percent, bool &cancel);
    void UnZipMinorStatus(const QString &status, int32_t percent, bool &cancel);

private:
    int16_t fail(int16_t code, const QString &detail = {});
    // The entry's path under `folder`; empty when the entry is not safe.
    QString safeTarget(const QString &folder, int64_t index, QString *name) const;
    int16_t extractOne(const QString &root, int64_t index, const QString &name, const QString &target, int number,
                       int count);

    struct zip *m_archive = nullptr;
    int16_t m_errorCode = zeOK;
    QString m_errorText;
};

} // namespace zipfile
