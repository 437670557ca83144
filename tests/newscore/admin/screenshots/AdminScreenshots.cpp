// Shows the database settings dialogs on a real X server and saves them for a
// person to look at: frmDatabaseSettings-<tab>.png for each tab and each tab
// of "Web (WKX)" (a news database with a few categories of its own, e-mail,
// Twitter, publisher and feed settings and two send-to locations),
// frmSendToDetails.png, frmCategoryDetails.png (a story category with its icon
// and auto-delete hours) and frmListStrings.png (the highlight words).
//   xvfb-run -a newscore_admin_screenshots <folder>

#include "ScreenshotNewsDatabase.h"
#include "TestEnvironment.h"
#include "WindowPicture.h"

#include "newscore/admin/frmCategoryDetails.h"
#include "newscore/admin/frmDatabaseSettings.h"
#include "newscore/admin/frmListStrings.h"
#include "newscore/admin/frmSendToDetails.h"
#include "newscore/categories/DefaultCategories.h"
#include "newscore/database/NewsSchema.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/publisher/cNewsWKX.h"
#include "newscore/publisher/cRSSWriter.h"
#include "newscore/settings/cNewsDBSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <functional>

namespace {

// Counts the setup steps, lookups and pictures that went wrong. The run carries on after most
// failures so that one bad window doesn't cost the remaining pictures, and main turns a count
// above zero into exit code 1.
int g_failures = 0;

void save(QWidget *window, const QString &folder, const QString &name)
{
    if (!testsupport::saveWindowPicture(window, folder, name))
        ++g_failures;
}

// Runs `action` on the visible window of that class once a modal call has
// shown it.
template <class W> void whenShown(std::function<void(W *)> action, int triesLeft = 500)
{
    // The timer only fires while an event loop runs, so this has to be called before the modal
    // call, whose own loop then finds the window. Each miss arms a new timer with one try fewer:
    // 500 retries of 10 ms give the window about five seconds before a failure is counted. The
    // lambda is mutable so that the action can be moved on into the next try.
    QTimer::singleShot(10, qApp, [action = std::move(action), triesLeft]() mutable {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<W *>(widget); window && window->isVisible()) {
                // The action has to close the window, because the modal call in main doesn't
                // return until it is gone. Returning straight afterwards ends the polling, so the
                // action runs once and the loop touches no widget that closing may have removed.
                action(window);
                return;
            }
        if (triesLeft > 0)
            whenShown<W>(std::move(action), triesLeft - 1);
        else
            ++g_failures;
    });
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testsupport::TestEnvironment environment;
    const QString folder = testsupport::screenshotFolder(argc, argv);

