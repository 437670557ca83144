// The main window's small services: the tweet posting program's command,
// started for real with a test posting program that writes its arguments to
// a file; the e-mail and print requests of the contacts list; the speech
// members; and the graphics objects the start-up makes.
#include "DispatchTestWindows.h"
#include "KelvaneRun.h"

#include "frmMain/ContactMail.h"
#include "frmMain/TweetCommand.h"

#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "directory/uContactsList.h"
#include "audiobrowser/CartTableModel.h"
#include "audiobrowser/uAudioBrowser.h"
#include "directory/uWebSitesList.h"
#include "graphics/ColourRenderer.h"
#include "graphics/GraphicsRenderServices.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/settings/cNewsDBSettings.h"
#include "services/Clock.h"
#include "utility/UtilityObjects.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

using namespace kelvanetest;

namespace {

template <class Interface> QList<desk::Form *> ItemWindowsOf()
{
    QList<desk::Form *> found;
    for (desk::Form *form : desk::Forms::All())
        if (form->Loaded() && dynamic_cast<Interface *>(form))
            found << form;
    return found;
}

// 09:59:59 local time, so the current and the next hour differ in both
// their digits and their 12-hour form.
class FakeNineOClock {
public:
    FakeNineOClock()
    {
        m_previous = services::installClock(
            std::make_shared<services::FakeClock>(QDateTime(QDate(2026, 12, 17), QTime(9, 59, 59), QTimeZone::utc())));
    }
    ~FakeNineOClock() { services::installClock(m_previous); }

private:
    std::shared_ptr<services::Clock> m_previous;
};

TEST(TweetCommand, EachSwitchIsOneArgumentWithItsValue)
{
    FakeNineOClock clock;
    const QString programs = QStringLiteral("/opt/newsroom/bin");
    const struct {
        const char *what;
        QString tweet, user, head, tail, folder;
        bool debug;
        QString program;
        QStringList arguments;
    } cases[] = {
        {"empty text",
         QString(),
         QStringLiteral("testfm"),
         QString(),
         QString(),
         QString(),
         false,
         programs + QStringLiteral("/Zorvath.exe"),
         {QStringLiteral("/USERNAME=testfm"), QStringLiteral("/TWEET=<Type Here>"), QStringLiteral("/HEAD="),
          QStringLiteral("/TAIL=")}},
        {"blanks only",
         QStringLiteral("   \t "),
         QStringLiteral("testfm"),
         QString(),
         QString(),
         QString(),
         false,
         programs + QStringLiteral("/Zorvath.exe"),
         {QStringLiteral("/USERNAME=testfm"), QStringLiteral("/TWEET=<Type Here>"), QStringLiteral("/HEAD="),
          QStringLiteral("/TAIL=")}},
        {"double quotes",
         QStringLiteral("Mayor: \"no cuts\""),
         QStringLiteral("testfm"),
         QStringLiteral("\"LIVE\" "),
         QStringLiteral(" say \"hi\""),
         QString(),
         false,
         programs + QStringLiteral("/Zorvath.exe"),
         {QStringLiteral("/USERNAME=testfm"), QStringLiteral("/TWEET=Mayor: {0x22}no cuts{0x22}"),
          QStringLiteral("/HEAD={0x22}LIVE{0x22} "), QStringLiteral("/TAIL= say {0x22}hi{0x22}")}},
        {"hour tags",
         QStringLiteral("Headlines at <nexthour12>"),
         QStringLiteral("testfm"),
         QStringLiteral("<CURRENTHOUR>:59 "),
         QStringLiteral(" - next at <NEXTHOUR24>:00"),
         QString(),
         false,
         programs + QStringLiteral("/Zorvath.exe"),
         {QStringLiteral("/USERNAME=testfm"), QStringLiteral("/TWEET=Headlines at 10"), QStringLiteral("/HEAD=09:59 "),
          QStringLiteral("/TAIL= - next at 10:00")}},
        {"name with blanks and a slash, tracing on",
         QStringLiteral("Road closed"),
         QStringLiteral("Test FM /TWEET=spoof"),
         QString(),
         QString(),
         QStringLiteral("/srv/tweets/"),
         true,
         QStringLiteral("/srv/tweets/Zorvath.exe"),
         {QStringLiteral("/USERNAME=Test FM /TWEET=spoof"), QStringLiteral("/TWEET=Road closed"),
          QStringLiteral("/HEAD="), QStringLiteral("/TAIL="), QStringLiteral("/debug")}},
        {"folder without a final separator",
         QStringLiteral("x"),
         QString(),
         QString(),
         QString(),
         QStringLiteral("/srv/tweets"),
         false,
         QStringLiteral("/srv/tweets/Zorvath.exe"),
         {QStringLiteral("/USERNAME="), QStringLiteral("/TWEET=x"), QStringLiteral("/HEAD="),
          QStringLiteral("/TAIL=")}},
    };
    for (const auto &c : cases) {
        const desk::TweetCommand command =
            desk::BuildTweetCommand(c.tweet, c.user, c.head, c.tail, c.folder, programs, c.debug);
        EXPECT_EQ(command.Program, c.program) << c.what;
        EXPECT_EQ(command.Arguments, c.arguments) << c.what;
    }
}

TEST(ContactMail, TheFirstAddressTheContactHasIsOneWholeAddress)
{
    const struct {
        QString first, second, third;
        QString path; // "" for no message
    } cases[] = {
        {QStringLiteral("news@radio.example"), QStringLiteral("b@x.example"), QStringLiteral("c@x.example"),
         QStringLiteral("news@radio.example")},
        {QString(), QStringLiteral("b@x.example"), QStringLiteral("c@x.example"), QStringLiteral("b@x.example")},
        {QString(), QString(), QStringLiteral("only@third.example"), QStringLiteral("only@third.example")},
        {QString(), QString(), QString(), QString()},
        {QStringLiteral("a@b.c?cc=x"), QString(), QString(), QStringLiteral("a@b.c?cc=x")},
        {QStringLiteral("a@b.c&subject=Hi#x"), QString(), QString(), QStringLiteral("a@b.c&subject=Hi#x")},
    };
    for (const auto &c : cases) {
        directory::ContactDetails details;
        details.EMail1 = c.first;
        details.EMail2 = c.second;
        details.EMail3 = c.third;
        const QUrl url = desk::ContactMailUrl(details);
        if (c.path.isEmpty()) {
            EXPECT_TRUE(url.isEmpty());
            continue;
        }
        EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
        EXPECT_EQ(url.path(QUrl::FullyDecoded), c.path);
        EXPECT_FALSE(url.hasQuery()) << c.path.toStdString();
        EXPECT_FALSE(url.hasFragment()) << c.path.toStdString();
        // What the mail program receives reads back as the same one address.
        const QUrl received(QString::fromUtf8(url.toEncoded()));
        EXPECT_EQ(received.path(QUrl::FullyDecoded), c.path);
        EXPECT_FALSE(received.hasQuery());
    }
}

// Stands in for the person's mail program.
class MailProgram : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

class frmMainServices : public KelvaneRunTest {
protected:
    std::shared_ptr<directory::DirectoryUser> savedContact(const QString &name, const QStringList &addresses)
    {
        auto &dir = *desk::programObjects().Directory;
        auto contact = dir.NewEntry(0);
        contact->setFullName(name);
        const QStringList three = addresses + QStringList{QString(), QString(), QString()};
        contact->Details().EMail1 = three[0];
        contact->Details().EMail2 = three[1];
        contact->Details().EMail3 = three[2];
        EXPECT_TRUE(dir.SaveContact(*contact)) << dir.LastError().toStdString();
        return contact;
    }

};

TEST_F(frmMainServices, PostTweetStartsThePostingProgramWithOneArgumentPerSwitch)
{
    FakeNineOClock clock;
    // The test posting program writes each argument it was given, ended by a
    // NUL, beside itself.
    const QString folder = run.root() + QStringLiteral("/tweeter");
    QDir().mkpath(folder);
    const QString program = folder + QStringLiteral("/Zorvath.exe");
    const QString written = folder + QStringLiteral("/arguments");
    {
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$0.tmp\"\nmv \"$0.tmp\" "
                     "\"$(dirname \"$0\")/arguments\"\n");
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    ASSERT_TRUE(ql::registryUtility().WriteString(config::RegistryRoot::LocalMachine,
                                                  QString::fromLatin1(desk::kTweetProgramKey),
                                                  QString::fromLatin1(desk::kTweetProgramFolderValue), folder));
    auto *settings = desk::newsProgram().NewsDB->Settings();
    settings->setTwitterUsername(QStringLiteral("Test FM News"));
    settings->setTwitterPrefix(QStringLiteral("<NEXTHOUR24>:00 \"NEWS\" "));
    settings->setTwitterSuffix(QStringLiteral(" #testfm"));

    const auto posted = [&](const QString &body, bool fromToolbar = false) {
        QFile::remove(written);
        if (fromToolbar)
            run.window->ProcessButton(QStringLiteral("twitter"));
        else
            run.window->PostTweet(body);
        QStringList arguments;
        if (!QTest::qWaitFor([&] { return QFile::exists(written); }, 10000))
            return arguments;
        QFile file(written);
        if (file.open(QIODevice::ReadOnly))
            arguments = QString::fromUtf8(file.readAll()).split(QLatin1Char('\0'), Qt::SkipEmptyParts);
        return arguments;
    };
    // The run traces at its most, so the program is asked to trace too.
    EXPECT_EQ(posted(QStringLiteral("Fire at the \"Old Mill\"")),
              (QStringList{QStringLiteral("/USERNAME=Test FM News"),
                           QStringLiteral("/TWEET=Fire at the {0x22}Old Mill{0x22}"),
                           QStringLiteral("/HEAD=10:00 {0x22}NEWS{0x22} "), QStringLiteral("/TAIL= #testfm"),
                           QStringLiteral("/debug")}));
    EXPECT_EQ(posted(QString()).value(1), QStringLiteral("/TWEET=<Type Here>"));
    // The toolbar's button posts without a text.
    EXPECT_EQ(posted(QString(), true).value(1), QStringLiteral("/TWEET=<Type Here>"));

    // A missing program is no message of ours.
    ASSERT_TRUE(ql::registryUtility().WriteString(
        config::RegistryRoot::LocalMachine, QString::fromLatin1(desk::kTweetProgramKey),
        QString::fromLatin1(desk::kTweetProgramFolderValue), run.root() + QStringLiteral("/nowhere")));
    run.window->PostTweet(QStringLiteral("lost"));
    EXPECT_TRUE(run.answerer().shown().isEmpty());

    // The speech members do nothing.
    run.window->Speak(QStringLiteral("Hello"));
    run.window->StopSpeaking();
    EXPECT_TRUE(run.answerer().shown().isEmpty());
}

TEST_F(frmMainServices, ContactsListRequestsOpenPrintAndMail)
{
    TestWindowCatalogue windows;
    TestContactWindow::printed.clear();
    MailProgram mail;
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &mail, "open");

