// The INI store over any file. Property: a read-modify-write (writing one key,
// then removing one) keeps every other key of every section as it read
// before; the written value reads back as written (line breaks as blanks),
// but that one without blanks at its ends loses its outer double quotes, as
// INI files read values; and the removed key is gone.

#include "FuzzSupport.h"

#include "config/IniFile.h"

#include <QMap>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

using Snapshot = QMap<QPair<QString, QString>, QString>;

// Every key the store shows, by lower-case section and key.
Snapshot snapshot(const config::IniFile &ini)
{
    Snapshot all;
    for (const QString &section : ini.sections())
        for (const QString &key : ini.keys(section))
            all.insert({section.toLower(), key.toLower()}, ini.read(section, key));
    return all;
}

// A name as programs give them: letters, digits, blanks inside, and the
// backslashes of registry-like section names.
QString nameFrom(FuzzedDataProvider &input)
{
    static const char alphabet[] = "AbcDe1 _\\.-";
    QString name;
    const size_t length = input.ConsumeIntegralInRange<size_t>(1, 12);
    for (size_t i = 0; i < length; ++i)
        name += QLatin1Char(alphabet[input.ConsumeIntegralInRange<size_t>(0, sizeof(alphabet) - 2)]);
    name = name.trimmed();
    return name.isEmpty() ? QStringLiteral("K") : name;
}

QString describe(const Snapshot &s)
{
    QString out;
    for (auto it = s.begin(); it != s.end(); ++it)
        out += QStringLiteral("[%1] %2=%3\n").arg(it.key().first, it.key().second, it.value());
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const QString section = nameFrom(input);
    const QString key = nameFrom(input);
    const std::string rawValue = input.ConsumeRandomLengthString(64);
    const QString value = QString::fromUtf8(rawValue.data(), qsizetype(rawValue.size()));
    const bool removeAnother = input.ConsumeBool();
    const QString removedSection = removeAnother ? nameFrom(input) : section;
    const QString removedKey = removeAnother ? nameFrom(input) : key;
    const std::string file = input.ConsumeRemainingBytesAsString();

    const QString path = fuzzing::writeScratchFile(QStringLiteral("store.ini"), QByteArray::fromStdString(file));
    config::IniFile ini(path);
    Snapshot before = snapshot(ini);

    FUZZ_CHECK(ini.write(section, key, value), ini.lastError());
    QString expected = value;
    expected.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
    // A value with blanks around it is quoted and reads back as written;
    // another loses one pair of surrounding quotes.
    if (expected == expected.trimmed() && expected.size() >= 2 && expected.startsWith(u'"') &&
        expected.endsWith(u'"'))
        expected = expected.mid(1, expected.size() - 2);
    FUZZ_CHECK(ini.read(section, key, QStringLiteral("(missing)")) == expected,
               QStringLiteral("[%1] %2 wrote '%3', reads '%4'").arg(section, key, expected, ini.read(section, key)));
    before.insert({section.toLower(), key.toLower()}, expected);
    Snapshot after = snapshot(ini);
    FUZZ_CHECK(after == before, QStringLiteral("after writing [%1] %2:\nbefore\n%3after\n%4")
                                    .arg(section, key, describe(before), describe(after)));

    FUZZ_CHECK(ini.remove(removedSection, removedKey), ini.lastError());
    const bool stillThere = ini.contains(removedSection, removedKey);
    // A key given twice in one section: removing shows the next one.
    before = after;
    before.remove({removedSection.toLower(), removedKey.toLower()});
    after = snapshot(ini);
    if (stillThere)
        after.remove({removedSection.toLower(), removedKey.toLower()});
    FUZZ_CHECK(after == before, QStringLiteral("after removing [%1] %2:\nbefore\n%3after\n%4")
                                    .arg(removedSection, removedKey, describe(before), describe(after)));
    return 0;
}
