/*
 * Runs the general file helpers on real files in throw-away folders and compares three things: the
 * return value, what is left on disk and the message boxes the user would have seen. The boxes are
 * recorded by a scripted answerer, which a test renews before the calls it wants to count. Ini
 * values, search handles and the temporary attribute are checked by reading the state back after
 * each call. The disk space rule is tested twice: through real folders, and through a table of
 * given free sizes that a real disk could not supply on demand.
 */
#include "files/DiskSpace.h"
#include "files/FileOperations.h"
#include "files/IniValues.h"
#include "files/TemporaryAttribute.h"
#include "utility/UtilityObjects.h"

#include "config/IniFile.h"

#include "TestEnvironment.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

using namespace qlGeneral;

// ASSERT_TRUE returns only from this helper, so a test whose file could not be opened is marked
// failed but still runs on. The bytes reach the disk when the QFile goes out of scope, before the
// caller looks at the file.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened and an empty file both give an empty array, so the tests compare
// with text that is not empty.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(FileOperationsTest, RenameFileRefusesWithoutFolderOrOntoAnExistingFile)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("a.wav"));
    const QString taken = dir.filePath(QStringLiteral("b.wav"));
    writeFile(source, "source");
    writeFile(taken, "taken");

    // Taken before the calls under test, so that the two boxes counted below are the ones from the
    // two refusals.
    services::ScriptedInteraction &answerer = testsupport::freshAnswerer();
    EXPECT_EQ(RenameFile(source, QStringLiteral("bare.wav")), -1);
    EXPECT_EQ(RenameFile(source, taken), -1);
    const QList<services::ShownInteraction> boxes = answerer.shown(QStringLiteral("msgbox"));
    // An ASSERT, because the lines below index both entries and would run past the end of a
    // shorter list.
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].prompt, "Could not rename '" + source +
                                   "' to 'bare.wav' as there was no folder path information included.");
    // The two full stops at the end are part of the expected text; the comparison is exact.
    EXPECT_EQ(boxes[1].prompt, "Could not rename '" + source + "' to '" + taken +
                                   "' as the destination file already exists..");
    // The style is a set of bits, so it is masked first and other bits, such as those for buttons,
    // do not matter.
    EXPECT_EQ(boxes[1].style & services::vbExclamation, services::vbExclamation);
    EXPECT_EQ(contents(source), "source");
    EXPECT_EQ(contents(taken), "taken");
}

TEST(FileOperationsTest, RenameFileMovesOrGivesTheSystemError)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("a.wav"));
    const QString target = dir.filePath(QStringLiteral("sub/c.wav"));
    // The target's folder is made beforehand: the test covers a move into an existing folder, not
    // the making of one.
    QDir().mkpath(dir.filePath(QStringLiteral("sub")));
    writeFile(source, "audio");
    services::ScriptedInteraction &answerer = testsupport::freshAnswerer();
    EXPECT_EQ(RenameFile(source, target), 0);
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_EQ(contents(target), "audio");
    // The first rename has taken the source away, so the same source now gives ENOENT. A system
    // error comes back as its own number and without a box, while the refusals of the test above
    // give -1 and a box.
    EXPECT_EQ(RenameFile(source, dir.filePath(QStringLiteral("d.wav"))), ENOENT);
    EXPECT_TRUE(answerer.shown().isEmpty());
}

TEST(FileOperationsTest, ReadFileLineDropsCarriageReturnsAndDecodesEachLine)
{
    QBuffer buffer;
    // A carriage return is dropped at the end of a line and in the middle of one, so "tw\ro"
    // becomes "two". The byte e9 alone is not valid UTF-8 and is read as Latin-1, while c3 a9 is
    // read as UTF-8; both give the same letter, which shows that the choice is made for each line.
    // The last line has no line feed.
    buffer.setData(QByteArray("one\r\ntw\ro\n\ncaf\xe9\ncaf\xc3\xa9\nlast"));
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    QStringList lines;
    while (!buffer.atEnd())
        lines.append(ReadFileLine(buffer));
    EXPECT_EQ(lines, (QStringList{"one", "two", "", QStringLiteral("caf\u00e9"), QStringLiteral("caf\u00e9"), "last"}));
    // Reading at the end, or from a device that was never opened, gives an empty string, the same
    // as a blank line. Callers have to test atEnd() to tell them apart, as the loop above does.
    EXPECT_EQ(ReadFileLine(buffer), QString());
    QBuffer closed;
    EXPECT_EQ(ReadFileLine(closed), QString());
}

