// The file publisher: prepared files published to an FTP server of the
// test's own in two passes (with and without the folder's final "/", over
// files that exist, cancelled during the first pass, with nothing prepared),
// the events in order, folder publishing with a failed copy, and the refusal
// of prepared names that would leave the preparation folder.

#include "TestEnvironment.h"
#include "ftp/FtpTestServer.h"

#include "newscore/publisher/cFilePublisher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using newscore::cFilePublisher;
using testsupport::FtpTestServer;

namespace {

// The files are prepared in the order index, story, picture, and the temporary upload names are
// numbered the same way: the index becomes index.tmp1 and the picture pic.tmp3. Reordering them in
// SetUp breaks the tests that name those files.
const QString kIndex = QStringLiteral("news/index.htm");
const QString kStory = QStringLiteral("news/sport/story1.htm");
const QString kPicture = QStringLiteral("news/pic.jpg");

// Since 13 and 256 share no factor, the 7000 bytes run through all 256 values, among them zero (i
// = 0), carriage return (i = 1) and line feed (i = 178). A transfer that altered line ends or
// stopped at a zero byte would change the picture.
QByteArray pictureBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 7000; ++i)
        bytes += char(i * 13 % 256);
    return bytes;
}

class cFilePublisherTest : public ::testing::Test {
protected:
    // Gives each test the same three prepared files. The signals are connected last, so the events
    // list starts with whatever is raised after the preparation.
    void SetUp() override
    {
        testsupport::freshAnswerer();
        QFile picture(m_folder.filePath(QStringLiteral("source.jpg")));
        ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
        picture.write(pictureBytes());
        // Closing writes out what QFile still buffers, so the file on disk is complete before it
        // is added.
        picture.close();
        ASSERT_TRUE(publisher.WritePreparedFile(kIndex, QStringLiteral("<p>Fish & chips – Zoë</p>")));
        ASSERT_TRUE(publisher.WritePreparedFile(kStory, QStringLiteral("<p>Result</p>")));
        ASSERT_TRUE(publisher.AddFileToPrepared(picture.fileName(), kPicture));
        QObject::connect(&publisher, &cFilePublisher::PublishBegin, [this] { events << QStringLiteral("begin"); });
        QObject::connect(&publisher, &cFilePublisher::PublishStatus, [this](const QString &a, const QString &b) {
            events << QStringLiteral("status ") + a + QStringLiteral(" | ") + b;
        });
        // The cancel flag is a reference that the publisher reads back after the signal. That
        // works because a connection to a lambda without a context object runs directly, inside
        // the emit.
        QObject::connect(&publisher, &cFilePublisher::PublishProgress, [this](double a, double b, bool &cancel) {
            events << QStringLiteral("progress %1 %2").arg(a).arg(b);
            // An empty std::function would throw when called, so a test that sets no condition
            // never cancels. The current event is already in the list when the condition sees it.
            if (cancelWhen && cancelWhen(events))
                cancel = true;
        });
        QObject::connect(&publisher, &cFilePublisher::PublishFinish,
                         [this](bool ok) { events << QStringLiteral("finish %1").arg(ok); });
    }

