#pragma once
// Registrations of classes created by identifier: which library serves a
// class. They live in the registry scopes (RegistryUtility.h) under
// "SOFTWARE\Classes\CLSID\{class id}": the class's name as the class key's
// default value and the full path of the library as the default value of its
// "InprocServer32" key. A default value is stored under the name "@".
//
// The machine scope registers a class for everyone on the workstation, the
// user scope for the current user only; a lookup reads the user scope first.

#include "RegistryUtility.h"

#include <QString>

namespace config {

class ClassRegistry {
public:
    // The section of the class key, and of its server key.
    static QString classKey(const QString &classId);
    static QString serverKey(const QString &classId);
    // The name under which a key's default value is stored.
    static inline const QString kDefaultValue = QStringLiteral("@");

    // Replaces any registration of the class in `root` by this one. A write
    // the file system refuses is reported to the person and answered false.
    bool Register(RegistryRoot root, const QString &classId, const QString &className,
                  const QString &libraryPath);
    // Removes the class key and every key below it from `root`; "CLSID" stays.
    bool Unregister(RegistryRoot root, const QString &classId);

    // The library registered for the class: the user scope's when there is
    // one, else the machine scope's; "" when the class is not registered.
    QString LibraryPath(const QString &classId) const;

private:
    RegistryUtility m_registry;
};

} // namespace config
