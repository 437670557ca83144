// The support file window: its refusals before a run, the cart list, a run
// with both databases, the directory and two carts whose support file holds
// consistent database copies and a manifest without secrets and leaves no
// file behind, a failed cart export, the upload results against an HTTPS
// server of the test's own, and closing refused while a run goes on.

#include "SupportFileFixture.h"

#include "servers/LocalServer.h"
#include "servers/TestCertificate.h"

#include "internet/InternetSession.h"

#include "audiostore/PlayLog.h"
#include "config/ProfileLocations.h"
#include "database/Query.h"
#include "newscore/settings/cNewsDBSettings.h"
#include "zip/ZipReader.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDirIterator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>
#include <sqlite3.h>

using setup::frmSupportFile;

namespace {

constexpr int kOK = services::vbOK;
constexpr int kYes = services::vbYes;
constexpr int kNo = services::vbNo;

// Paths are relative to the folder and sorted, because the iterator promises no order and the
// result is compared with a sorted list.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// The count of rows of a table in a SQLite file, -1 when unreadable.
int rowsIn(const QString &file, const char *sql)
{
    sqlite3 *db = nullptr;
    int rows = -1;
    // Read only, so a missing file is an error and gives -1; with SQLite's default flags it would
    // be created as an empty database.
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        // A SELECT COUNT(*) gives one row even for an empty table, so 0 is a true count and -1
        // means that the file or the statement failed.
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            rows = sqlite3_column_int(statement, 0);
        // Before the close, which SQLite refuses while a statement is open. A statement that
        // failed to prepare is null, and finalizing null does nothing.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

} // namespace

class frmSupportFileTest : public SupportFileFixture {
protected:
    // A window ready to run: a reason, a support ID, no play log.
    frmSupportFile &ready()
    {
        frmSupportFile &w = open();
        w.txtReason->setPlainText("The players stop at midnight");
        w.txtSupportID->setText("1234");
        // A test that wants the play log ticks this again after calling ready().
        w.chkLogFiles->setChecked(false);
        return w;
    }

