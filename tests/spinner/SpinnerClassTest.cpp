// The clock as its client makes it: by the class identifier alone, from the
// library that registered itself. The library is reached here only as an
// installer reaches it (load, call one export, unload).

#include "spinner/ISpinner.h"

#include "config/ClassFactory.h"
#include "config/ClassRegistry.h"
#include "config/IniFile.h"
#include "services/ConfigRoot.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

using namespace config;
using WhirletLib::CLSID_Spinner;
using WhirletLib::IID_ISpinner;
using WhirletLib::ISpinner;

const QString kLibrary = QStringLiteral(WHIRLET_LIBRARY);
const QString kClass = QString::fromLatin1(CLSID_Spinner);

// Loads the library, calls one of its exports and unloads it, as an installer does.
template <typename Fn, typename... Args>
HRESULT callServer(const char *exportName, Args... args)
{
    // RTLD_NOW resolves every symbol here, so a library with an unresolved one fails to load
    // instead of failing in the middle of a call.
    void *library = dlopen(WHIRLET_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return E_FAIL;
    // The cast checks nothing: Fn must match the export's real signature. A missing export gives
    // E_FAIL, the same as a library that does not load.
    auto fn = reinterpret_cast<Fn>(dlsym(library, exportName));
    const HRESULT hr = fn ? fn(args...) : E_FAIL;
    // Gives back only the reference taken above; the library stays in memory if anything else
    // still holds it.
    dlclose(library);
    return hr;
}

HRESULT registerServer() { return callServer<HRESULT (*)()>("DllRegisterServer"); }
HRESULT unregisterServer() { return callServer<HRESULT (*)()>("DllUnregisterServer"); }
// The command line picks the scope: the tests below pass "USER" or "user" for the user's registry,
// and null or "machine" for the machine's.
HRESULT install(bool on, const char *cmdLine)
{
    return callServer<HRESULT (*)(bool, const char *)>("DllInstall", on, cmdLine);
}

bool libraryLoaded()
{
    // RTLD_NOLOAD gives a handle only if the library is already in memory and never loads it. That
    // handle counts as a reference, so it must be closed, or the check itself would keep the
    // library loaded.
    void *library = dlopen(WHIRLET_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    if (library)
        dlclose(library);
    return library != nullptr;
}

// Returns null on failure, with the reason in result if the caller wants it. On success the caller
// owns a reference and must Release it, or TearDown finds the library still loaded.
ISpinner *createSpinner(HRESULT *result = nullptr)
{
    void *object = nullptr;
    const HRESULT hr = ClassFactory::CreateInstance(kClass, IID_ISpinner, &object);
    if (result)
        *result = hr;
    return static_cast<ISpinner *>(object);
}

// An absent key reads as an empty string, which the user scope test uses to see that a
// registration is gone.
QString read(RegistryRoot root, const QString &key)
{
    return RegistryUtility().ReadString(root, key, ClassRegistry::kDefaultValue);
}

class SpinnerClassTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::freshAnswerer();
        const QString root = testsupport::TestEnvironment::instance().root();
        // Set again for each test because RefusedRegistrationIsReportedAndAnsweredAsAFailure moves
        // the machine scope elsewhere. Both registry files are then removed, so no registration
        // carries over from an earlier test.
        services::setConfigFolders(root + "/machine", root + "/user");
        QFile::remove(RegistryUtility::filePath(RegistryRoot::LocalMachine));
        QFile::remove(RegistryUtility::filePath(RegistryRoot::CurrentUser));
    }
    void TearDown() override
    {
        // A test that leaves an object or a server lock behind fails at the check below, since the
        // library then cannot be unloaded.
        ClassFactory::FreeUnusedLibraries();
        EXPECT_FALSE(libraryLoaded());
    }
};

