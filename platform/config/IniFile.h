#pragma once
// Our own INI reader and writer. Sections and keys match without regard to
// letter case, as Windows INI files do; section names may hold backslashes
// ("SOFTWARE\Quenlow") and values commas, kept as they stand. Values in double
// quotes lose the quotes when read.
//
// There is no cache: every read reads the file, and every write takes a lock
// file, re-reads the file, changes it and replaces it atomically (a new file
// renamed over the old). Several programs writing one file therefore lose
// nothing, and a crash never leaves it empty.

#include <QString>
#include <QStringList>

namespace config {

class IniFile {
public:
    explicit IniFile(const QString &path);

    const QString &path() const { return m_path; }
    bool exists() const;

    QString read(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    bool contains(const QString &section, const QString &key) const;
    QStringList sections() const;
    QStringList keys(const QString &section) const;

    // Each returns false and sets lastError() when the file cannot be written.
    bool write(const QString &section, const QString &key, const QString &value);
    bool remove(const QString &section, const QString &key);
    bool removeSection(const QString &section);

    QString lastError() const { return m_lastError; }

private:
    template <typename Change>
    bool change(Change &&apply);

    QString m_path;
    QString m_lastError;
};

} // namespace config
