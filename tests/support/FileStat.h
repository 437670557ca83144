#pragma once
// A file's permission bits and group as a test checks them, and a mode as a
// person reads it ("0640").

#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace testsupport {

struct FileStat {
    mode_t mode = 0;
    gid_t group = 0;
};

inline FileStat statOf(const QString &path)
{
    struct stat s {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &s), 0) << path.toStdString();
    return {mode_t(s.st_mode & 07777), s.st_gid};
}

inline QString octal(mode_t mode)
{
    return QStringLiteral("0%1").arg(mode, 0, 8);
}

} // namespace testsupport