TEST_F(SpinnerClassTest, RegisteredClassIsCreatedByItsIdentifierAndUnloadedWhenUnused)
{
    // A stale registration is replaced whole.
    ClassRegistry().Register(RegistryRoot::LocalMachine, kClass, "old", "/old/libwhirlet.so");
    RegistryUtility().WriteString(RegistryRoot::LocalMachine, ClassRegistry::classKey(kClass) + "\\TypeLib",
                                  ClassRegistry::kDefaultValue, "{4043F72F-2DE8-4F85-8F33-E2220F6F98A8}");

    ASSERT_EQ(registerServer(), S_OK);
    EXPECT_EQ(read(RegistryRoot::LocalMachine, ClassRegistry::classKey(kClass)), "Spinner Class");
    EXPECT_EQ(read(RegistryRoot::LocalMachine, ClassRegistry::serverKey(kClass)), QDir(kLibrary).absolutePath());
    // The class key and its server key. The stale entry had a third section, TypeLib, which must
    // be gone.
    EXPECT_EQ(IniFile(RegistryUtility::filePath(RegistryRoot::LocalMachine)).sections().size(), 2);
    EXPECT_FALSE(libraryLoaded());

    HRESULT hr = E_FAIL;
    ISpinner *clock = createSpinner(&hr);
    ASSERT_EQ(hr, S_OK) << ClassFactory::lastError().toStdString();
    ASSERT_NE(clock, nullptr);
    QImage picture(240, 240, QImage::Format_ARGB32_Premultiplied);
    VARIANT_BOOL ready = 0;
    EXPECT_EQ(clock->Initialise(&picture, &ready), S_OK);
    clock->put_BulletinLength(60);
    clock->put_OuterRadius(110);
    clock->put_OuterColour(0x000000FF);
    clock->put_CentreX(120);
    clock->put_CentreY(120);
    // Position 30 of length 60 is half a turn clockwise from twelve, so the arc covers the right
    // half. The pixel checked below lies 50 to the right of the centre, well inside the radius of
    // 110. The colour keeps red in its low byte, so 0x000000FF reads back as (255, 0, 0).
    clock->put_CurrentPosition(30);
    clock->Draw();
    EXPECT_EQ(picture.pixelColor(170, 120), QColor(255, 0, 0));

    // The same call is made before and after Release: only the second may unload the library.
    ClassFactory::FreeUnusedLibraries();
    EXPECT_TRUE(libraryLoaded()); // the object is alive
    clock->Release();
    ClassFactory::FreeUnusedLibraries();
    EXPECT_FALSE(libraryLoaded());

    // Loaded again for the next object.
    clock = createSpinner(&hr);
    ASSERT_EQ(hr, S_OK);
    clock->Release();
}

TEST_F(SpinnerClassTest, LockedFactoryKeepsTheLibraryLoaded)
{
    ASSERT_EQ(registerServer(), S_OK);
    void *found = nullptr;
    ASSERT_EQ(ClassFactory::GetClassObject(kClass, IID_IClassFactory, &found), S_OK);
    auto *factory = static_cast<IClassFactory *>(found);
    // Once Release gives up the factory reference, this lock is the one hold left on the library,
    // so it alone must stop the unloading.
    factory->LockServer(true);
    factory->Release();
    ClassFactory::FreeUnusedLibraries();
    EXPECT_TRUE(libraryLoaded());
    factory->LockServer(false);
}

TEST_F(SpinnerClassTest, UserRegistrationComesFirstAndStaysInTheUserScope)
{
    // The machine entry names a library that does not exist, so a creation that succeeds below can
    // only have used the user's entry.
    ClassRegistry().Register(RegistryRoot::LocalMachine, kClass, "Spinner Class", "/nowhere/libwhirlet.so");
    ASSERT_EQ(install(true, "USER"), S_OK);
    EXPECT_EQ(read(RegistryRoot::CurrentUser, ClassRegistry::serverKey(kClass)), QDir(kLibrary).absolutePath());
    EXPECT_EQ(read(RegistryRoot::LocalMachine, ClassRegistry::serverKey(kClass)), "/nowhere/libwhirlet.so");

    HRESULT hr = E_FAIL;
    ISpinner *clock = createSpinner(&hr);
    ASSERT_EQ(hr, S_OK);
    clock->Release();

    ASSERT_EQ(install(false, "user"), S_OK);
    EXPECT_TRUE(read(RegistryRoot::CurrentUser, ClassRegistry::classKey(kClass)).isEmpty());
    EXPECT_EQ(createSpinner(&hr), nullptr);
    // With the user's entry gone the lookup falls back to the machine's. The class is still
    // registered there, so the failure is the missing library, not REGDB_E_CLASSNOTREG.
    EXPECT_EQ(hr, CO_E_DLLNOTFOUND);
    EXPECT_TRUE(ClassFactory::lastError().contains("/nowhere/libwhirlet.so"));

    // Any other command line works on the machine scope.
    ASSERT_EQ(install(true, nullptr), S_OK);
    EXPECT_EQ(read(RegistryRoot::LocalMachine, ClassRegistry::serverKey(kClass)), QDir(kLibrary).absolutePath());
}

