#pragma once
// One main program per user at a time: a lock file in the user's runtime
// folder ($XDG_RUNTIME_DIR), else in the temporary folder with the user id in
// its name, held for the whole run. A lock left by a program that died is
// taken over.
#include <QString>
#include <memory>

class QLockFile;

namespace desk {

class SingleInstance {
public:
    SingleInstance();
    ~SingleInstance();
    // True when another instance holds the lock; otherwise this run takes it.
    bool AnotherIsRunning();
    void Release();
    static QString LockPath();

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace desk
