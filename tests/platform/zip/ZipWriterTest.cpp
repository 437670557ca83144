/*
 * Checks ZipWriter by packing files and data, reading the result back with ZipReader, and looking
 * at the target path after a cancelled or refused job. Entries are queued with AddFile and
 * AddData, and Write then does the work, sends the progress signals and sets the error code and
 * text. A job that does not finish must leave the target as it was: absent, or byte for byte the
 * earlier package.
 */
#include "ZipTestPackages.h"

#include "zip/ZipReader.h"
#include "zip/ZipWriter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using zipfile::ZipReader;
using zipfile::ZipWriter;

class ZipWriterTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return m_folder.filePath(name); }
    QTemporaryDir m_folder;
};

TEST_F(ZipWriterTest, PacksFilesAndDataWithProgressForEachEntry)
{
    const QByteArray audio(300000, 'a');
    QFile source(path("cart.wav"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write(audio);
    // Closing flushes the data, so the writer finds the complete file when it reads it by path.
    source.close();

    ZipWriter writer;
    writer.AddFile("00042.wav", path("cart.wav"));
    writer.AddData("00042.XML", "<orvella/>");
    QStringList major;
    // The minor signal passes the entry's name as its text, so the percentages are collected under
    // that name.
    QMap<QString, QList<int>> minor;
    QObject::connect(&writer, &ZipWriter::ZipMajorStatus,
                     [&](const QString &text, int percent, bool &) { major << text + " " + QString::number(percent); });
    QObject::connect(&writer, &ZipWriter::ZipMinorStatus,
                     [&](const QString &text, int percent, bool &) { minor[text] << percent; });
    ASSERT_TRUE(writer.Write(path("package.zip"))) << writer.ErrorText().toStdString();

    EXPECT_EQ(major, QStringList({"File 1 of 2 0", "File 2 of 2 50"}));
    for (const char *entry : {"00042.wav", "00042.XML"}) {
        ASSERT_FALSE(minor[entry].isEmpty()) << entry;
        EXPECT_EQ(minor[entry].first(), 0) << entry;
        EXPECT_EQ(minor[entry].last(), 100) << entry;
        // Equal neighbours pass; a percentage that falls back does not.
        EXPECT_TRUE(std::is_sorted(minor[entry].begin(), minor[entry].end())) << entry;
    }

    QTemporaryDir out;
    ZipReader reader;
    ASSERT_EQ(reader.Open(path("package.zip")), zipfile::zeOK) << reader.ErrorText().toStdString();
    // The order is that of adding. Sorted by character code, "00042.XML" would come first.
    EXPECT_EQ(reader.EntryNames(), QStringList({"00042.wav", "00042.XML"}));
    ASSERT_EQ(reader.Extract(out.path()), zipfile::zeOK) << reader.ErrorText().toStdString();
    QFile wav(out.filePath("00042.wav"));
    ASSERT_TRUE(wav.open(QIODevice::ReadOnly));
    EXPECT_EQ(wav.readAll(), audio);
    QFile xml(out.filePath("00042.XML"));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    EXPECT_EQ(xml.readAll(), QByteArray("<orvella/>"));
}

TEST_F(ZipWriterTest, CancelStopsTheJobAndLeavesWhatWasThere)
{
    // "existed" puts a package at the target before the job, and "fromMajor" chooses which of the
    // two progress signals cancels it.
    struct Case {
        const char *name;
        bool existed;
        bool fromMajor;
    };
    for (const Case &c : {Case{"new.zip", false, false}, Case{"old.zip", true, false}, Case{"new2.zip", false, true}}) {
        SCOPED_TRACE(c.name);
        const QString target = path(c.name);
        if (c.existed) {
            ASSERT_TRUE(ziptest::writePackage(target, {{"old.txt", "old"}}));
        }
        const QByteArray before = c.existed ? [&] {
            QFile f(target);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }() : QByteArray();

        ZipWriter writer;
        writer.AddData("a.txt", QByteArray(100000, 'a'));
        writer.AddData("b.txt", QByteArray(100000, 'b'));
        int minorCalls = 0;
        if (c.fromMajor) {
            QObject::connect(&writer, &ZipWriter::ZipMajorStatus, [](const QString &text, int, bool &cancel) {
                cancel = text.startsWith("File 2");
            });
        } else {
            // True for the second call alone, so the writer has to act on that one answer.
            QObject::connect(&writer, &ZipWriter::ZipMinorStatus,
                             [&](const QString &, int, bool &cancel) { cancel = ++minorCalls == 2; });
        }
        EXPECT_FALSE(writer.Write(target));
        EXPECT_EQ(writer.ErrorCode(), zipfile::zeCancelled);
        if (c.existed) {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), before);
        } else {
            EXPECT_FALSE(QFile::exists(target));
        }
        // No partial package beside it either.
        QStringList files = QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden);
        // The earlier package stays in the folder for the cases after it, so it is taken out; any
        // other name would be a leftover of a cancelled job.
        files.removeAll("old.zip");
        EXPECT_EQ(files, QStringList());
    }
}

TEST_F(ZipWriterTest, RefusesWhatCannotBePacked)
{
    // "fill" queues the entries and "code" is what Write must then report. Queueing gives no
    // result here, so a bad name or a missing source shows only at Write.
    struct Case {
        const char *what;
        std::function<void(ZipWriter &)> fill;
        int16_t code;
    };
    const Case cases[] = {
        {"nothing", [](ZipWriter &) {}, zipfile::zeNothingToWrite},
        {"a missing file", [this](ZipWriter &w) { w.AddFile("a.wav", path("missing.wav")); }, zipfile::zeNotFound},
        {"a name twice", [](ZipWriter &w) { w.AddData("a", "1"); w.AddData("a", "2"); }, zipfile::zeBadEntryName},
        {"an empty name", [](ZipWriter &w) { w.AddData("", "1"); }, zipfile::zeBadEntryName},
    };
    for (const Case &c : cases) {
        ZipWriter writer;
        c.fill(writer);
        EXPECT_FALSE(writer.Write(path("refused.zip"))) << c.what;
        EXPECT_EQ(writer.ErrorCode(), c.code) << c.what;
        EXPECT_FALSE(writer.ErrorText().isEmpty()) << c.what;
        // The cases share one path, so a file left by one would also fail those after it.
        EXPECT_FALSE(QFile::exists(path("refused.zip"))) << c.what;
    }
    ZipWriter writer;
    writer.AddData("a.txt", "a");
    // The writer does not make the missing folder. A target that cannot be written gives zeWrite,
    // while zeNotFound stands for a missing source.
    EXPECT_FALSE(writer.Write(path("no-such-folder/x.zip")));
    EXPECT_EQ(writer.ErrorCode(), zipfile::zeWrite);
}

} // namespace
