#include "SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <unistd.h>

namespace desk {

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance() { Release(); }

QString SingleInstance::LockPath()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime + QStringLiteral("/kelvane.lock");
    return QDir::tempPath() + QStringLiteral("/kelvane-%1.lock").arg(getuid());
}

bool SingleInstance::AnotherIsRunning()
{
    if (m_lock && m_lock->isLocked())
        return false;
    m_lock = std::make_unique<QLockFile>(LockPath());
    m_lock->setStaleLockTime(0); // only a dead holder's lock is stale
    if (m_lock->tryLock(0))
        return false;
    m_lock.reset();
    return true;
}

void SingleInstance::Release()
{
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
}

} // namespace desk
