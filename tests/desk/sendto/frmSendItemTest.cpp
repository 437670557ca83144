/*
 * Drives the send window as a user would, against a real audio store and real files, and judges
 * each send by what is left afterwards: the boxes shown, the files in the target and temporary
 * folders, and whether the window still exists. The fixture redirects the temporary and home
 * folders, installs the host and records message boxes; each test then makes a location, opens a
 * window on a cart with prepare() and presses its buttons. A finished send or a cancel frees the
 * window through deferred deletion, while a refused or failed one must leave it open and usable.
 * The zip progress window is shared by the tests, so they also check that it is hidden and its
 * cancel flag cleared.
 */
#include "SendToTestHost.h"

#include "sendto/frmSendItem.h"

#include "audio/MultimediaNCTAdditions.h"
#include "widgets/windows/WindowPlacement.h"
#include "widgets/windows/frmZipStatus.h"
#include "zip/ZIPFunctions.h"
#include "zip/ZipReader.h"

#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cSendTo.h"

#include "TestEnvironment.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

using desk::frmSendItem;
using newscore::cSendTo;

// Gives each test its own folder with tmp, home and sendto inside, and one send window at a time
// in m_window. The checks on leftovers depend on these folders starting empty.
class frmSendItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The user's temporary folder and home are the test's own, so what
        // a send leaves behind there is seen.
        m_savedTemp = qgetenv("TMPDIR");
        // Both variables belong to the whole process, so the old values are kept for TearDown to
        // put back.
        m_savedHome = qgetenv("HOME");
        QDir(m_dir.path()).mkpath("tmp");
        QDir(m_dir.path()).mkpath("home");
        QDir(m_dir.path()).mkpath("sendto");
        qputenv("TMPDIR", QFile::encodeName(path("tmp")));
        qputenv("HOME", QFile::encodeName(path("home")));
        // The environment is redirected before the store is opened and before a window exists, so
        // paths worked out from here on fall inside the test's folder.
        m_host->store = std::make_shared<audiostore::DuzoRazAudio>();
        const QString error = openToneStore(*m_host->store, m_dir.path());
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        m_previous = ql::installMainWindowServices(m_host);
        // Starts with no recorded boxes, because the tests compare messages() with the complete
        // list they expect.
        testsupport::freshAnswerer();
    }
    void TearDown() override
    {
        // A window still open at the end is deleted while the host and store it was given are
        // still there. If the test already freed it, the guarded pointer is null.
        if (m_window)
            delete m_window.data();
        ql::installMainWindowServices(m_previous);
        m_host->store->Close();
        qputenv("TMPDIR", m_savedTemp);
        qputenv("HOME", m_savedHome);
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }
    services::ScriptedInteraction &answerer() { return testsupport::TestEnvironment::instance().answerer(); }

    // A location with the settings of a new one, sending into the test's folder.
    std::shared_ptr<cSendTo> location()
    {
        // The untouched settings matter: tests that change nothing rely on them for the transport
        // file type, the "Audio " prefix and the title as file name.
        auto sendTo = std::make_shared<cSendTo>();
        sendTo->setFilepath(path("sendto"));
        return sendTo;
    }
    frmSendItem *prepare(const std::shared_ptr<cSendTo> &sendTo, const QString &cart = "42")
    {
        // Replaces the pointer without deleting an earlier window, so a loop must have freed or
        // deleted the previous one before it calls this again.
        m_window = new frmSendItem;
        m_window->SendHDItem(m_host->store->GetHDItem(cart), sendTo);
        m_window->show();
        return m_window;
    }
    // Lets the window's deferred deletion run; true when it is gone.
    bool windowFreed()
    {
        // deleteLater() only posts an event, and no event loop runs between a test's steps.
        // Delivering that event type by hand carries out a pending deletion now, and m_window
        // turns null if the window was the one waiting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return m_window.isNull();
    }
    // Hidden files are listed too, so a partial file under a dotted name would also be noticed.
    QStringList sentFiles() const { return QDir(path("sendto")).entryList(QDir::Files | QDir::Hidden); }
    QStringList temporaryFiles() const
    {
        return QDir(path("tmp")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QStringList messages() const
    {
        QStringList shown;
        // Each box becomes "style|prompt", so one string comparison covers the icon and buttons as
        // well as the wording.
        for (const services::ShownInteraction &box : testsupport::TestEnvironment::instance().answerer().shown("msgbox"))
            shown << QStringLiteral("%1|%2").arg(box.style).arg(box.prompt);
        return shown;
    }
    void expectOpenAndReady()
    {
        // Runs pending deletions first, so a window that is still visible but already due to be
        // freed fails here. The assertion leaves just this helper, before the null pointer could
        // be used.
        ASSERT_FALSE(windowFreed());
        EXPECT_TRUE(m_window->isVisible());
        EXPECT_TRUE(m_window->cmdSend->isEnabled());
        EXPECT_TRUE(m_window->cmdCancel->isEnabled());
    }

    // Members are destroyed in reverse order, so the folder is removed after the fixture has let
    // go of its host.
    QTemporaryDir m_dir;
    std::shared_ptr<SendToTestHost> m_host = std::make_shared<SendToTestHost>();
    std::shared_ptr<ql::MainWindowServices> m_previous;
    // Becomes null whoever deletes the window, which is how windowFreed() can tell.
    QPointer<frmSendItem> m_window;
    QByteArray m_savedTemp;
    QByteArray m_savedHome;
};

TEST_F(frmSendItemTest, ANewLocationSendsATransportFileTheImportCanRead)
{
    frmSendItem *window = prepare(location());
    EXPECT_EQ(window->windowTitle(), "Send-To New Send-To Location");
    EXPECT_EQ(window->lblSourceInfo->text(), " Cart: 00042, 'Morning News' (Length: 0:01.0)");
    EXPECT_EQ(window->lblDestinationFormat->text(), " Transport File");
    EXPECT_EQ(window->lblDestinationPath->text(), " " + path("sendto"));
    EXPECT_EQ(window->lblFileNamePrefix->text(), "Audio ");
    EXPECT_EQ(window->txtFilename->text(), "Morning News");
    EXPECT_EQ(window->lblFilenameSuffix->text(), " Export.zip");
    // The fixed parts as wide as their texts, the name between them, the
    // suffix ending where the folder's box ends.
    const int margin = ql::twips(window, 270);
    EXPECT_EQ(window->lblFileNamePrefix->width(),
              QFontMetrics(window->lblFileNamePrefix->font()).horizontalAdvance("Audio ") + margin);
    // QRect::right() is x + width - 1, so one more pixel is the first free column: the boxes touch
    // without overlapping.
    EXPECT_EQ(window->txtFilename->x(), window->lblFileNamePrefix->geometry().right() + 1);
    EXPECT_EQ(window->lblFilenameSuffix->geometry().right(), window->lblDestinationPath->geometry().right());
    EXPECT_EQ(window->txtFilename->geometry().right() + 1, window->lblFilenameSuffix->x());

    const QString target = path("sendto/Audio Morning News Export.zip");
    // Folder, prefix, typed name and suffix joined: "Audio " + "Morning News" + " Export.zip".
    EXPECT_EQ(window->TargetPath(), target);
    // The whole export runs inside this click, so its message and files can be checked on the next
    // lines without waiting.
    QTest::mouseClick(window->cmdSend, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList({QStringLiteral("%1|Your Transport File has been successfully Sent-To '%2'")
                                           .arg(services::vbInformation)
                                           .arg(target)}));
    EXPECT_TRUE(windowFreed());
    EXPECT_EQ(sentFiles(), QStringList({"Audio Morning News Export.zip"}));
    EXPECT_EQ(temporaryFiles(), QStringList());
    EXPECT_FALSE(ql::zipStatus()->isVisible());

    // The description, as the transport import finds it.
    QDir(m_dir.path()).mkpath("unpacked");
    zipfile::ZipReader reader;
    // Zero means success here. Just the XML description is unpacked, since the audio is not
    // examined.
    ASSERT_EQ(ZIPFunctions::UnzipFiles(target, path("unpacked"), "*.XML", reader), 0);
    const QStringList xmlFiles = QDir(path("unpacked")).entryList({"*.XML"}, QDir::Files);
    // The entry is named after the cart number padded to five digits, so 42 gives 00042.
    ASSERT_EQ(xmlFiles, QStringList({"00042.XML"}));
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_file(path("unpacked/00042.XML").toUtf8().constData()));
    // Either element name is accepted as the item, but it must sit directly under the root.
    const pugi::xpath_node item = xml.select_node("/orvella/song | /orvella/link");
    ASSERT_TRUE(item);
    EXPECT_TRUE(item.node().child("category"));
    EXPECT_STREQ(item.node().child("title").text().get(), "Morning News");
}