TEST(FileOperationsTest, CloseFindHandleClearsTheHandle)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("x.txt")), "x");
    QString name;
    int handle = ql::fileSystemUtility().FindFirstFile(dir.filePath(QStringLiteral("*.txt")), 0, name);
    ASSERT_NE(handle, 0);
    // Closing sets the caller's variable to 0, so the old number is copied first to be tried again
    // afterwards.
    const int kept = handle;
    CloseFindHandle(handle);
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(ql::fileSystemUtility().FindNextFile(kept), QString());
}

TEST(FileOperationsTest, WriteINIValueStoresOnlyValuesThatDifferFromTheirDefaults)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Settings.ini"));
    // Made before the ini file exists. The reads below must still see each value that
    // WriteINIValue stores by path.
    config::IniFile file(ini);
    EXPECT_TRUE(WriteINIValue(QStringLiteral("Audio"), QStringLiteral("Level"), QStringLiteral("80"), ini,
                              QStringLiteral("100")));
    EXPECT_EQ(file.read(QStringLiteral("Audio"), QStringLiteral("Level")), QStringLiteral("80"));
    // The value now equals its default, so the stored 80 is removed rather than overwritten with
    // 100. A reader then falls back on its default.
    EXPECT_TRUE(WriteINIValue(QStringLiteral("Audio"), QStringLiteral("Level"), QStringLiteral("100"), ini,
                              QStringLiteral("100")));
    EXPECT_FALSE(file.contains(QStringLiteral("Audio"), QStringLiteral("Level")));
    // The comparison is exact: a value differing only in case is stored.
    EXPECT_TRUE(WriteINIValue(QStringLiteral("Audio"), QStringLiteral("Mode"), QStringLiteral("abc"), ini,
                              QStringLiteral("ABC")));
    EXPECT_EQ(file.read(QStringLiteral("Audio"), QStringLiteral("Mode")), QStringLiteral("abc"));
    // A file that cannot be written is a failure, never a silent success.
    const QString blocker = dir.filePath(QStringLiteral("plain"));
    // A regular file stands where the path needs a folder, so the ini file cannot be created. The
    // value 1 differs from the default 0, so there is something to store and the failure must
    // show.
    writeFile(blocker, "x");
    EXPECT_FALSE(WriteINIValue(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("1"),
                               blocker + QStringLiteral("/x.ini"), QStringLiteral("0")));
}

TEST(FileOperationsTest, CheckDiskSpaceWarnsUnlessSilent)
{
    services::ScriptedInteraction &answerer = testsupport::freshAnswerer();
    QTemporaryDir dir;
    // An empty path is refused without a box even though silent is false; the isEmpty() check
    // below covers this call too.
    EXPECT_FALSE(CheckDiskSpace(QString(), 1, false));
    EXPECT_TRUE(CheckDiskSpace(dir.path(), 1, false));
    EXPECT_TRUE(CheckAppDiskSpace(1, false));
    EXPECT_TRUE(answerer.shown().isEmpty());

    // The same call is made silently first: the answer is the same, and only the box is left out.
    EXPECT_FALSE(CheckDiskSpace(dir.path(), 1e18, true));
    EXPECT_TRUE(answerer.shown().isEmpty());
    EXPECT_FALSE(CheckDiskSpace(dir.path(), 1e18, false));
    const QList<services::ShownInteraction> boxes = answerer.shown(QStringLiteral("msgbox"));
    ASSERT_EQ(boxes.size(), 1);
    // 1e18 bytes divided by 1048576 is 953674316406 whole megabytes. Only the first and last three
    // digits are compared, which leaves the grouping of the digits between them open.
    EXPECT_TRUE(boxes[0].prompt.startsWith("Warning! '" + dir.path() +
                                           "' is running out of space - you need at least 953"));
    EXPECT_TRUE(boxes[0].prompt.endsWith(QLatin1String("406 MB free to use this product reliably.")));
}

