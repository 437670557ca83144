#include "BulletinClock.h"

#include "spinner/ISpinner.h"

#include "config/ClassFactory.h"
#include "files/ShippedFiles.h"
#include "trace/Trace.h"

#include <QFileInfo>
#include <dlfcn.h>

namespace desk {

namespace {
constexpr int kTraceLevel = 10;

config::HRESULT create(void **object)
{
    return config::ClassFactory::CreateInstance(QString::fromLatin1(WhirletLib::CLSID_Spinner),
                                                WhirletLib::IID_ISpinner, object);
}
} // namespace

QString ShippedBulletinClockLibrary()
{
    return ql::ShippedLibrariesFolder() + QStringLiteral("/libwhirlet.so");
}

bool RegisterBulletinClockForUser(const QString &libraryPath)
{
    if (!QFileInfo(libraryPath).isFile())
        return false;
    const QByteArray path = QFileInfo(libraryPath).absoluteFilePath().toLocal8Bit();
    void *library = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return false;
    using Install = config::HRESULT (*)(bool, const char *);
    auto install = reinterpret_cast<Install>(dlsym(library, "DllInstall"));
    const bool done = install && config::SUCCEEDED(install(true, "user"));
    dlclose(library);
    return done;
}

WhirletLib::ISpinner *NewBulletinClock()
{
    void *object = nullptr;
    config::HRESULT result = create(&object);
    if (result == config::REGDB_E_CLASSNOTREG) {
        qlGeneral::WriteTrace(QStringLiteral("Registering the bulletin clock for the user"), kTraceLevel);
        if (RegisterBulletinClockForUser(ShippedBulletinClockLibrary()))
            result = create(&object);
    }
    if (config::FAILED(result) || !object) {
        qlGeneral::WriteTrace(QStringLiteral("No bulletin clock: ") + config::ClassFactory::lastError(), kTraceLevel);
        return nullptr;
    }
    return static_cast<WhirletLib::ISpinner *>(object);
}

} // namespace desk