TEST_F(frmSendItemTest, AnAudioFileLocationWritesTheCartInItsFormat)
{
    auto sendTo = location();
    sendTo->setFileType(newscore::sftAudioFile);
    sendTo->setFormatString("type=4;rate=22050;channels=1;kbps=64");
    sendTo->setFilenamePrefix("");
    // Both placeholders are filled in from the cart: 42 is padded to 00042 and the reference comes
    // out as 0, giving "00042-0".
    sendTo->setFilenameFormat("<CARTNUMBER>-<REFERENCE>");
    frmSendItem *window = prepare(sendTo);
    EXPECT_TRUE(window->lblDestinationFormat->text().startsWith(" Audio File: MPEG Layer 3"))
        << window->lblDestinationFormat->text().toStdString();
    EXPECT_FALSE(window->lblFileNamePrefix->isVisible());
    // With an empty prefix the hidden label takes no room, so the name box starts where the label
    // would have.
    EXPECT_EQ(window->txtFilename->x(), window->lblFileNamePrefix->x());
    EXPECT_EQ(window->txtFilename->text(), "00042-0");
    EXPECT_EQ(window->lblFilenameSuffix->text(), " Export.mp3");

    QTest::mouseClick(window->cmdSend, Qt::LeftButton);
    const QString target = path("sendto/00042-0 Export.mp3");
    EXPECT_EQ(messages(), QStringList({QStringLiteral("%1|Your Audio File has been successfully Sent-To '%2'")
                                           .arg(services::vbInformation)
                                           .arg(target)}));
    EXPECT_TRUE(windowFreed());
    // The format is read back from the written file, so a file with the right extension but other
    // contents would fail.
    audiofile::AudioFormat written;
    bool found = false;
    written.ReadFromFile(target, found);
    ASSERT_TRUE(found);
    EXPECT_EQ(written.Type(), audiofile::aftMP3);
    // MP3 holds audio in whole frames, so the length need not come back as exactly one second.
    EXPECT_NEAR(MultimediaNCTAdditions::GetAudioFileDuration(target), 1.0, 0.1);
    EXPECT_EQ(temporaryFiles(), QStringList());
}