    const auto ann = savedContact(QStringLiteral("Ann Price"), {QString(), QString(), QStringLiteral("a@b.c?cc=x")});
    const auto bob = savedContact(QStringLiteral("Bob Keane"), {});

    // The contacts pane shows the directory's contacts.
    run.window->SetActivePane(4);
    controls::uContactsList *list = run.window->ctlContactsList;
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->AutoUpdate());
    EXPECT_EQ(list->entryList()->topLevelItemCount(), 3); // the administrator is a contact too
    ASSERT_TRUE(list->setSelectedReference(ann->Reference()));
    EXPECT_EQ(list->SelectedContact(), ann->Reference());

    // E-mail: a message to the one whole address; none without an address.
    emit list->ContactEMail(list->Contact(ann->Reference()));
    emit list->ContactEMail(list->Contact(bob->Reference()));
    emit list->ContactEMail(nullptr);
    ASSERT_EQ(mail.opened.size(), 1);
    EXPECT_EQ(mail.opened.first().path(), QStringLiteral("a@b.c?cc=x"));
    EXPECT_FALSE(mail.opened.first().hasQuery());

    // Open: the contact's window; print: its window prints and is unloaded,
    // also when it was open already.
    emit list->ContactDblClick(list->Contact(bob->Reference()));
    EXPECT_EQ(ItemWindowsOf<desk::IfrmContact>().size(), 1);
    emit list->ContactPrint(list->Contact(ann->Reference()));
    emit list->ContactPrint(list->Contact(bob->Reference()));
    emit list->ContactPrint(nullptr);
    EXPECT_EQ(TestContactWindow::printed, (QStringList{QStringLiteral("Ann Price"), QStringLiteral("Bob Keane")}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(ItemWindowsOf<desk::IfrmContact>().isEmpty());

    // Another pane stops the list's automatic update.
    run.window->SetActivePane(1);
    EXPECT_FALSE(list->AutoUpdate());
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
}

TEST_F(frmMainServices, WebSitesListOpensTheSiteAndTheStartUpMadeTheGraphicsObjects)
{
    TestWindowCatalogue windows;
    directory::Website site(QStringLiteral("https://council.example/news"), QStringLiteral("City Council"));
    ASSERT_TRUE(desk::programObjects().Directory->SaveWebsite(site));
    run.window->SetActivePane(8);
    controls::uWebSitesList *list = run.window->ctlWebSitesList;
    ASSERT_TRUE(list);
    ASSERT_EQ(list->entryList()->topLevelItemCount(), 1);
    directory::Website shown;
    ASSERT_TRUE(list->Website(site.Reference(), &shown));
    emit list->WebsiteOpen(shown);
    const auto browsers = ItemWindowsOf<desk::IfrmWebBrowser>();
    ASSERT_EQ(browsers.size(), 1);
    EXPECT_EQ(dynamic_cast<desk::IfrmWebBrowser *>(browsers.first())->CurrentURL(), site.Address());

    const auto renderer = run.window->GraphicsRenderer();
    ASSERT_TRUE(renderer);
    ASSERT_TRUE(run.window->GraphicsRenderServices());
    EXPECT_EQ(renderer->NumericSetting(0), 11);
    EXPECT_EQ(renderer->BackColour(), QGuiApplication::palette().window().color());
    run.stop();
    EXPECT_EQ(renderer.use_count(), 1); // the main window let it go
}

// "&Refresh" re-reads the list of the pane on show, and only that one.
TEST_F(frmMainServices, RefreshRereadsTheActivePanesList)
{
    QAction *refresh = run.window->mnu(QStringLiteral("mnuViewRefresh"));
    run.window->SetActivePane(4);
    controls::uContactsList *contacts = run.window->ctlContactsList;
    ASSERT_TRUE(contacts);
    const int before = contacts->entryList()->topLevelItemCount();
    // A contact this workstation saves shows at once; one another
    // workstation saves waits for the refresh (or the automatic update).
    savedContact(QStringLiteral("Cara Lowe"), {});
    EXPECT_EQ(contacts->entryList()->topLevelItemCount(), before + 1);
    const auto elsewhere = run.openDirectory();
    ASSERT_TRUE(elsewhere);
    auto other = elsewhere->NewEntry(0);
    other->setFullName(QStringLiteral("Dan Ferry"));
    ASSERT_TRUE(elsewhere->SaveContact(*other)) << elsewhere->LastError().toStdString();
    directory::Website site(QStringLiteral("https://harbour.example/"), QStringLiteral("Harbour Office"));
    ASSERT_TRUE(desk::programObjects().Directory->SaveWebsite(site));
    EXPECT_EQ(contacts->entryList()->topLevelItemCount(), before + 1);
    refresh->trigger();
    EXPECT_EQ(contacts->entryList()->topLevelItemCount(), before + 2);

    run.window->SetActivePane(8);
    controls::uWebSitesList *sites = run.window->ctlWebSitesList;
    ASSERT_TRUE(sites);
    const int shown = sites->entryList()->topLevelItemCount();
    directory::Website lifeboat(QStringLiteral("https://lifeboat.example/"), QStringLiteral("Lifeboat Station"));
    ASSERT_TRUE(desk::programObjects().Directory->SaveWebsite(lifeboat));
    refresh->trigger();
    EXPECT_EQ(sites->entryList()->topLevelItemCount(), shown + 1);

    // The carts pane reads its carts again.
    run.answerer().clear();
    run.window->SetActivePane(2);
    auto &carts = *run.window->ctlCartBrowser->model();
    carts.data(carts.index(0, 1));
    const qint64 read = carts.cartsRead();
    carts.data(carts.index(0, 1));
    EXPECT_EQ(carts.cartsRead(), read);
    refresh->trigger();
    carts.data(carts.index(0, 1));
    EXPECT_GT(carts.cartsRead(), read);
    EXPECT_TRUE(run.answerer().shown(QStringLiteral("msgbox")).isEmpty());
}

} // namespace

#include "frmMainServicesTest.moc"
