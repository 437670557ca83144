#pragma once
// A temporary folder of the test's own, set as TMPDIR while it lives: checks
// on temporary files left behind must not see the files of tests running
// beside it. The earlier TMPDIR comes back when it ends.

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

namespace testsupport {

class ScopedTempFolder {
public:
    ScopedTempFolder() : m_saved(qgetenv("TMPDIR")) { qputenv("TMPDIR", m_dir.path().toLocal8Bit()); }
    ~ScopedTempFolder()
    {
        if (m_saved.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_saved);
    }
    ScopedTempFolder(const ScopedTempFolder &) = delete;
    ScopedTempFolder &operator=(const ScopedTempFolder &) = delete;

    QString path() const { return m_dir.path(); }

private:
    QByteArray m_saved;
    QTemporaryDir m_dir;
};

} // namespace testsupport
