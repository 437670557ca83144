#include "config/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

using config::IniFile;

namespace {

QByteArray contentsOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(IniFile, KeepsBackslashedSectionsCommasAndOtherLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("registry.ini");
    writeFile(path, "; kept comment\n[SOFTWARE\\Quenlow]\nDebugPath=/var/log/news\n\n[Other]\nA=1\n");
    IniFile ini(path);

    EXPECT_EQ(ini.read("software\\QUENLOW", "debugpath"), "/var/log/news");
    ASSERT_TRUE(ini.write("SOFTWARE\\Quenlow", "List", "one, two,three"));
    ASSERT_TRUE(ini.write("SOFTWARE\\Quenlow\\Utils", "Server", "\"smtp.example.org\""));
    ASSERT_TRUE(ini.write("Other", "a", "2")); // replaces A in place

    EXPECT_EQ(ini.read("SOFTWARE\\Quenlow", "List"), "one, two,three");
    EXPECT_EQ(ini.read("SOFTWARE\\Quenlow\\Utils", "Server"), "smtp.example.org"); // quotes go on reading
    EXPECT_EQ(ini.read("Other", "A"), "2");
    EXPECT_EQ(ini.sections(), (QStringList{"SOFTWARE\\Quenlow", "Other", "SOFTWARE\\Quenlow\\Utils"}));
    EXPECT_EQ(ini.keys("SOFTWARE\\Quenlow"), (QStringList{"DebugPath", "List"}));
    const QByteArray text = contentsOf(path);
    EXPECT_TRUE(text.startsWith("; kept comment\n[SOFTWARE\\Quenlow]\nDebugPath=/var/log/news\nList=one, two,three\n"))
        << text.constData();
}

TEST(IniFile, MissingFileReadsDefaultsAndIsCreatedByTheFirstWrite)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sub/folder/Settings.ini");
    IniFile ini(path);
    EXPECT_FALSE(ini.exists());
    EXPECT_EQ(ini.read("General", "Key", "fallback"), "fallback");
    EXPECT_TRUE(ini.sections().isEmpty());
    EXPECT_TRUE(ini.remove("General", "Key")); // nothing to remove is no failure
    EXPECT_FALSE(ini.exists());

    ASSERT_TRUE(ini.write("General", "Key", "value"));
    EXPECT_EQ(ini.read("General", "Key"), "value");
    ASSERT_TRUE(ini.remove("general", "KEY"));
    EXPECT_FALSE(ini.contains("General", "Key"));
    ASSERT_TRUE(ini.write("Gone", "X", "1"));
    ASSERT_TRUE(ini.removeSection("gone"));
    EXPECT_FALSE(ini.sections().contains("Gone"));
}

TEST(IniFile, ReadsWindows1252FilesFromOtherPrograms)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("old.ini");
    writeFile(path, "[Station]\r\nName=Radio Caf\xE9\r\n");
    EXPECT_EQ(IniFile(path).read("Station", "Name"), QString::fromUtf8("Radio Café"));
}

TEST(IniFile, TwoWritersOfOneFileLoseNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("shared.ini");
    constexpr int kEach = 40;
    auto writer = [&](const QString &prefix) {
        IniFile ini(path); // a separate object per writer, as separate programs would have
        for (int i = 0; i < kEach; ++i)
            ASSERT_TRUE(ini.write("Shared", prefix + QString::number(i), QString::number(i)));
    };
    std::thread a(writer, QStringLiteral("a")), b(writer, QStringLiteral("b"));
    a.join();
    b.join();
    const IniFile ini(path);
    EXPECT_EQ(ini.keys("Shared").size(), 2 * kEach);
    EXPECT_EQ(ini.read("Shared", "a39"), "39");
    EXPECT_EQ(ini.read("Shared", "b0"), "0");
}

TEST(IniFile, AWriteThatCannotBeMadeFailsAndLeavesTheFile)
{
    QTemporaryDir dir;
    // A regular file where the folder should be: tests run as root, so
    // permissions cannot refuse the write.
    writeFile(dir.filePath("notafolder"), "x");
    IniFile blocked(dir.filePath("notafolder/Settings.ini"));
    EXPECT_FALSE(blocked.write("A", "B", "C"));
    EXPECT_FALSE(blocked.lastError().isEmpty());

    const QString path = dir.filePath("kept.ini");
    IniFile ini(path);
    ASSERT_TRUE(ini.write("A", "B", "C"));
    EXPECT_TRUE(ini.write("A", "Multi", "line one\nline two")); // one line on disk
    EXPECT_EQ(ini.read("A", "Multi"), "line one line two");
    // Blanks around a value are kept through quotes, which reading removes.
    EXPECT_TRUE(ini.write("A", "Folder", " /srv/ shared news "));
    EXPECT_EQ(ini.read("A", "Folder"), " /srv/ shared news ");
    EXPECT_EQ(ini.read("A", "B"), "C");
}