TEST_F(frmSendItemTest, NamesThatDoNotNameOneFileInTheFolderAreRefused)
{
    struct Case {
        QString typed;
        QString sent; // empty: refused
    };
    // Outer spaces are trimmed, inner ones kept, and two dots are fine when no slash makes them a
    // path step. Blank names, slashes and control characters are refused.
    const Case cases[] = {
        {"  Talks  ", "Audio Talks Export.zip"},
        {"Late  show", "Audio Late  show Export.zip"},
        {"Talks.. resume", "Audio Talks.. resume Export.zip"},
        {"", ""},
        {"   ", ""},
        {"a/../../b", ""},
        {"../outside", ""},
        {QString("bell") + QChar(7), ""},
        {QString("line\nbreak"), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        answerer().clear();
        // Files of the previous case go first, so that the list checked below holds this case's
        // file alone.
        for (const QString &file : sentFiles())
            QFile::remove(path("sendto/" + file));
        frmSendItem *window = prepare(location());
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        // Focus is put on the button so that finding it in the name box later proves the refusal
        // moved it there. hasFocus() needs an active window, hence the wait above.
        window->cmdSend->setFocus();
        window->txtFilename->setText(c.typed);
        QTest::mouseClick(window->cmdSend, Qt::LeftButton);
        if (c.sent.isEmpty()) {
            EXPECT_EQ(messages(), QStringList({QStringLiteral("%1|You must enter a valid Filename to Send the item to!")
                                                   .arg(services::vbExclamation)}));
            EXPECT_TRUE(window->txtFilename->hasFocus());
            EXPECT_EQ(sentFiles(), QStringList());
            expectOpenAndReady();
            // A refused window stays open, so it is removed by hand before the next prepare().
            delete m_window.data();
        } else {
            EXPECT_EQ(sentFiles(), QStringList({c.sent}));
            EXPECT_TRUE(windowFreed());
        }
        // Looks beside the target folder: "sendto/Audio a/../../b Export.zip" would resolve to "b
        // Export.zip" in the test's own folder.
        EXPECT_EQ(QDir(m_dir.path()).entryList({"b*", "outside*"}), QStringList());
        EXPECT_EQ(temporaryFiles(), QStringList());
    }
}

TEST_F(frmSendItemTest, ZipProgressMovesTheOverallBarOnceACountIsKnown)
{
    frmSendItem *window = prepare(location());
    ql::frmZipStatus *status = ql::zipStatus();
    // An arbitrary starting value, so the first step can show that the bar was left alone rather
    // than reset to 0.
    status->setMajorProgress(7);
    struct Step {
        const char *major; // null: no overall status
        int percent;
        int overall;
    };
    // The rows run in order on one window and build on each other: the third has no count of its
    // own and still uses 3 of 10, giving 20 + 100 / 10 = 30. In the last, 99 / 4 is 24.75 and the
    // bar shows 49, so the fraction is dropped, not rounded up.
    const Step steps[] = {
        {nullptr, 50, 7},           // no count yet: the bar stays
        {"xxxxx3 of 10", 50, 25},   // (3 - 1) / 10 x 100 + 50 / 10
        {"Overall Progress", 100, 30}, // no " of ": the numbers stay
        {"File 2 OF 4", 99, 49},    // found whatever its case; 25 + 24
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.major ? step.major : "(none)");
        // Starts as true so that a handler which leaves the flag untouched is caught.
        bool cancel = true;
        if (step.major) {
            window->dzip_ZipMajorStatus(step.major, 0, cancel);
            EXPECT_EQ(status->lblMajor->text(), step.major);
            EXPECT_FALSE(cancel);
        }
        cancel = true;
        window->dzip_ZipMinorStatus("00042.wav", step.percent, cancel);
        EXPECT_FALSE(cancel);
        EXPECT_EQ(status->lblMinor->text(), "00042.wav");
        EXPECT_EQ(status->prgMinor->value(), step.percent);
        EXPECT_EQ(status->prgMajor->value(), step.overall);
    }
    // The cancel button's flag reaches the zip work through the handler's cancel argument, at the
    // next progress report.
    status->CancelOption = true;
    bool cancel = false;
    window->dzip_ZipMinorStatus("00042.wav", 10, cancel);
    EXPECT_TRUE(cancel);
    // Later tests use the same zip window, so it is not left showing or with its cancel flag set.
    status->Unload();
}

