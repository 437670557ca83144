// Transport files on the import list: the item type their description names
// gives the row's content type; a package with an entry climbing out of its
// folder is refused by the unpacking and writes nothing outside.
#include "FilePageRun.h"

#include "zip/ZipWriter.h"

#include <QFile>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

using importwizardtest::cell;
using importwizardtest::FilePageRun;

bool writePackage(const QString &path, const QString &entry, const QByteArray &data)
{
    zipfile::ZipWriter writer;
    writer.AddData(entry, data);
    return writer.Write(path);
}

TEST(ImportTransportFiles, ContentTypeFromTheDescriptionAndNothingUnpackedOutside)
{
    FilePageRun run;
    ASSERT_TRUE(run.ok);
    const QByteArray song = "<orvella><song><category>2</category></song></orvella>";
    const QString good = run.folder() + "/Good.zip";
    ASSERT_TRUE(writePackage(good, "item.xml", song));

    // The writer makes no climbing names: the name is put in by changing the bytes.
    const QString stray = QUuid::createUuid().toString(QUuid::Id128) + ".xml";
    const QString bad = run.folder() + "/Bad.zip";
    ASSERT_TRUE(writePackage(bad, "zz/" + stray, song));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    bytes.replace(("zz/" + stray).toLatin1(), ("../" + stray).toLatin1());
    ASSERT_EQ(bytes.count(("../" + stray).toLatin1()), 2); // the local and the central entry
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();

    run.onFilePage({}, [&](desk::frmImportAudio &wizard) {
        ASSERT_TRUE(wizard.AddFile(good));
        EXPECT_EQ(cell(wizard, "Good.zip", "LENGTH"), "...");
        EXPECT_EQ(cell(wizard, "Good.zip", "CONTENTTYPE"), run.settings().GetContentTypeName(1));
        EXPECT_FALSE(run.settings().GetContentTypeName(1).isEmpty());
        ASSERT_TRUE(wizard.AddFile(bad));
        EXPECT_EQ(cell(wizard, "Bad.zip", "CONTENTTYPE"), "");
    });
    EXPECT_FALSE(QFile::exists(QDir::temp().filePath(stray)));
    EXPECT_FALSE(QFile::exists(QDir(QDir::tempPath() + "/..").filePath(stray)));
}

} // namespace