TEST(FileOperationsTest, FreeSpaceThatCannotBeReadIsToldAsUnknownAndTheWorkGoesOn)
{
    struct Case {
        const char *name;
        // A value of -1 stands for free space that could not be read, as opposed to 0 for a full
        // disk.
        int64_t freeBytes;
        bool enough;
        const char *told; // the warning's start after the path, none when empty
    };
    const Case cases[] = {
        {"more than asked", 2000, true, ""},
        {"exactly what is asked", 1000, false, "' is running out of space - you need at least "},
        {"a full disk", 0, false, "' is running out of space - you need at least "},
        {"unreadable", -1, true, "' cannot be read - make sure it has at least "},
    };
    for (const Case &c : cases) {
        // Renewed for each row, so the count of one box below belongs to this row alone.
        services::ScriptedInteraction &answerer = testsupport::freshAnswerer();
        EXPECT_EQ(CheckFreeSpace(QStringLiteral("/srv/news"), c.freeBytes, 1000, true), c.enough) << c.name;
        EXPECT_TRUE(answerer.shown().isEmpty()) << c.name;
        EXPECT_EQ(CheckFreeSpace(QStringLiteral("/srv/news"), c.freeBytes, 1000, false), c.enough) << c.name;
        const QList<services::ShownInteraction> boxes = answerer.shown(QStringLiteral("msgbox"));
        if (!*c.told) {
            EXPECT_TRUE(boxes.isEmpty()) << c.name;
            continue;
        }
        ASSERT_EQ(boxes.size(), 1) << c.name;
        EXPECT_TRUE(boxes[0].prompt.contains(QStringLiteral("/srv/news") + c.told)) << boxes[0].prompt.toStdString();
        // Tells the two warnings apart: a known size says the disk is running out, an unknown one
        // must not claim that.
        EXPECT_EQ(boxes[0].prompt.contains(QLatin1String("running out of space")), c.freeBytes >= 0) << c.name;
    }
    // The empty path decides before the unknown size does: -1 with a real path gave true above.
    EXPECT_FALSE(CheckFreeSpace(QString(), -1, 1000, false));
}

TEST(FileOperationsTest, TemporaryAttributeSetsAndClears)
{
    QTemporaryDir dir;
    const QString cart = dir.filePath(QStringLiteral("00123.wav"));
    writeFile(cart, "RIFF");
    // An empty path and a missing file are failures, while clearing a file that never had the
    // attribute succeeds. Setting it twice succeeds as well, so callers need not ask for the state
    // first.
    EXPECT_FALSE(SetTemporaryFileAttribute(QString()));
    EXPECT_FALSE(ClearTemporaryFileAttribute(dir.filePath(QStringLiteral("missing.wav"))));
    EXPECT_FALSE(HasTemporaryFileAttribute(cart));
    EXPECT_TRUE(ClearTemporaryFileAttribute(cart)); // nothing to do
    EXPECT_TRUE(SetTemporaryFileAttribute(cart));
    EXPECT_TRUE(HasTemporaryFileAttribute(cart));
    EXPECT_TRUE(SetTemporaryFileAttribute(cart)); // already set
    // Setting the attribute must leave the audio data itself as it was.
    EXPECT_EQ(contents(cart), "RIFF");
    EXPECT_TRUE(ClearTemporaryFileAttribute(cart));
    EXPECT_FALSE(HasTemporaryFileAttribute(cart));
    // No marker or other file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("00123.wav")});
}

} // namespace