    // Returns the bytes in the preparation folder, the reference for comparing with what was
    // published. A file that cannot be opened gives an empty array, just as an empty file does.
    QByteArray prepared(const QString &name) const
    {
        QFile file(publisher.PreparationPath + QLatin1Char('/') + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Points the publisher at the test server. It must run before PublishFiles, and tests that
    // change a setting, such as the password, do so after it.
    void toServer(const FtpTestServer &server, const QString &folder)
    {
        publisher.DestinationType = newscore::sotftp;
        publisher.DestinationLocation = QStringLiteral("127.0.0.1/") + folder;
        // The setting is a signed 16-bit number, so a port above 32767 is held as a negative
        // value: 50000 becomes -15536.
        publisher.Portnumber = int16_t(server.port());
        publisher.Username = FtpTestServer::kUser;
        publisher.Password = FtpTestServer::kPassword;
        // The site's folders exist on the server; uploads do not make them.
        server.write(QStringLiteral("www/news/sport/.keep"), "");
    }
    // Drops the placeholder that toServer wrote, so tests can compare the whole list and notice a
    // file left behind.
    QStringList published(const FtpTestServer &server) const
    {
        QStringList files = server.files();
        files.removeAll(QStringLiteral("www/news/sport/.keep"));
        return files;
    }

    QTemporaryDir m_folder;
    cFilePublisher publisher;
    QStringList events;
    // Decides from the events so far whether to cancel; it is asked at each progress event and not
    // at status events.
    std::function<bool(const QStringList &)> cancelWhen;
};

} // namespace

TEST_F(cFilePublisherTest, PublishesByTwoPassFtpWithAndWithoutTheFolderSlash)
{
    for (const QString &folder : {QStringLiteral("www/"), QStringLiteral("www")}) {
        // A new server for each spelling of the folder, so files from the first round cannot
        // satisfy the checks of the second.
        const FtpTestServer server;
        ASSERT_GT(server.port(), 0) << "the FTP server did not start";
        toServer(server, folder);
        EXPECT_TRUE(publisher.PublishFiles()) << folder.toStdString();
        // Comparing the full list proves more than the presence of the three files: a leftover
        // temporary name would make it longer.
        EXPECT_EQ(published(server), (QStringList{QStringLiteral("www/news/index.htm"), QStringLiteral("www/news/pic.jpg"),
                                                  QStringLiteral("www/news/sport/story1.htm")}))
            << "no temporary or WKX file remains";
        for (const QString &name : {kIndex, kStory, kPicture})
            EXPECT_EQ(server.read(QStringLiteral("www/") + name), prepared(name)) << name.toStdString();
        // The stored text is UTF-8 and ends in a line break that WritePreparedFile added, as SetUp
        // passed none.
        EXPECT_EQ(server.read(QStringLiteral("www/") + kIndex), QStringLiteral("<p>Fish & chips – Zoë</p>\r\n").toUtf8());
        // The first pass stores the page under a temporary name; its real name appears only
        // through the later rename.
        EXPECT_TRUE(server.commands().contains(QStringLiteral("STOR www/news/index.tmp1")));
        for (const QString &command : server.commands())
            EXPECT_FALSE(command.contains(FtpTestServer::kPassword));
    }
}

TEST_F(cFilePublisherTest, EventsComeInOrderAndAnIdenticalStatusOnce)
{
    const FtpTestServer server;
    ASSERT_GT(server.port(), 0);
    toServer(server, QStringLiteral("www"));
    // Turns passive mode on, where the other FTP tests leave the setting as the publisher has it.
    publisher.FTPPassiveMode = true;
    ASSERT_TRUE(publisher.PublishFiles());
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.first(), QStringLiteral("begin"));
    EXPECT_EQ(events.last(), QStringLiteral("finish 1"));
    QStringList statuses;
    for (const QString &e : std::as_const(events))
        if (e.startsWith(QStringLiteral("status ")))
            statuses << e;
    // Only neighbours are compared: a status may return later, after a different one, but may not
    // be raised twice running.
    for (qsizetype i = 1; i < statuses.size(); ++i)
        EXPECT_NE(statuses[i], statuses[i - 1]) << "raised twice: " << statuses[i].toStdString();
    // These must appear in this order, but other statuses may come between them. A status holds
    // two texts, and "status  | Preparing..." has two spaces because the first text is empty.
    const QStringList expectedInOrder{
        QStringLiteral("status  | Preparing..."),
        QStringLiteral("status Connecting to the FTP Server '127.0.0.1'... | Preparing..."),
        QStringLiteral("status  | Uploading Files..."),
        QStringLiteral("status Uploading news/index.htm... | Uploading Files..."),
        QStringLiteral("status Uploading index | Uploading Files..."),
        QStringLiteral("status  | Publishing Files..."),
        QStringLiteral("status Publishing news/pic.jpg... | Publishing Files..."),
        QStringLiteral("status  | Finished Publishing Files..."),
        QStringLiteral("status  | Closing Connections..."),
        QStringLiteral("status Closing Connection to FTP Server... | Closing Connections..."),
        QStringLiteral("status Finished | Closing Connections..."),
    };
    qsizetype at = 0;
    for (const QString &expected : expectedInOrder) {
        // The search starts at the previous match, which is what enforces the order.
        at = statuses.indexOf(expected, at);
        EXPECT_GE(at, 0) << "missing or out of order: " << expected.toStdString();
        // indexOf takes a negative start as counted from the end, so going on with -1 would search
        // from the last status and give misleading results.
        if (at < 0)
            break;
    }
    // The final progress comes directly before the finish event, even though the list of statuses
    // ends with "Finished".
    EXPECT_EQ(events[events.size() - 2], QStringLiteral("progress 100 100"));
}

