/*
 * Maps a class identifier to registry keys and keeps its name and library path there. Register
 * clears the old entries through Unregister before it writes, and LibraryPath reads back the
 * server key that Register wrote.
 */
#include "ClassRegistry.h"

#include "IniFile.h"

namespace config {

namespace {
const QString kClassesRoot = QStringLiteral("SOFTWARE\\Classes\\CLSID\\");
}

QString ClassRegistry::classKey(const QString &classId)
{
    return kClassesRoot + classId;
}

QString ClassRegistry::serverKey(const QString &classId)
{
    return classKey(classId) + QStringLiteral("\\InprocServer32");
}

bool ClassRegistry::Register(RegistryRoot root, const QString &classId, const QString &className,
                             const QString &libraryPath)
{
    // Clearing first keeps subkeys of an earlier registration from surviving beside the new
    // values.
    if (!Unregister(root, classId))
        return false;
    return m_registry.WriteString(root, classKey(classId), kDefaultValue, className)
        && m_registry.WriteString(root, serverKey(classId), kDefaultValue, libraryPath);
}

bool ClassRegistry::Unregister(RegistryRoot root, const QString &classId)
{
    // Key paths are flat section names, so "everything below" is every
    // section whose name continues the class key's.
    const QString key = classKey(classId);
    // The closing backslash keeps out a key whose name merely begins with the same text.
    const QString below = key + '\\';
    // The names are collected before the first deletion, so deleting does not disturb the loop.
    const QStringList sections = IniFile(RegistryUtility::filePath(root)).sections();
    for (const QString &section : sections) {
        const bool ours = section.compare(key, Qt::CaseInsensitive) == 0
            || section.startsWith(below, Qt::CaseInsensitive);
        if (ours && !m_registry.DeleteKey(root, section))
            return false;
    }
    return true;
}

QString ClassRegistry::LibraryPath(const QString &classId) const
{
    return m_registry.ReadStringUserFirst(serverKey(classId), kDefaultValue);
}

} // namespace config