    // The temporary folders of support runs that exist now.
    static QStringList runFolders()
    {
        // The folder is shared with the rest of the machine, so a test takes this list before its
        // run and expects the same list afterwards, not an empty one.
        return QDir(QDir::tempPath()).entryList({"support-*"}, QDir::Dirs | QDir::NoDotAndDotDot);
    }
};

TEST_P(frmSupportFileTest, ChecksRefuseARunWithTheirMessage)
{
    // One attempt to start a run: what is filled in, the answers to the boxes it brings up, and
    // the one message expected.
    struct Case {
        const char *reason;
        bool cartsTicked;
        const char *supportID;
        QList<int> answers;
        const char *message;
    };
    const QString reasonMessage = "You must give a reason for this sending this Support File";
    // An empty reason, one of blanks and one with the placeholder inside other text all count as
    // none. The missing support ID is a question and not a refusal, and it is the answer No that
    // stops that run.
    const Case cases[] = {
        {"", false, "1", {kOK}, "You must give a reason for this sending this Support File"},
        {"   ", false, "1", {kOK}, "You must give a reason for this sending this Support File"},
        {"Help: <ENTER THE REASON YOU ARE SENDING THIS FILE TO QUENLOW> please",
         false,
         "1",
         {kOK},
         "You must give a reason for this sending this Support File"},
        {"Crash",
         true,
         "1",
         {kOK},
         "You must add at least one cart that you want to send, or de-select the 'Include Audio...' option"},
        {"Crash",
         false,
         "  ",
         {kNo},
         "You should enter a Support ID from Quenlow Technical Support before you create this Support File.\n\n"
         "Do you want to continue?"},
    };
    for (const Case &c : cases) {
        // The messages are compared as a whole list below, so those of the row before have to go
        // first.
        answerer().clear();
        frmSupportFile &w = open();
        w.txtReason->setPlainText(c.reason);
        w.chkSendCart->setChecked(c.cartsTicked);
        w.txtSupportID->setText(c.supportID);
        bool ran = false;
        // RunGathering is the sign that the checks were passed and a run began.
        QObject::connect(&w, &frmSupportFile::RunGathering, [&ran] { ran = true; });
        // Queued before the click, because the click shows its boxes itself and returns only after
        // they are answered.
        for (int a : c.answers)
            answerer().answer(a);
        w.cmdMakeFile_Click();
        EXPECT_FALSE(ran) << c.reason;
        EXPECT_EQ(messages(), QStringList{c.message}) << c.reason;
        EXPECT_FALSE(w.Busy());
        EXPECT_TRUE(w.cmdMakeFile->isEnabled());
    }
    // The placeholder alone is what the window opens with.
    EXPECT_EQ(open().txtReason->toPlainText(), frmSupportFile::kReasonPlaceholder);
}

TEST_P(frmSupportFileTest, CartListTakesOnlyReadableCartsWithAudioOnce)
{
    frmSupportFile &w = open();
    w.chkSendCart->setChecked(true);
    // Ticking the option is enough for adding; removing also needs a selected cart.
    EXPECT_TRUE(w.cmdAddCart->isEnabled());
    EXPECT_FALSE(w.cmdRemoveCart->isEnabled());
    struct Case {
        const char *typed;
        const char *message; // "" when added
    };
    // The rows build on one another: 007 is refused only because 7 was added by the row before.
    // Two rows add a cart, which gives the count of 2 below.
    const Case cases[] = {
        {"0", "You must enter a valid Cart to include in the Support File"},
        {"7", ""},
        {"007", "Cart 007 is already added to the list"},
        {"30", "Cart 30 is empty so it cannot be included in the Support File"},
        {"12", ""},
    };
    for (const Case &c : cases) {
        answerer().clear();
        w.AddCart(c.typed);
        // Joining an empty list gives an empty text, so "" also proves that no message was shown.
        EXPECT_EQ(messages().join("|"), QString(c.message)) << c.typed;
    }
    // Has to stop the test when it fails, since item(0) is null in an empty list.
    ASSERT_EQ(w.listCarts->count(), 2);
    EXPECT_EQ(w.listCarts->item(0)->text(), "7-Tone 7");
    // The cart added last is the selected one: row 1 after 7 and 12.
    EXPECT_EQ(w.listCarts->currentRow(), 1);
    w.cmdRemoveCart_Click(); // the last: the new last is selected
    EXPECT_EQ(w.listCarts->currentRow(), 0);
    w.cmdRemoveCart_Click();
    // -1 is the list's way of saying that no row is current.
    EXPECT_EQ(w.listCarts->currentRow(), -1);
    EXPECT_FALSE(w.cmdRemoveCart->isEnabled());

    // A cart the store cannot read.
    store->Close();
    answerer().clear();
    w.AddCart("12");
    EXPECT_EQ(messages(), QStringList{"Cart 12 could not be read from the Vedovidav"});
}

TEST_P(frmSupportFileTest, RunPacksConsistentCopiesCartsAndAManifestWithoutSecretsAndLeavesNothing)
{
    const QStringList foldersBefore = runFolders();
    frmSupportFile &w = ready();
    w.chkSendCart->setChecked(true);
    w.AddCart("7");
    w.AddCart("12");
    ASSERT_EQ(w.listCarts->count(), 2);
    // Cart 7 played an hour ago: within yesterday and today.
    w.chkLogFiles->setChecked(true);
    // An hour back lies within yesterday and today at any time of day, even just after midnight.
    audiostore::PlayLogEntry played;
    played.Item = store->GetHDItem("7");
    played.Length = 1;
    played.StartTime = QDateTime::currentDateTime().addSecs(-3600);
    ASSERT_TRUE(general->PlayLog()->Write(played)) << general->PlayLog()->LastError().toStdString();
    // The news database is offered by default only where it is a file; on a server the box starts
    // unticked.
    EXPECT_EQ(w.chkSendDatabase->isChecked(), !isServer());
    EXPECT_TRUE(w.chkSendDirectory->isChecked());
    // Secrets the station keeps: a user's password hash, a sealed mail
    // password, the station's site key file beside its data.
    auto user = directory->CreateUser("jo");
    ASSERT_TRUE(user && directory->SaveUser(*user)) << directory->LastError().toStdString();
    // The user is fetched again by number, so the password is set on the record as the directory
    // now stores it.
    ASSERT_TRUE(directory->SetPassword(*directory->User(user->UserNumber()), "correct horse"))
        << directory->LastError().toStdString();
    newsDB().Settings()->setEmailPassword("mail-s3cr3t");
    ASSERT_TRUE(newsDB().Settings()->SaveSettings(true));
    ASSERT_TRUE(audiotest::writeBytes(dataFolder + "/SiteKey", "st4t10n-k3y"));
    // Gives the manifest a station name to show, which is looked for further down.
    ASSERT_TRUE(ql::registryUtility().WriteString(config::RegistryRoot::LocalMachine, config::ProfileKey("Profile1"),
                                                  "StationName", "Harbour FM"));
    // Rows written just before the run, still in the write-ahead logs.
    for (const auto &db : {directoryConnection(), isServer() ? nullptr : connection()})
        if (db)
            ASSERT_TRUE(db->exec(R"(CREATE TABLE "Probe" ("Note" TEXT))") &&
                        db->exec(R"(INSERT INTO "Probe" ("Note") VALUES ('just before'))"))
                << db->lastError().toStdString();

    QString madeFile;
    // CreateEnd gives the path of the file as it was made, before it is saved where the user
    // chose. It is kept to check that this first file is gone afterwards.
    QObject::connect(&w.SupportFileGenerator1(), &supportfile::SupportFileGenerator::CreateEnd,
                     [&madeFile](const QString &file) { madeFile = file; });
    const QString saved = scratch.filePath("support.zip");
    answerer().answer(kNo);   // no upload
    answerer().answer(saved); // where to save
    answerer().answer(kOK);   // saved
    w.cmdMakeFile_Click();

    EXPECT_EQ(detailsShown, 1); // the details were missing, then confirmed
    ASSERT_TRUE(QFile::exists(saved)) << messages().join("|").toStdString();
    EXPECT_EQ(messages().last(), "Your Support File has been successfully saved to " + saved);
    EXPECT_FALSE(QFile::exists(madeFile));
    EXPECT_EQ(runFolders(), foldersBefore);
    EXPECT_FALSE(w.Busy());
    EXPECT_TRUE(w.listCarts->isEnabled());
    EXPECT_TRUE(w.dtpStartDate->isEnabled());

    zipfile::ZipReader reader;
    ASSERT_EQ(reader.Open(saved), 0);
    const QString unpacked = scratch.filePath("unpacked");
    ASSERT_TRUE(QDir().mkpath(unpacked));
    ASSERT_EQ(reader.Extract(unpacked), 0);
    reader.Close();
    // The name carries the default range, yesterday to today: on 2024-05-02 it is "PlayLog
    // 2024-05-01 to 2024-05-02.txt".
    const QDate today = QDate::currentDate();
    const QString playLog =
        "PlayLog " + today.addDays(-1).toString(Qt::ISODate) + " to " + today.toString(Qt::ISODate) + ".txt";
    // Each cart travels as a zip of its own inside the support file. The whole list is compared,
    // so an extra file fails the test just as a missing one does.
    QStringList expected{"12.zip",      "7.zip", "AudioStore.sqlite", "Directory.sqlite", "Manifest.txt",
                         "Station.ini", playLog};
    if (!isServer())
        expected << address().name + ".sqlite";
    // Put in the same order as filesUnder gives, as the database's name may sort anywhere.
    expected.sort();
    EXPECT_EQ(filesUnder(unpacked), expected);
    const char *probe = R"(SELECT COUNT(*) FROM "Probe" WHERE "Note" = 'just before')";
    // 1 when the copy holds the late row, 0 when it has the table without it, and -1 when the
    // table or the file cannot be read.
    EXPECT_EQ(rowsIn(unpacked + "/Directory.sqlite", probe), 1);
    if (!isServer())
        EXPECT_EQ(rowsIn(unpacked + "/" + address().name + ".sqlite", probe), 1);
    // The tabs on both sides make sure that the title is a column by itself and not part of a
    // longer one.
    EXPECT_TRUE(QString::fromUtf8(audiotest::readBytes(unpacked + "/" + playLog)).contains("\tTone 7\t"));
    const QString manifest = QString::fromUtf8(audiotest::readBytes(unpacked + "/Manifest.txt"));
    // The tag is made from the support ID typed in ready(): 1234 becomes [QLX1234].
    EXPECT_TRUE(manifest.contains("Support Tag: [QLX1234]"));
    EXPECT_TRUE(manifest.contains("Product Key: OrvellaNewsV4"));
    EXPECT_TRUE(manifest.contains("Orvella News v4.1.0 Support File for Radio Test"));
    EXPECT_TRUE(manifest.contains("The players stop at midnight"));
    // Shows that the mail settings are written to the manifest at all, so the secrets missing
    // below are not missing merely because the settings are.
    EXPECT_TRUE(manifest.contains("SmtpServer=mail.example"));
    EXPECT_FALSE(manifest.contains("s1t3-k3y-v4lu3"));
    EXPECT_FALSE(manifest.contains("hunter2"));
    EXPECT_TRUE(manifest.contains("Station name: Harbour FM")) << manifest.toStdString();

    // No secret anywhere in it: the directory's copy holds its users without
    // their hashes, the news database's its settings without sealed values,
    // and the file is this account's alone.
    // (NOT INDEXED: the directory's indexes use a collation of the program's own.)
    const auto users = [&](const char *where) {
        // The condition is appended directly, so the blank after INDEXED is needed. The joined
        // text is a temporary that lives until rowsIn has returned, which is long enough for the
        // pointer into it.
        return rowsIn(unpacked + "/Directory.sqlite",
                      (QByteArray(R"(SELECT COUNT(*) FROM "Users" NOT INDEXED )") + where).constData());
    };
    auto stored = directoryConnection()->query(R"(SELECT COUNT(*) FROM "Users")");
    ASSERT_TRUE(stored.next());
    // The same number of users as in the live directory: the copy may lose the hashes but not the
    // users.
    EXPECT_EQ(users(""), stored.value(0).toInt());
    EXPECT_GE(users(""), 1);
    // A null and an empty hash both count as none. An unreadable table would give -1 and fail here
    // as well.
    EXPECT_EQ(users(R"(WHERE COALESCE("PasswordHash", '') <> '')"), 0);
    // The hash is read from the live directory, so that the files can be searched for the value
    // really stored.
    const QString hash = [&] {
        auto q = directoryConnection()->query(R"(SELECT "PasswordHash" FROM "Users" WHERE "PasswordHash" <> '')");
        return q.next() ? q.value(0).toString() : QString();
    }();
    // An empty text is found in every byte array, so the search below would mean nothing without a
    // hash.
    ASSERT_FALSE(hash.isEmpty());
    // The password in the form the settings table holds it. The files are searched for this and
    // for the plain password.
    const QString sealed = [&] {
        auto q = connection()->query(R"(SELECT "Value" FROM "Settings" WHERE "Item" = 'Email.Password')");
        return q.next() ? q.value(0).toString() : QString();
    }();
    // Every file is searched as raw bytes, because a value removed from a table can still stand in
    // unused pages of a database file, where no query shows it.
    for (const QString &file : filesUnder(unpacked)) {
        const QByteArray bytes = audiotest::readBytes(unpacked + "/" + file);
        EXPECT_FALSE(bytes.contains(hash.toUtf8())) << file.toStdString();
        EXPECT_FALSE(bytes.contains("st4t10n-k3y")) << file.toStdString();
        EXPECT_FALSE(bytes.contains("mail-s3cr3t")) << file.toStdString();
        // Skipped when no stored value was read, since an empty text would be found everywhere. On
        // the SQLite engine the check after the loop insists that there was one.
        if (!sealed.isEmpty())
            EXPECT_FALSE(bytes.contains(sealed.toUtf8())) << file.toStdString();
    }
    if (!isServer())
        EXPECT_FALSE(sealed.isEmpty());
    // Qt reports the rights of the owner and of the current user separately, so both pairs are
    // masked out. Anything left would be a right to execute or a right of the group or others.
    EXPECT_EQ(QFile::permissions(saved) & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
              QFile::Permissions());
}

TEST_P(frmSupportFileTest, FailedCartExportWarnsCleansUpAndFinishes)
{
    const QStringList foldersBefore = runFolders();
    frmSupportFile &w = ready();
    w.chkSendCart->setChecked(true);
    w.AddCart("7");
    w.AddCart("12");
    // Removed only after the list has accepted the cart, so that the failure comes from the export
    // during the run and not from the check in AddCart.
    ASSERT_TRUE(QFile::remove(store->AudioFileOf("12")));
    bool generated = false;
    QObject::connect(&w.SupportFileGenerator1(), &supportfile::SupportFileGenerator::CreateStart,
                     [&generated] { generated = true; });
    answerer().answer(kOK);
    w.cmdMakeFile_Click();
    // The only message: the run ends before the questions about uploading and saving.
    EXPECT_EQ(messages(), QStringList{"Cart 12 could not be included"});
    // CreateStart never came, so nothing was packed with one cart missing.
    EXPECT_FALSE(generated);
    EXPECT_EQ(runFolders(), foldersBefore);
    EXPECT_FALSE(w.Busy());
    EXPECT_TRUE(w.cmdMakeFile->isEnabled());
    EXPECT_TRUE(w.cmdAddCart->isEnabled());
}

TEST_P(frmSupportFileTest, UploadResultsSayWhyAndSaveUnlessSentOrStopped)
{
    const auto &certificate = testsupport::TestCertificate::shared();
    ASSERT_TRUE(certificate.ok());
    internet::InternetSession::setTrustedCertificatesFile(certificate.certificate());
    // The trusted certificate is set for the whole process, so it is taken back however the test
    // ends, including by a failed assertion.
    const auto untrust = qScopeGuard([] { internet::InternetSession::setTrustedCertificatesFile({}); });
    testsupport::LocalServer server(QStringLiteral(NEWSROOM_SUPPORT_FILE_SCRIPTS "/upload_server.py"),
                                    {certificate.certificate(), certificate.key()});
    ASSERT_GT(server.port(), 0);
    // A case appends the answer it wants from the server, such as 200, or 403/email where the
    // reason matters too.
    const QString base = QStringLiteral("https://127.0.0.1:%1/status/").arg(server.port());
    supportfile::SupportPersonalDetails details{"Jo Smith", "jo@example.org", "", ""};
    // Saved beforehand so that the details dialog does not open because they are missing. What
    // detailsShown counts is then only the dialogs that follow a refusal.
    ASSERT_TRUE(details.Save());
    const QString closing = "\n\nFor more information, please contact Quenlow Technical Support\n\n"
                            "You will now be able to save the file to your local system";

    struct Case {
        const char *name;
        QString address; // "" none
        bool confirm;    // the personal details dialog's answer
        bool stop;       // the stop button pressed as the sending starts
        QString message; // the window's message after the upload, "" none
        bool saved;
        int boxes; // message boxes after the upload question
    };
    // The confirmed bad e-mail shows two boxes: the refusal of 422, then the success of a second
    // sending, as confirming changes the address to 200. Cancelled, it shows one and goes on to
    // saving. A stopped upload is neither reported nor saved, while another status such as 500 is
    // saved without one of these messages.
    const Case cases[] = {
        {"sent", base + "200", true, false, "Your Support File has been successfully sent to Quenlow", false, 1},
        {"no connection", "https://127.0.0.1:1/", true, false,
         "You can not upload a support file because a connection to the Internet could not be found." + closing, true,
         1},
        {"stopped", base + "200", true, true, "", false, 0},
        {"no address", "", true, false,
         "You can not upload a support file because the information could not be read to determine where to "
         "upload the Support File to." +
             closing,
         true, 1},
        {"bad e-mail, confirmed", base + "422", true, false,
         "You must enter a valid email address to send the support file to Quenlow", false, 2},
        {"bad e-mail, cancelled", base + "422", false, false,
         "You must enter a valid email address to send the support file to Quenlow", true, 1},
        {"e-mail blocked", base + "403/email", false, false,
         "You can not upload a support file because your email address has been blocked." + closing, true, 1},
        {"id blocked", base + "403/id", true, false,
         "You can not upload a support file because your QLXUID has been blocked." + closing, true, 1},
        {"another status", base + "500", true, false, "", true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by all the rows, so the answers, the counter, the address and the
        // dialog's answer are set anew for each.
        answerer().clear();
        detailsShown = 0;
        setMachineSupportValue("UploadAddress", c.address);
        confirmDetails = c.confirm;
        // A confirmed dialog after a refusal gets the file through.
        onDetails = [this, &base, &c] {
            // Only addresses of the test's server are replaced. The rows with no connection and
            // with no address keep theirs.
            if (c.confirm && c.address.startsWith(base))
                setMachineSupportValue("UploadAddress", base + "200");
        };
        frmSupportFile &w = ready();
        // The stop has to be pressed from inside the signal, because cmdMakeFile_Click returns
        // only when the whole run is over.
        QObject::connect(&w.SupportFileGenerator1(), &supportfile::SupportFileGenerator::UploadStart, [&w, &c] {
            if (c.stop)
                w.cmdStop_Click();
        });
        answerer().answer(kYes); // upload
        // The boxes come after the upload question and before the question where to save, so their
        // answers are queued between those two.
        for (int i = 0; i < c.boxes; ++i)
            answerer().answer(kOK);
        answerer().answer(scratch.filePath("saved.zip"));
        w.cmdMakeFile_Click();
        // After the upload question, the saving's own report aside.
        QStringList shown = messages().mid(1);
        shown.removeIf([](const QString &m) { return m.startsWith("Your Support File has been successfully saved"); });
        // value(0) is an empty text when nothing is left in the list, which is what the rows
        // without a message expect.
        EXPECT_EQ(shown.value(0), c.message) << shown.join("|").toStdString();
        // The e-mail refusals open the personal details.
        EXPECT_EQ(detailsShown, QString(c.name).contains("e-mail") ? 1 : 0);
        EXPECT_EQ(saveQuestions() > 0, c.saved);
        // Removed so that the next row does not find a file of that name already there.
        QFile::remove(scratch.filePath("saved.zip"));
    }
}

TEST_P(frmSupportFileTest, EscapeAndTheCloseBoxAreRefusedWhileARunGoesOn)
{
    frmSupportFile &w = ready();
    w.show();
    bool stillLoaded = false;
    // The signal comes during the click below, which makes this the moment when a run is going on.
    QObject::connect(&w, &frmSupportFile::RunGathering, [&] {
        QTest::keyClick(&w, Qt::Key_Escape);
        w.close();
        // Noted here and checked later, since after the run the window could be open or closed for
        // other reasons.
        stillLoaded = w.Loaded() && w.isVisible();
    });
    // The two refusals are shown while the run gathers its files, before the upload question, so
    // their answers stand first in the queue.
    answerer().answer(kOK);
    answerer().answer(kOK);
    answerer().answer(kNo);        // no upload
    answerer().answer(QVariant()); // the save cancelled
    w.cmdMakeFile_Click();
    EXPECT_TRUE(stillLoaded);
    const QString refusal = "You cannot close this window while a support file is being generated/uploaded";
    // Only the first two are compared, one for Escape and one for the close box; the messages of
    // the run itself follow them.
    EXPECT_EQ(messages().mid(0, 2), QStringList({refusal, refusal}));
    // Idle again, Escape closes it.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.Loaded());
}

NEWSROOM_ON_BOTH_ENGINES(frmSupportFileTest);