TEST_F(cFilePublisherTest, ExistingDestinationIsFreedThroughAWkxName)
{
    const FtpTestServer server;
    ASSERT_GT(server.port(), 0);
    toServer(server, QStringLiteral("www/"));
    // Written before publishing, so the second pass finds its destination name already taken.
    server.write(QStringLiteral("www/news/index.htm"), "yesterday's page");
    // A temporary name left behind by an earlier publication.
    server.write(QStringLiteral("www/news/pic.tmp3"), "stale");
    ASSERT_TRUE(publisher.PublishFiles());
    EXPECT_EQ(server.read(QStringLiteral("www/news/index.htm")), prepared(kIndex));
    // A name in the way is first renamed to WKX, five digits and .TMP in the same folder, which
    // frees it for the new file.
    const QRegularExpression freed(QStringLiteral("^RNTO www/news/WKX\\d{5}\\.TMP$"));
    const QStringList renames = server.commands().filter(freed);
    // Two names were taken, the old index.htm and the stale pic.tmp3, and so two renames to a WKX
    // name are expected. The server's commands are printed on failure.
    EXPECT_EQ(renames.size(), 2) << server.commands().join(QLatin1Char('\n')).toStdString();
    // The freed files must be gone at the end as well, both the WKX names and the temporary
    // uploads.
    EXPECT_EQ(published(server).filter(QStringLiteral("WKX")), QStringList());
    EXPECT_EQ(published(server).filter(QStringLiteral(".tmp")), QStringList());
}

TEST_F(cFilePublisherTest, CancelDuringTheFirstPassLeavesThePublishedSite)
{
    const FtpTestServer server;
    ASSERT_GT(server.port(), 0);
    toServer(server, QStringLiteral("www/"));
    server.write(QStringLiteral("www/news/index.htm"), "yesterday's page");
    // The condition becomes true once the second file is announced, so the next progress event
    // cancels. By then the index has been uploaded, but only under its temporary name.
    cancelWhen = [](const QStringList &seen) {
        return seen.contains(QStringLiteral("status Uploading news/sport/story1.htm... | Uploading Files..."));
    };
    EXPECT_FALSE(publisher.PublishFiles());
    // The old page survives because files take their real names only in the second pass, which a
    // cancel in the first never reaches.
    EXPECT_EQ(server.read(QStringLiteral("www/news/index.htm")), QByteArray("yesterday's page"));
    EXPECT_FALSE(server.files().contains(QStringLiteral("www/news/sport/story1.htm")));
    EXPECT_FALSE(server.files().contains(QStringLiteral("www/news/pic.jpg")));
    EXPECT_EQ(events.last(), QStringLiteral("finish 0"));
}

TEST_F(cFilePublisherTest, CancelInsideAnUploadStopsItAndWarns)
{
    const FtpTestServer server;
    ASSERT_GT(server.port(), 0);
    toServer(server, QStringLiteral("www/"));
    // "Uploading index" is raised by the upload itself, after the announcement "Uploading
    // news/index.htm...". The next progress event therefore falls inside the transfer of the first
    // file and not between two files.
    cancelWhen = [](const QStringList &seen) {
        return seen.last().startsWith(QStringLiteral("progress")) &&
               seen.contains(QStringLiteral("status Uploading index | Uploading Files..."));
    };
    EXPECT_FALSE(publisher.PublishFiles());
    EXPECT_EQ(published(server), QStringList()) << "the cancelled upload's temporary file is deleted";
    const auto boxes = testsupport::TestEnvironment::instance().answerer().shown(QStringLiteral("msgbox"));
    // One warning for the whole publication: the cancelled upload is reported, and the files after
    // it add no messages of their own.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].prompt.startsWith(QStringLiteral("There was a problem uploading '")));
    // The message names the temporary destination, as that is what the upload was writing.
    EXPECT_TRUE(boxes[0].prompt.contains(QStringLiteral("' to 'www/news/index.tmp1' and the response was : ")));
}