    // Declared before newsDB and the connection so that it is destroyed after them: the temporary
    // folder must outlast whatever still has files open in it.
    QTemporaryDir place;
    newscore::cNewsDB newsDB;
    const auto connection = testsupport::openScreenshotNewsDatabase(place.path(), newsDB);
    if (!connection)
        return 1;
    if (!newsDB.Settings() || !newsDB.Settings()->LoadSettings())
        ++g_failures;
    // The first load fills empty tables with the default categories. A table that already holds a
    // reachable category gets none, so adding the rows below before this call would leave out
    // parents such as 100 and 500.
    newsDB.UpdateCategoryTree();
    newsDB.UpdatePriorityTree(); // the default priorities first
    namespace C = newscore::schema::CategoryTables;
    // Items that already exist are rewritten in place and the others are added: 101 changes from
    // "Local Stories 1" to "Courts", while 104 is a new item below 103. Colours are OLE values,
    // blue byte first, so 0xA0C8F8 is red F8, green C8, blue A0. 0x80000008 is the system window
    // text colour; it doesn't fit a signed 32-bit integer, and without the cast the braces would
    // reject it as a narrowing conversion.
    const struct {
        const C::Names &table;
        int32_t number, parent;
        const char *caption;
        int32_t killHours, back, fore, userLong;
        const char *icon;
    } entries[] = {
        {C::StoryCategories, 101, 100, "Courts", 0, 0xE8E8F8, 0x0000B0, 0, ""},
        {C::StoryCategories, 102, 100, "Council", 0, 0xC0F0C0, 0x007000, 0, ""},
        {C::StoryCategories, 103, 100, "Health", 0, 0xA0C8F8, 0xB00000, 0, "Clipboard"},
        {C::StoryCategories, 104, 103, "Hospital trust", 48, 0xA0C8F8, static_cast<int32_t>(0x80000008), 0, ""},
        {C::StoryCategories, 501, 500, "Met Office warnings", 24, 0x40A0FF, static_cast<int32_t>(0x80000008), 0, "RSS"},
        {C::AudioCategories, 107, 100, "Vox pops", 72, 0xF0D0A0, static_cast<int32_t>(0x80000008), 1, ""},
        {C::BulletinCategories, 2, 0, "Breakfast", 0, 0xD0E8FF, static_cast<int32_t>(0x80000008), 1, "ClipboardClock"},
        {C::BulletinCategories, 3, 2, "Weekend breakfast", 0, 0xD0E8FF, static_cast<int32_t>(0x80000008), 1, ""},
        {C::Destinations, 1, 0, "Station website", 0, 0xFFE0C0, static_cast<int32_t>(0x80000008), 1, "Download"},
        {C::Destinations, 2, 1, "Front page", 0, 0xFFE0C0, static_cast<int32_t>(0x80000008), 0, ""},
        {C::Destinations, 3, 0, "Partner stations", 0, 0xC0FFC0, static_cast<int32_t>(0x80000008), 0, "Filing"},
    };
    for (const auto &e : entries)
        if (!newscore::AddDefaultCategory(connection.get(), e.table, e.number, e.parent, QString::fromUtf8(e.caption),
                                          e.killHours, e.back, e.fore, e.userLong, QString::fromUtf8(e.icon)))
            ++g_failures;
    if (!newscore::AddDefaultPriority(connection.get(), 4, QStringLiteral("Embargoed"), 0xC0C0C0))
        ++g_failures;
    // The rows above were written straight through the connection, so the trees loaded earlier
    // don't hold them. Loading again builds new trees before the dialog looks for items such as
    // 103.
    newsDB.UpdateCategoryTree();
    newsDB.UpdatePriorityTree();
    newscore::cNewsDBSettings &settings = *newsDB.Settings();
    settings.setHighlightWords(QStringLiteral("fire|flood|police|storm warning"));
    settings.setEmailEnabled(true);
    settings.setEmailServer(QStringLiteral("smtp.radio.example.net"));
    settings.setEmailServerLogin(true);
    settings.setEmailUserName(QStringLiteral("newsdesk"));
    settings.setTwitterEnabled(true);
    settings.setTwitterUsername(QStringLiteral("RadioNewsDesk"));
    settings.setTwitterPrefix(QStringLiteral("<CURRENTHOUR24>:00 News: "));
    settings.setTwitterSuffix(QStringLiteral(" #localnews"));
    settings.setFixedImageSize(true);
    settings.setSoundExBody(true);
    settings.setDatabaseSetting(QStringLiteral("Audio.CaptureRangeStart"), 0, 8000);
    settings.setDatabaseSetting(QStringLiteral("Audio.CaptureRangeEnd"), 0, 8499);
    if (newscore::cNewsWKX *wkx = newsDB.WKX()) {
        wkx->setDestinationLocation(QStringLiteral("ftp.radio.example.net/public_html"));
        wkx->setUsername(QStringLiteral("webnews"));
        wkx->PublishedBaseLocation = QStringLiteral("http://www.radio.example.net/");
        wkx->PublishNotifyEmailAddress = QStringLiteral("web-team@radio.example.net");
        wkx->RSSFeed().Title = QStringLiteral("Radio News Headlines");
        wkx->RSSFeed().Description = QStringLiteral("The latest local news from the newsroom");
        wkx->RSSFeed().Copyright = QStringLiteral("(c) Radio News");
        wkx->RSSFeed().SiteURL = QStringLiteral("http://www.radio.example.net/");
        wkx->RSSFeed().AuthorsNames = QStringLiteral("Ann Baker|Tom Reed");
        wkx->RSSFeed().AuthorsEmails = QStringLiteral("ann@radio.example.net|tom@radio.example.net");
        // The folder has to exist first, since opening a QFile for writing creates the file but
        // not its directories. Each template is opened and left empty.
        QDir().mkpath(wkx->TemplatePath());
        for (const char *name : {"storytemplate.htm", "bulletintemplate.htm", "listtemplate.htm"}) {
            QFile file(QDir(wkx->TemplatePath()).filePath(QLatin1String(name)));
            if (!file.open(QIODevice::WriteOnly))
                ++g_failures;
        }
    }
    {
        // This location sets a file type and a format, while the second one sets only a
        // description and a path and otherwise keeps the defaults of cSendTo.
        auto studio = std::make_shared<newscore::cSendTo>();
        studio->setDescription(QStringLiteral("Studio B playout"));
        studio->setFileType(newscore::sftAudioFile);
        studio->setFormatString(QStringLiteral("type=4;rate=44100;channels=2;kbps=256"));
        studio->setFilepath(QStringLiteral("~/Send-To/Studio B"));
        auto sister = std::make_shared<newscore::cSendTo>();
        sister->setDescription(QStringLiteral("Sister station"));
        sister->setFilepath(QStringLiteral("/srv/exchange/outgoing"));
        if (!newsDB.SaveSendToLocations({studio, sister}))
            ++g_failures;
    }

