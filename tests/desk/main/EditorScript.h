#pragma once
// Outside audio editor programs for tests: small shell scripts that note
// the arguments they were given in the folder and then do what the test
// says to the file they were given ("$1").
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace editorscripttest {

inline QString writeEditorScript(const QString &folder, const QString &name, const QString &body)
{
    const QString path = folder + QLatin1Char('/') + name;
    // Written under another name and renamed: no program is ever started
    // from a file still open for writing.
    QFile file(path + QStringLiteral(".new"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '%1/arguments'\n%2\n").arg(folder, body).toUtf8());
    file.close();
    file.setPermissions(file.permissions() | QFile::ExeOwner);
    QFile::remove(path);
    EXPECT_TRUE(file.rename(path));
    return path;
}

// The count of arguments and the first, as the last script run noted them.
inline QStringList editorArguments(const QString &folder)
{
    QFile file(folder + QStringLiteral("/arguments"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace editorscripttest