TEST_F(SpinnerClassTest, UnregisteringRemovesOnlyThisClass)
{
    const QString other = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
    ClassRegistry().Register(RegistryRoot::LocalMachine, other, "Other", "/other/libother.so");
    ASSERT_EQ(registerServer(), S_OK);
    ASSERT_EQ(unregisterServer(), S_OK);
    const QStringList sections = IniFile(RegistryUtility::filePath(RegistryRoot::LocalMachine)).sections();
    // The whole list is compared, so a leftover section of the clock fails the test as surely as a
    // lost one of the other class.
    EXPECT_EQ(sections, QStringList({ClassRegistry::classKey(other), ClassRegistry::serverKey(other)}));
    HRESULT hr = E_FAIL;
    EXPECT_EQ(createSpinner(&hr), nullptr);
    EXPECT_EQ(hr, REGDB_E_CLASSNOTREG);
}

TEST_F(SpinnerClassTest, CreationFailsClearlyForABadRegistration)
{
    const QString other = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
    struct Case {
        const char *name;
        QString classId;
        QString path;
        HRESULT expected;
    };
    // An empty path means nothing is registered. The cases fail at successive stages: finding a
    // usable entry, loading the library, and last the library itself refusing a class it does not
    // have.
    const Case cases[] = {
        {"not registered", kClass, QString(), REGDB_E_CLASSNOTREG},
        {"a path that is not a full path", kClass, "libwhirlet.so", REGDB_E_CLASSNOTREG},
        {"no such library", kClass, "/nowhere/libwhirlet.so", CO_E_DLLNOTFOUND},
        {"a file that is no library", kClass, testsupport::TestEnvironment::instance().root() + "/machine/registry.ini",
         CO_E_DLLNOTFOUND},
        {"another class in the clock's library", other, QDir(kLibrary).absolutePath(), CLASS_E_CLASSNOTAVAILABLE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(RegistryUtility::filePath(RegistryRoot::LocalMachine));
        if (!c.path.isEmpty())
            ClassRegistry().Register(RegistryRoot::LocalMachine, c.classId, "Test", c.path);
        // Starts as a non-null dummy, never dereferenced, so the null check below proves that a
        // failed creation clears the pointer.
        void *object = reinterpret_cast<void *>(1);
        EXPECT_EQ(ClassFactory::CreateInstance(c.classId, IID_ISpinner, &object), c.expected);
        EXPECT_EQ(object, nullptr);
        EXPECT_FALSE(ClassFactory::lastError().isEmpty());
    }
}

TEST_F(SpinnerClassTest, RefusedRegistrationIsReportedAndAnsweredAsAFailure)
{
    // A regular file where the machine scope's folder should be.
    const QString root = testsupport::TestEnvironment::instance().root();
    QFile blocker(root + "/blocker");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // No folder can be made beneath a regular file, whatever the user's permissions, so writing
    // the machine registry fails even for root.
    services::setConfigFolders(root + "/blocker/machine", root + "/user");

    // A fresh answerer starts with no boxes shown, so the counts below are exact: one for the
    // refused registration, two after the refused install.
    auto &answerer = testsupport::freshAnswerer();
    EXPECT_EQ(registerServer(), SELFREG_E_CLASS);
    ASSERT_EQ(answerer.shown("msgbox").size(), 1);
    EXPECT_TRUE(answerer.shown("msgbox").first().prompt.contains("SOFTWARE\\Classes\\CLSID\\" + kClass));

    EXPECT_EQ(install(true, "machine"), SELFREG_E_CLASS);
    EXPECT_EQ(answerer.shown("msgbox").size(), 2);
    // The user scope still takes a per-user registration.
    EXPECT_EQ(install(true, "user"), S_OK);
}

} // namespace
