#include "IniFile.h"

#include "TextDecoding.h"

#include "FileModes.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <vector>

namespace config {

namespace {

// One line of the file as it stands, so that a write keeps comments, blank
// lines and the order of everything it does not touch.
struct Entry {
    QString text;    // the line as read (or as newly written)
    QString section; // for section headers: the name
    QString key;     // for key lines: the key
    bool isSection = false;
    bool isKey = false;
};

using Document = std::vector<Entry>;

Entry parseLine(const QString &raw)
{
    Entry e;
    e.text = raw;
    const QString line = raw.trimmed();
    if (line.startsWith('[')) {
        const int close = line.lastIndexOf(']');
        if (close > 0) {
            e.isSection = true;
            e.section = line.mid(1, close - 1).trimmed();
        }
        return e;
    }
    if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
        return e;
    const int eq = line.indexOf('=');
    if (eq > 0) {
        e.isKey = true;
        e.key = line.left(eq).trimmed();
    }
    return e;
}

QString valueOf(const Entry &e)
{
    const QString line = e.text.trimmed();
    QString value = line.mid(line.indexOf('=') + 1).trimmed();
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
        value = value.mid(1, value.size() - 2);
    return value;
}

Document load(const QString &path)
{
    Document doc;
    QString text;
    if (!readTextFile(path, text))
        return doc;
    const QStringList lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString raw = lines[i];
        if (raw.endsWith('\r'))
            raw.chop(1);
        if (i == lines.size() - 1 && raw.isEmpty())
            break; // the final line end
        doc.push_back(parseLine(raw));
    }
    return doc;
}

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Calls `visit(entry, index)` for each key line of `section`; stops when it returns true.
template <typename Visit>
void forEachKey(const Document &doc, const QString &section, Visit &&visit)
{
    bool inSection = false;
    for (size_t i = 0; i < doc.size(); ++i) {
        const Entry &e = doc[i];
        if (e.isSection)
            inSection = same(e.section, section);
        else if (inSection && e.isKey && visit(e, i))
            return;
    }
}

std::optional<size_t> findKey(const Document &doc, const QString &section, const QString &key)
{
    std::optional<size_t> found;
    forEachKey(doc, section, [&](const Entry &e, size_t i) {
        if (same(e.key, key)) {
            found = i;
            return true;
        }
        return false;
    });
    return found;
}

QString oneLine(QString value)
{
    // A line end would split the value into lines of its own.
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace('\n', ' ');
    value.replace('\r', ' ');
    // Blanks around a value go on reading unless it is quoted; the quotes go
    // on reading too, so it reads back as written.
    if (value != value.trimmed())
        value = QLatin1Char('"') + value + QLatin1Char('"');
    return value;
}

} // namespace


IniFile::IniFile(const QString &path)
    : m_path(path)
{
}

bool IniFile::exists() const
{
    return QFileInfo(m_path).isFile();
}

QString IniFile::read(const QString &section, const QString &key, const QString &defaultValue) const
{
    const Document doc = load(m_path);
    const std::optional<size_t> at = findKey(doc, section, key);
    return at ? valueOf(doc[*at]) : defaultValue;
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    return findKey(load(m_path), section, key).has_value();
}

QStringList IniFile::sections() const
{
    QStringList result;
    for (const Entry &e : load(m_path))
        if (e.isSection && !result.contains(e.section, Qt::CaseInsensitive))
            result.append(e.section);
    return result;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList result;
    forEachKey(load(m_path), section, [&](const Entry &e, size_t) {
        if (!result.contains(e.key, Qt::CaseInsensitive))
            result.append(e.key);
        return false;
    });
    return result;
}

template <typename Change>
bool IniFile::change(Change &&apply)
{
    m_lastError.clear();
    const QFileInfo info(m_path);
    if (!config::MakeFolder(info.absolutePath())) {
        m_lastError = QStringLiteral("the folder '%1' could not be made").arg(info.absolutePath());
        return false;
    }
    QLockFile lock(m_path + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(10000)) {
        m_lastError = lock.error() == QLockFile::PermissionError
                          ? QStringLiteral("this account may not write in the folder '%1'").arg(info.absolutePath())
                          : QStringLiteral("the file '%1' is locked by another program").arg(m_path);
        return false;
    }
    Document doc = load(m_path);
    if (!apply(doc))
        return true; // nothing to change
    // Settings may hold secrets (the site key): a new file is made private
    // before anything is written into it; a rewritten one keeps its mode.
    const bool existed = QFileInfo::exists(m_path);
    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly)) {
        m_lastError = out.errorString();
        return false;
    }
    if (!(existed ? config::KeepFileMode(out.handle(), m_path)
                  : config::ApplyNewFileMode(out.handle(), info.absolutePath(), config::SecretReaders::OwnerOnly))) {
        m_lastError = QStringLiteral("the file '%1' could not be given its permissions").arg(m_path);
        out.cancelWriting();
        return false;
    }
    QByteArray bytes;
    for (const Entry &e : doc) {
        bytes += e.text.toUtf8();
        bytes += '\n';
    }
    if (out.write(bytes) != bytes.size() || !out.commit()) {
        m_lastError = out.errorString();
        return false;
    }
    return true;
}

bool IniFile::write(const QString &section, const QString &key, const QString &value)
{
    return change([&](Document &doc) {
        Entry line = parseLine(key + '=' + oneLine(value));
        line.key = key;
        line.isKey = true;
        if (const std::optional<size_t> at = findKey(doc, section, key)) {
            if (doc[*at].text == line.text)
                return false;
            doc[*at] = line;
            return true;
        }
        // After the section's last key (or its header), else a new section at the end.
        std::optional<size_t> insertAfter;
        bool inSection = false;
        for (size_t i = 0; i < doc.size(); ++i) {
            if (doc[i].isSection) {
                inSection = same(doc[i].section, section);
                if (inSection)
                    insertAfter = i;
            } else if (inSection && doc[i].isKey) {
                insertAfter = i;
            }
        }
        if (insertAfter) {
            doc.insert(doc.begin() + static_cast<std::ptrdiff_t>(*insertAfter) + 1, line);
        } else {
            if (!doc.empty() && !doc.back().text.trimmed().isEmpty())
                doc.push_back(parseLine(QString()));
            doc.push_back(parseLine('[' + section + ']'));
            doc.push_back(line);
        }
        return true;
    });
}

bool IniFile::remove(const QString &section, const QString &key)
{
    if (!exists())
        return true;
    return change([&](Document &doc) {
        const std::optional<size_t> at = findKey(doc, section, key);
        if (!at)
            return false;
        doc.erase(doc.begin() + static_cast<std::ptrdiff_t>(*at));
        return true;
    });
}

bool IniFile::removeSection(const QString &section)
{
    if (!exists())
        return true;
    return change([&](Document &doc) {
        bool changed = false;
        bool inSection = false;
        Document kept;
        for (const Entry &e : doc) {
            if (e.isSection)
                inSection = same(e.section, section);
            if (inSection)
                changed = true;
            else
                kept.push_back(e);
        }
        doc = std::move(kept);
        return changed;
    });
}

} // namespace config
