/*
 * Checks unpacking through ZipReader: which entries come out, and which code a refused, damaged or
 * cancelled package gives. The packages are written into a temporary folder beside two prepared
 * subfolders, opened, and extracted into one of these, "out". The tests then compare the whole
 * tree below the temporary folder with an expected list that leaves out the packages themselves.
 * Extract needs a successful Open before it and otherwise answers with a code of its own.
 */
#include "ZipTestPackages.h"

#include "zip/ZipReader.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using zipfile::ZipReader;

class ZipReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        QDir(m_folder.path()).mkpath("out");
        // A sibling of the destination that everything() also lists, so a file that ends up there
        // shows in the comparison.
        QDir(m_folder.path()).mkpath("outside");
    }
    QString path(const QString &name) const { return m_folder.filePath(name); }
    QString out() const { return path("out"); }
    // Folders are listed too, so even an empty folder left behind by a refused extraction fails a
    // test.
    QStringList everything() const { return ziptest::unpackedBelow(m_folder.path(), true); }
    QTemporaryDir m_folder;
};

TEST_F(ZipReaderTest, KeepsFoldersAndTakesOnlyTheWantedEntries)
{
    // The two dots in "Talks.. resume.txt" belong to the name and are no step to the parent, so
    // the entry must come out. The upper-case extension must stay as it is.
    ASSERT_TRUE(ziptest::writePackage(path("p.zip"), {{"a.XML", "a"}, {"sub/b.xml", "b"}, {"c.wav", "c"},
                                                       {"Talks.. resume.txt", "t"}}));
    ZipReader reader;
    ASSERT_EQ(reader.Open(path("p.zip")), zipfile::zeOK);
    ASSERT_EQ(reader.Extract(out(), [](const QString &name) { return !name.endsWith(".wav"); }), zipfile::zeOK)
        << reader.ErrorText().toStdString();
    EXPECT_EQ(everything(), QStringList({"out", "out/Talks.. resume.txt", "out/a.XML", "out/sub", "out/sub/b.xml",
                                         "outside"}));
}

TEST_F(ZipReaderTest, RefusesTheWholePackageWhenOneEntryIsUnsafe)
{
    // "sub/../../evil.xml" goes down one folder and up two, which ends one level above the
    // destination. The backslash form must be read the same way.
    const QString cases[] = {"../evil.xml", "/tmp/evil.xml", "C:/evil.xml", "sub/../../evil.xml",
                             "sub\\..\\..\\evil.xml", "evil/../..", QString("evil") + QChar(7) + ".xml"};
    for (const QString &bad : cases) {
        SCOPED_TRACE(bad.toStdString());
        // The good entry comes first, so a reader that judged each name only when its turn came
        // would already have written good.xml.
        ASSERT_TRUE(ziptest::writePackage(path("bad.zip"), {{"good.xml", "g"}, {bad, "evil"}}));
        ZipReader reader;
        ASSERT_EQ(reader.Open(path("bad.zip")), zipfile::zeOK);
        EXPECT_EQ(reader.Extract(out()), zipfile::zeUnsafeEntry);
        EXPECT_TRUE(reader.ErrorText().contains("evil")) << reader.ErrorText().toStdString();
        EXPECT_EQ(everything(), QStringList({"out", "outside"}));
    }
}

TEST_F(ZipReaderTest, RefusesLinksInThePackageAndInTheFolder)
{
    ASSERT_TRUE(ziptest::writePackage(path("link.zip"), {{"good.xml", "g"}, {"link", "/etc/passwd"}}));
    // Entries count from 0, so 1 is "link", and its content becomes the target of the link.
    ASSERT_TRUE(ziptest::makeLink(path("link.zip"), 1));
    ZipReader reader;
    ASSERT_EQ(reader.Open(path("link.zip")), zipfile::zeOK);
    EXPECT_EQ(reader.Extract(out()), zipfile::zeUnsafeEntry);
    EXPECT_EQ(everything(), QStringList({"out", "outside"}));

    // A folder of the destination that is a link to somewhere else.
    ASSERT_TRUE(QFile::link(path("outside"), path("out/sub")));
    ASSERT_TRUE(ziptest::writePackage(path("sub.zip"), {{"sub/x.xml", "x"}}));
    ASSERT_EQ(reader.Open(path("sub.zip")), zipfile::zeOK);
    EXPECT_EQ(reader.Extract(out()), zipfile::zeUnsafeEntry);
    // The listing does not follow links: out/sub is the link itself, and a followed one would show
    // as outside/x.xml.
    EXPECT_EQ(everything(), QStringList({"out", "out/sub", "outside"}));
}

TEST_F(ZipReaderTest, DamagedPackagesGiveACodeAndLeaveNothing)
{
    ASSERT_TRUE(ziptest::writePackage(path("p.zip"), {{"a.xml", QByteArray(5000, 'a')}, {"b.xml", "b"}}));
    QFile::copy(path("p.zip"), path("spoilt.zip"));
    ASSERT_TRUE(ziptest::spoilData(path("spoilt.zip")));
    QFile::copy(path("p.zip"), path("cut.zip"));
    QFile cut(path("cut.zip"));
    // A zip ends with the record that locates its directory, so half of the file no longer has
    // one.
    ASSERT_TRUE(cut.resize(cut.size() / 2));
    QFile text(path("text.zip"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a package");
    text.close();

    for (const char *name : {"spoilt.zip", "cut.zip", "text.zip", "missing.zip"}) {
        SCOPED_TRACE(name);
        ZipReader reader;
        int16_t code = reader.Open(path(name));
        // Damage may show on opening or only on unpacking, so the code of the first step that
        // fails counts.
        if (code == zipfile::zeOK)
            code = reader.Extract(out());
        EXPECT_NE(code, zipfile::zeOK);
        EXPECT_FALSE(reader.ErrorText().isEmpty());
        EXPECT_EQ(everything(), QStringList({"out", "outside"}));
    }
    ZipReader reader;
    EXPECT_EQ(reader.Extract(out()), zipfile::zeNotOpen);
}

TEST_F(ZipReaderTest, CancelRemovesWhatThisCallUnpacked)
{
    ASSERT_TRUE(ziptest::writePackage(path("p.zip"), {{"a.xml", "a"}, {"b.xml", "b"}}));
    ZipReader reader;
    QStringList major;
    QObject::connect(&reader, &ZipReader::UnZipMajorStatus, [&](const QString &text, int percent, bool &cancel) {
        major << text + " " + QString::number(percent);
        cancel = text.startsWith("File 2");
    });
    ASSERT_EQ(reader.Open(path("p.zip")), zipfile::zeOK);
    EXPECT_EQ(reader.Extract(out()), zipfile::zeCancelled);
    // The percentage counts finished entries: one of two is 50 when the second begins.
    EXPECT_EQ(major, QStringList({"File 1 of 2 0", "File 2 of 2 50"}));
    EXPECT_EQ(everything(), QStringList({"out", "outside"}));
}

} // namespace