    newscore::admin::frmDatabaseSettings dialog;
    // Comes after the trees, the settings and the send-to locations are in place, because the
    // dialog is filled from the settings object here.
    if (!dialog.LoadSettings(newsDB.Settings()))
        ++g_failures;
    dialog.resize(820, 600);
    // Not modal: show() returns at once, so main drives this dialog directly and needs whenShown
    // only for the windows opened from it.
    dialog.show();
    // Making an item current in code produces no mouse click, so the click handler is called by
    // hand on the next line. Item 103 stays current and is the one whose details are opened
    // further down.
    dialog.treeStoryCategories->setCurrentItem(dialog.NodeOf(dialog.StoryCategories, 103));
    dialog.NodeClick(dialog.StoryCategories);
    save(&dialog, folder, QStringLiteral("frmDatabaseSettings-Categories"));
    // Tabs are picked by position while the picture's name is a literal, so the two have to be
    // kept in step: if the dialog's tabs were reordered, pictures would be saved under the wrong
    // names and no failure would be counted.
    dialog.tbsOptions->setCurrentIndex(4);
    dialog.treeDestinations->setCurrentItem(dialog.NodeOf(dialog.Destinations, 2));
    dialog.NodeClick(dialog.Destinations);
    dialog.lvwSendTo->setCurrentItem(dialog.lvwSendTo->topLevelItem(0));
    save(&dialog, folder, QStringLiteral("frmDatabaseSettings-BulletinsDests"));
    dialog.tbsOptions->setCurrentIndex(1);
    save(&dialog, folder, QStringLiteral("frmDatabaseSettings-StoriesText"));
    dialog.tbsOptions->setCurrentIndex(2);
    save(&dialog, folder, QStringLiteral("frmDatabaseSettings-Audio"));
    dialog.tbsOptions->setCurrentIndex(5);
    save(&dialog, folder, QStringLiteral("frmDatabaseSettings-Advanced"));
    dialog.tbsOptions->setCurrentIndex(3);
    const char *const webTabs[] = {"PublishDetails", "Bulletins", "IndivStories", "RSSFeed", "SocialMedia"};
    // The index picks both the inner tab and its name in webTabs, so a further tab needs a new
    // name in the same position and a higher limit here.
    for (int i = 0; i < 5; ++i) {
        dialog.tbsWKX->setCurrentIndex(i);
        save(&dialog, folder, QStringLiteral("frmDatabaseSettings-Web-") + QLatin1String(webTabs[i]));
    }
    dialog.tbsWKX->setCurrentIndex(0);

    // The details of the first send-to location, as its button opens them.
    dialog.tbsOptions->setCurrentIndex(4);
    // Armed before cmdEditSendTo_Click, which doesn't return until the window is closed. Capturing
    // the folder by reference is fine because it is a local of main and outlives the wait.
    whenShown<newscore::admin::frmSendToDetails>([&folder](newscore::admin::frmSendToDetails *details) {
        save(details, folder, QStringLiteral("frmSendToDetails"));
        details->cmdCancel->click();
    });
    dialog.lvwSendTo->topLevelItem(0)->setSelected(true);
    dialog.cmdEditSendTo_Click();

    // The details of "Health", as its Details button opens them.
    dialog.tbsOptions->setCurrentIndex(0);
    whenShown<newscore::admin::frmCategoryDetails>([&folder](newscore::admin::frmCategoryDetails *details) {
        // click() emits the clicked signal as a real press does, which setChecked would not.
        // "Health" was stored with 0 kill hours, so the box and the 72 hours are filled in just
        // for the picture.
        details->chkKill->click();
        details->txtKillHours->setText(QStringLiteral("72"));
        save(details, folder, QStringLiteral("frmCategoryDetails"));
        details->cmdCancel->click();
    });
    dialog.DetailsClick(dialog.StoryCategories);

    // The highlight words, as their button opens them.
    dialog.tbsOptions->setCurrentIndex(1);
    whenShown<newscore::admin::frmListStrings>([&folder](newscore::admin::frmListStrings *list) {
        list->txtString->setText(QStringLiteral("  road closed "));
        list->listStrings->setCurrentRow(1);
        // The text is entered again because choosing a row may change the box. Setting it last
        // makes the picture show this text together with the selected second row.
        list->txtString->setText(QStringLiteral("  road closed "));
        save(list, folder, QStringLiteral("frmListStrings"));
        list->cmdCancel->click();
    });
    dialog.cmdEditHighlightList_Click();
    dialog.hide();
    return g_failures == 0 ? 0 : 1;
}
