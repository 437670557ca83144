#pragma once
// Fresh, empty machine and user configuration scopes for one test, so what
// earlier tests of the program stored there cannot change what it finds; the
// earlier folders come back when it ends.

#include "services/ConfigRoot.h"

#include <QDir>
#include <QTemporaryDir>

namespace testsupport {

class ScopedConfigFolders {
public:
    ScopedConfigFolders() : m_machine(services::machineConfigFolder()), m_user(services::userConfigFolder())
    {
        QDir().mkpath(machine());
        QDir().mkpath(user());
        services::setConfigFolders(machine(), user());
    }
    ~ScopedConfigFolders() { services::setConfigFolders(m_machine, m_user); }
    ScopedConfigFolders(const ScopedConfigFolders &) = delete;
    ScopedConfigFolders &operator=(const ScopedConfigFolders &) = delete;

    QString machine() const { return m_dir.path() + QStringLiteral("/machine"); }
    QString user() const { return m_dir.path() + QStringLiteral("/user"); }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QString m_machine;
    QString m_user;
};

} // namespace testsupport