TEST_F(cFilePublisherTest, NothingPreparedOrNoDestination)
{
    const FtpTestServer server;
    ASSERT_GT(server.port(), 0);
    toServer(server, QStringLiteral("www"));
    // Clearing the prepared files does not stop the attempt: the connection is still announced,
    // and the publication then finishes as failed.
    publisher.Clear();
    EXPECT_FALSE(publisher.PublishFiles());
    EXPECT_TRUE(events.contains(QStringLiteral("status Connecting to the FTP Server '127.0.0.1'... | Preparing...")));
    EXPECT_EQ(events.last(), QStringLiteral("finish 0"));

    events.clear();
    // Without a location the call returns before its first event, so a listener gets neither a
    // begin nor a finish.
    publisher.DestinationLocation.clear();
    EXPECT_FALSE(publisher.PublishFiles());
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(cFilePublisherTest, RefusedLoginIsReportedAsAConnectionProblem)
{
    const FtpTestServer server;
    ASSERT_GT(server.port(), 0);
    toServer(server, QStringLiteral("www"));
    // Set after toServer, which would otherwise put the right password back.
    publisher.Password = QStringLiteral("wrong");
    EXPECT_FALSE(publisher.PublishFiles());
    const auto boxes = testsupport::TestEnvironment::instance().answerer().shown(QStringLiteral("msgbox"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].prompt.startsWith(
        QStringLiteral("There was a problem opening the connection to the FTP server, and the problem was reported as")))
        << boxes[0].prompt.toStdString();
    // The prompt describes the problem but must not repeat the password that was tried.
    EXPECT_FALSE(boxes[0].prompt.contains(QStringLiteral("wrong")));
}

TEST_F(cFilePublisherTest, PublishesToAFolderAndReportsAFailedCopyAtTheEnd)
{
    // Neither "site" nor "www" exists yet, so publishing to a folder has to create them. Over FTP
    // the folders must already be there, which is why toServer makes them.
    const QString site = m_folder.filePath(QStringLiteral("site/www"));
    publisher.DestinationType = newscore::sotfile;
    publisher.DestinationLocation = site;
    EXPECT_TRUE(publisher.PublishFiles());
    for (const QString &name : {kIndex, kStory, kPicture}) {
        QFile copy(site + QLatin1Char('/') + name);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(copy.readAll(), prepared(name));
    }

    // Removes the first round's copies, so that the checks below see only what the second round
    // writes.
    QDir(site).removeRecursively();
    // The index is the first file prepared. Its copy fails before the other two are tried, which
    // shows whether the publisher carries on after a failure.
    QFile::remove(publisher.PreparationPath + QLatin1Char('/') + kIndex);
    events.clear();
    EXPECT_FALSE(publisher.PublishFiles());
    EXPECT_FALSE(QFile::exists(site + QLatin1Char('/') + kIndex));
    EXPECT_TRUE(QFile::exists(site + QLatin1Char('/') + kStory)) << "the copies after a failure still run";
    EXPECT_TRUE(QFile::exists(site + QLatin1Char('/') + kPicture));
    EXPECT_EQ(events.last(), QStringLiteral("finish 0"));
}

TEST_F(cFilePublisherTest, RefusesNamesOutsideThePreparationFolderAndClearsOnlyWhatItPrepared)
{
    const QString outside = m_folder.filePath(QStringLiteral("outside.htm"));
    const QString source = m_folder.filePath(QStringLiteral("source.jpg"));
    // Parent folders with either slash, parents hidden behind a valid folder, absolute paths, a
    // drive letter, and a line break. The line break matters over FTP, where it would end one
    // command and start another.
    for (const QString &name : {QStringLiteral("../outside.htm"), QStringLiteral("news/../../outside.htm"),
                                QStringLiteral("..\\outside.htm"), outside, QStringLiteral("\\etc\\x.htm"),
                                QStringLiteral("C:/x.htm"), QStringLiteral("news/a\r\nDELE b.htm")}) {
        EXPECT_FALSE(publisher.WritePreparedFile(name, QStringLiteral("x"))) << name.toStdString();
        EXPECT_FALSE(publisher.AddFileToPrepared(source, name)) << name.toStdString();
    }
    // Still the three files from SetUp: a refused name must not be counted either.
    EXPECT_EQ(publisher.PreparedFilesCount(), 3);
    EXPECT_FALSE(QFile::exists(outside));

    // This file lies beside the prepared index but was not added through the publisher, so Clear
    // must leave it alone.
    const QString unrelated = publisher.PreparationPath + QStringLiteral("/news/kept.htm");
    QFile keep(unrelated);
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    publisher.Clear();
    EXPECT_EQ(publisher.PreparedFilesCount(), 0);
    EXPECT_TRUE(QFile::exists(unrelated));
    EXPECT_FALSE(QFile::exists(publisher.PreparationPath + QLatin1Char('/') + kIndex));
    // The picture was copied into the preparation folder, so clearing deletes the copy and keeps
    // the original.
    EXPECT_TRUE(QFile::exists(source));
}

TEST_F(cFilePublisherTest, PreparedNamesMapIntoThePreparationFolder)
{
    // Backslashes become slashes and leading slashes are dropped, so the result is a relative name
    // with one kind of separator.
    EXPECT_EQ(cFilePublisher::GetPreparedFileName(QStringLiteral("news\\a.htm")), QStringLiteral("news/a.htm"));
    EXPECT_EQ(cFilePublisher::GetPreparedFileName(QStringLiteral("//news/a.htm")), QStringLiteral("news/a.htm"));
    // Two publishers alive at once must not share a folder, or clearing one could delete or
    // replace pages of the other. The folder exists as soon as the object is constructed.
    cFilePublisher other;
    EXPECT_NE(other.PreparationPath, publisher.PreparationPath) << "each publisher prepares in a folder of its own";
    EXPECT_TRUE(QFileInfo(other.PreparationPath).isDir());
}