TEST_F(frmSendItemTest, CancelInTheZipWindowStopsTheExport)
{
    frmSendItem *window = prepare(location());
    // Pressed as soon as the zip window lets the event loop run.
    QTimer::singleShot(0, [] { QTest::mouseClick(ql::zipStatus()->cmdCancel, Qt::LeftButton); });
    QTest::mouseClick(window->cmdSend, Qt::LeftButton);
    const QStringList shown = messages();
    // A cancelled export reports once. The assertion also guards the shown[0] below.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("%1|The item could not be sent to '%2'.")
                                        .arg(services::vbExclamation)
                                        .arg(path("sendto/Audio Morning News Export.zip"))))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains("Cancelled")) << shown[0].toStdString();
    expectOpenAndReady();
    EXPECT_EQ(sentFiles(), QStringList());
    EXPECT_EQ(temporaryFiles(), QStringList());
    EXPECT_FALSE(ql::zipStatus()->isVisible());
    // A flag left set would cancel the next send as soon as it reported progress.
    EXPECT_FALSE(ql::zipStatus()->CancelOption);
}

// The window, or the zip window with its owner, goes in the events the zip
// work lets run: the work stops, nothing is sent or left behind, and nothing
// of what went is touched again (which the sanitizers check).
TEST_F(frmSendItemTest, AWindowGoneDuringTheZipWorkStopsItUntouched)
{
    struct Case {
        const char *name;
        bool zipWindow;   // the zip window goes, else the send window
        bool atFirstStep; // as soon as the zip window shows, else during a file
    };
    for (const Case &c : {Case{"the send window, as the zip window shows", false, true},
                          Case{"the send window, during a file", false, false},
                          Case{"the zip window, during a file", true, false}}) {
        SCOPED_TRACE(c.name);
        testsupport::freshAnswerer();
        frmSendItem *window = prepare(location());
        // Holds the plain pointer by value. Each round calls this once, since a second delete
        // would hit freed memory.
        const auto go = [&c, window] {
            if (c.zipWindow)
                delete ql::zipStatus();
            else
                delete window;
        };
        bool gone = false;
        if (c.atFirstStep)
            QTimer::singleShot(0, [&] {
                gone = true;
                go();
            });
        else
            QObject::connect(ql::zipStatus()->prgMinor, &QProgressBar::valueChanged, window, [&](int value) {
                // Above 0 the work is inside a file. The bar moves many times, so the flag lets
                // the deletion be queued just once.
                if (value > 0 && !gone) {
                    gone = true;
                    // Deleting at once would destroy the progress bar, or the connection's own
                    // window, in the middle of its signal. A zero timer waits until the zip work
                    // next lets events run.
                    QTimer::singleShot(0, go);
                }
            });
        // In the first two cases the send window is deleted before this call returns, so from here
        // on the window is reached through m_window and not through the local pointer.
        window->cmdSend->click();
        // Without this a round in which nothing was deleted could seem to pass.
        ASSERT_TRUE(gone);
        EXPECT_EQ(sentFiles(), QStringList());
        EXPECT_EQ(temporaryFiles(), QStringList());
        if (c.zipWindow) {
            // The send window outlives the zip window here, so it has to report the failure and
            // become usable again.
            const QStringList shown = messages();
            ASSERT_EQ(shown.size(), 1);
            EXPECT_TRUE(shown[0].contains("could not be sent")) << shown[0].toStdString();
            expectOpenAndReady();
            delete m_window.data();
        } else {
            EXPECT_TRUE(windowFreed());
            EXPECT_EQ(messages(), QStringList()) << "nobody is left to tell";
            EXPECT_FALSE(ql::zipStatus()->isVisible());
        }
    }
}

