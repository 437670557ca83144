#pragma once
// Writes a zip package from files and blocks of data, raising its progress
// as it goes:
//   ZipMajorStatus  the overall step, "File 3 of 10", with the percentage of
//                   the package written before that file;
//   ZipMinorStatus  the entry's name with the percentage of it written.
// Both are raised on the calling thread, inside Write, with a by-reference
// cancel flag: a handler that sets it stops the job, and Write fails with
// zeCancelled.
//
// The package is written beside its path and renamed onto it only when
// whole: a failure leaves whatever was at the path before (nothing, when
// nothing was there).

#include "zip/ZipErrors.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

namespace zipfile {

class ZipWriter : public QObject {
    Q_OBJECT
public:
    explicit ZipWriter(QObject *parent = nullptr);
    ~ZipWriter() override;

    // The entries of the next package, in order. `entryName` is the path
    // inside the package, "/" between folders.
    void AddFile(const QString &entryName, const QString &sourcePath);
    void AddData(const QString &entryName, const QByteArray &data);
    void Clear();
    int EntryCount() const { return int(m_entries.size()); }

    // Writes the entries added as the package `path`; false with ErrorCode
    // and ErrorText set when it fails or is cancelled. The entries stay.
    bool Write(const QString &path);

    int16_t ErrorCode() const { return m_errorCode; }
    QString ErrorText() const { return m_errorText; }

signals:
    void ZipMajorStatus(const QString &status, int32_t percent, bool &cancel);
    void ZipMinorStatus(const QString &status, int32_t percent, bool &cancel);

private:
    struct Entry {
        QString name;
        QString path;    // a file to pack, or
        QByteArray data; // the bytes themselves when path is empty
    };
    struct Source;
    friend struct Source;

    bool fail(int16_t code, const QString &detail = {});
    // Raise the statuses; false when a handler cancelled.
    bool entryStarted(int index);
    bool entryProgress(int index, int percent);

    QList<Entry> m_entries;
    bool m_cancelled = false;
    int16_t m_errorCode = zeOK;
    QString m_errorText;
};

} // namespace zipfile
