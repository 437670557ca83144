#pragma once
// The registry of the design, kept in two INI files: the machine scope
// (HKEY_LOCAL_MACHINE) and the user scope (HKEY_CURRENT_USER), each
// "registry.ini" in its configuration folder (services/ConfigRoot.h). A key
// path such as "SOFTWARE\Quenlow" is a section name; a value is a key of it.
// Numbers (DWORD values) are stored as decimal text.
//
// A write the file system refuses is reported to the person through the
// interaction service and answered with false: never lost silently.

#include <QString>
#include <cstdint>

namespace config {

enum class RegistryRoot {
    CurrentUser,  // HKEY_CURRENT_USER
    LocalMachine, // HKEY_LOCAL_MACHINE
};

// The key under which the maker's settings live.
inline const QString kMakerKey = QStringLiteral("SOFTWARE\\Quenlow");

class RegistryUtility {
public:
    static QString filePath(RegistryRoot root);

    QString ReadString(RegistryRoot root, const QString &key, const QString &valueName,
                       const QString &defaultValue = {}) const;
    int32_t ReadNumber(RegistryRoot root, const QString &key, const QString &valueName,
                       int32_t defaultValue = 0) const;
    bool ValueExists(RegistryRoot root, const QString &key, const QString &valueName) const;
    bool WriteString(RegistryRoot root, const QString &key, const QString &valueName, const QString &text);
    bool WriteNumber(RegistryRoot root, const QString &key, const QString &valueName, int32_t number);
    bool DeleteValue(RegistryRoot root, const QString &key, const QString &valueName);
    bool DeleteKey(RegistryRoot root, const QString &key);

    // A value looked up the way class registrations are: the user scope first,
    // then the machine scope.
    QString ReadStringUserFirst(const QString &key, const QString &valueName,
                                const QString &defaultValue = {}) const;

    // A value of any INI file.
    QString ReadIniValue(const QString &section, const QString &key, const QString &defaultValue,
                         const QString &file) const;

    // The last write failure, "" after a success.
    QString lastError() const { return m_lastError; }

private:
    bool reportFailure(RegistryRoot root, const QString &key, const QString &valueName, const QString &why);
    QString m_lastError;
};

} // namespace config
