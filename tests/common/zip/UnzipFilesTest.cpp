/*
 * Builds small packages, unpacks them through ZIPFunctions::UnzipFiles and checks both the code it
 * returns and the files then on disk. Each test has its own temporary folder, with the packages at
 * its top and the target folder "out" below. The listing starts at the top, not at the target, so
 * that a file landing beside the target can show up as well.
 */
#include "ZipTestPackages.h"

#include "zip/ZIPFunctions.h"
#include "zip/ZipReader.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class UnzipFilesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir(m_folder.path()).mkpath("out")); }
    QString path(const QString &name) const { return m_folder.filePath(name); }
    QStringList files() const { return ziptest::unpackedBelow(m_folder.path(), false); }
    // Each call gets a new reader, so nothing carries over from the package before.
    int16_t unzip(const QString &package, const QString &mask)
    {
        zipfile::ZipReader reader;
        return ZIPFunctions::UnzipFiles(path(package), path("out"), mask, reader);
    }
    QTemporaryDir m_folder;
};

TEST_F(UnzipFilesTest, TheMaskChoosesTheEntries)
{
    ASSERT_TRUE(ziptest::writePackage(path("p.zip"), {{"00042.XML", "<orvella/>"},
                                                       {"00042.wav", "RIFF"},
                                                       {"notes/extra.xml", "<x/>"},
                                                       {"readme.txt", "r"}}));
    EXPECT_EQ(unzip("p.zip", "*.XML"), 0);
    // The mask ignores case and reaches into subfolders, whose path is kept below the target.
    EXPECT_EQ(files(), QStringList({"out/00042.XML", "out/notes/extra.xml"}));
    EXPECT_EQ(unzip("p.zip", "*.*"), 0);
    EXPECT_EQ(files(), QStringList({"out/00042.XML", "out/00042.wav", "out/notes/extra.xml", "out/readme.txt"}));
}

TEST_F(UnzipFilesTest, UnsafePackagesAreRefusedWholeAndDamagedOnesGiveACode)
{
    // The harmless a.xml comes first, so an empty listing at the end shows that nothing was
    // unpacked before the refusal.
    ASSERT_TRUE(ziptest::writePackage(path("parent.zip"), {{"a.xml", "a"}, {"../evil.xml", "e"}}));
    ASSERT_TRUE(ziptest::writePackage(path("absolute.zip"), {{"a.xml", "a"}, {path("evil.xml"), "e"}}));
    ASSERT_TRUE(ziptest::writePackage(path("link.zip"), {{"a.xml", "a"}, {"b.xml", "/etc/passwd"}}));
    ASSERT_TRUE(ziptest::makeLink(path("link.zip"), 1));
    ASSERT_TRUE(ziptest::writePackage(path("damaged.zip"), {{"a.xml", QByteArray(4000, 'a')}}));
    ASSERT_TRUE(ziptest::spoilData(path("damaged.zip")));
    for (const char *package : {"parent.zip", "absolute.zip", "link.zip"})
        EXPECT_EQ(unzip(package, "*.XML"), zipfile::zeUnsafeEntry) << package;
    EXPECT_NE(unzip("damaged.zip", "*.XML"), 0);
    EXPECT_NE(unzip("missing.zip", "*.XML"), 0);
    EXPECT_EQ(files(), QStringList());
}

} // namespace
