#include "RegistryUtility.h"

#include "IniFile.h"

#include "services/ConfigRoot.h"
#include "services/Interaction.h"

namespace config {

QString RegistryUtility::filePath(RegistryRoot root)
{
    const QString folder = root == RegistryRoot::LocalMachine ? services::machineConfigFolder()
                                                              : services::userConfigFolder();
    return folder + QStringLiteral("/registry.ini");
}

QString RegistryUtility::ReadString(RegistryRoot root, const QString &key, const QString &valueName,
                                    const QString &defaultValue) const
{
    return IniFile(filePath(root)).read(key, valueName, defaultValue);
}

int32_t RegistryUtility::ReadNumber(RegistryRoot root, const QString &key, const QString &valueName,
                                    int32_t defaultValue) const
{
    const QString text = ReadString(root, key, valueName).trimmed();
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    if (!ok || n < INT32_MIN || n > UINT32_MAX)
        return defaultValue;
    return static_cast<int32_t>(static_cast<uint32_t>(n)); // a DWORD reads as its 32-bit pattern
}

bool RegistryUtility::ValueExists(RegistryRoot root, const QString &key, const QString &valueName) const
{
    return IniFile(filePath(root)).contains(key, valueName);
}

bool RegistryUtility::WriteString(RegistryRoot root, const QString &key, const QString &valueName,
                                  const QString &text)
{
    IniFile file(filePath(root));
    if (!file.write(key, valueName, text))
        return reportFailure(root, key, valueName, file.lastError());
    m_lastError.clear();
    return true;
}

bool RegistryUtility::WriteNumber(RegistryRoot root, const QString &key, const QString &valueName, int32_t number)
{
    return WriteString(root, key, valueName, QString::number(number));
}

bool RegistryUtility::DeleteValue(RegistryRoot root, const QString &key, const QString &valueName)
{
    IniFile file(filePath(root));
    if (!file.remove(key, valueName))
        return reportFailure(root, key, valueName, file.lastError());
    m_lastError.clear();
    return true;
}

bool RegistryUtility::DeleteKey(RegistryRoot root, const QString &key)
{
    IniFile file(filePath(root));
    if (!file.removeSection(key))
        return reportFailure(root, key, QString(), file.lastError());
    m_lastError.clear();
    return true;
}

QString RegistryUtility::ReadStringUserFirst(const QString &key, const QString &valueName,
                                             const QString &defaultValue) const
{
    if (ValueExists(RegistryRoot::CurrentUser, key, valueName))
        return ReadString(RegistryRoot::CurrentUser, key, valueName);
    return ReadString(RegistryRoot::LocalMachine, key, valueName, defaultValue);
}

QString RegistryUtility::ReadIniValue(const QString &section, const QString &key, const QString &defaultValue,
                                      const QString &file) const
{
    return IniFile(file).read(section, key, defaultValue);
}

bool RegistryUtility::reportFailure(RegistryRoot root, const QString &key, const QString &valueName,
                                    const QString &why)
{
    m_lastError = why;
    const QString name = valueName.isEmpty() ? key : key + '\\' + valueName;
    services::msgBox(QStringLiteral("The setting '%1' could not be saved in '%2': %3")
                         .arg(name, filePath(root), why),
                     services::vbExclamation);
    return false;
}

} // namespace config