TEST_F(frmSendItemTest, AnsweringNoToTheOverwriteQuestionKeepsTheOldFile)
{
    const QString target = path("sendto/Audio Morning News Export.zip");
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    // Closing writes the bytes out, so the window finds a complete file at the target path.
    old.close();
    frmSendItem *window = prepare(location());
    // The answer is queued before the click because the question is asked, and answered, inside
    // it.
    answerer().answer(services::vbNo);
    QTest::mouseClick(window->cmdSend, Qt::LeftButton);
    // The question is the one box expected: after No, neither a success nor a failure message
    // follows.
    EXPECT_EQ(messages(), QStringList({QStringLiteral("%1|Are you sure you want to overwrite the existing '%2'?")
                                           .arg(services::vbYesNo | services::vbQuestion)
                                           .arg(target)}));
    expectOpenAndReady();
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
}

TEST_F(frmSendItemTest, FailedExportsAndMovesAreReportedAndKeepTheWindowOpen)
{
    struct Case {
        const char *what;
        QString cart;
        QString folder;
        const char *reason;
        // Left empty, the location keeps its transport file type; a text here turns the case into
        // an audio file export.
        QString format = {};
    };
    // An empty ordinary file stands where the second case expects its target folder.
    QFile blocker(path("a file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The cases fail at different points: cart 43 has a title but no audio, two folders cannot be
    // used, and the last format has a bit rate that is not a number.
    const Case cases[] = {
        {"a cart without audio", "43", path("sendto"), "holds no audio"},
        {"a folder that is a file", "42", path("a file"), "is not a folder"},
        {"a folder that is missing outside the home folder", "42", path("unmounted/share"), "does not exist"},
        {"an audio format that cannot be read", "42", path("sendto"), "cannot be read", "type=4;kbps=fast"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        answerer().clear();
        auto sendTo = location();
        sendTo->setFilepath(c.folder);
        if (!c.format.isEmpty()) {
            sendTo->setFileType(newscore::sftAudioFile);
            sendTo->setFormatString(c.format);
        }
        frmSendItem *window = prepare(sendTo, c.cart);
        QTest::mouseClick(window->cmdSend, Qt::LeftButton);
        const QStringList shown = messages();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].startsWith(QString::number(services::vbExclamation) + "|The item could not be sent to"));
        EXPECT_TRUE(shown[0].contains(c.reason)) << shown[0].toStdString();
        expectOpenAndReady();
        // Whatever the export had prepared before it failed must be cleared away, even when the
        // target was the problem.
        EXPECT_EQ(temporaryFiles(), QStringList());
        delete m_window.data();
    }
    // The missing folder must not be created. Outside the home folder a path may belong to a share
    // that is not mounted, and files written there would land on the local disk.
    EXPECT_FALSE(QFileInfo::exists(path("unmounted")));
    EXPECT_EQ(sentFiles(), QStringList());
}

TEST_F(frmSendItemTest, TheDefaultFolderInTheHomeFolderIsMadeWhenFirstSentTo)
{
    auto sendTo = location();
    // The default lies under the home folder, which SetUp pointed at the test's "home". No Send-To
    // folder exists there yet, so the send has to make it.
    sendTo->setFilepath(cSendTo::kDefaultFilepath);
    frmSendItem *window = prepare(sendTo);
    EXPECT_EQ(window->lblDestinationPath->text(), " " + path("home/Send-To"));
    QTest::mouseClick(window->cmdSend, Qt::LeftButton);
    EXPECT_TRUE(windowFreed());
    EXPECT_TRUE(QFileInfo::exists(path("home/Send-To/Audio Morning News Export.zip")));
}

TEST_F(frmSendItemTest, CancelEscapeAndTheCloseBoxFreeTheWindowAndSendNothing)
{
    // The button, the key and closing the window are separate routes to the same end, and each
    // gets a window of its own.
    const std::function<void(frmSendItem *)> ways[] = {
        [](frmSendItem *w) { QTest::mouseClick(w->cmdCancel, Qt::LeftButton); },
        [](frmSendItem *w) { QTest::keyClick(w, Qt::Key_Escape); },
        [](frmSendItem *w) { w->close(); },
    };
    for (const auto &way : ways) {
        frmSendItem *window = prepare(location());
        way(window);
        EXPECT_TRUE(windowFreed());
    }
    // A location for other items prepares nothing.
    auto stories = location();
    stories->setItemType(newscore::nitStory);
    frmSendItem *window = prepare(stories);
    // For a story location SendHDItem keeps no location and leaves the name empty, although
    // prepare() still shows the window. TearDown deletes it.
    EXPECT_EQ(window->SendTo(), nullptr);
    EXPECT_EQ(window->txtFilename->text(), "");
    EXPECT_EQ(sentFiles(), QStringList());
    // Covers the three closed windows too: none of them asked for confirmation or reported
    // anything.
    EXPECT_EQ(messages(), QStringList());
}

} // namespace
