// The OK checks of the database settings dialog, one table of what was
// entered and what OK answers, with a real audio store behind the cart
// range checks.

#include "DatabaseSettingsFixture.h"

#include "audiostore/DuzoRazAudio.h"
#include "listsettings/uListSettings.h"

#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

using newscore::admin::frmDatabaseSettings;

// Runs the dialog's OK checks through CheckFields and compares its answer, the message shown and
// the tab brought to the front with what is expected. The refusals sit in one table whose rows
// pair a function that enters values with the outcome; the one case that passes and still speaks
// has a test of its own. The table test opens an audio store in a temporary folder and hands it to
// the news database, because the cart range message quotes that store's highest cart. TearDown has
// to undo this before the fixture's own teardown runs.
class frmDatabaseSettingsChecksTest : public DatabaseSettingsFixture {
protected:
    void TearDown() override
    {
        // Only the table test opens a store, so the pointer can be null here. The database lets go
        // of the store before it is closed, so that it is not left holding a closed one.
        if (m_store) {
            newsDB().setPlayoutSysAudio(nullptr);
            m_store->Close();
        }
        // Comes last because the lines above still use newsDB().
        DatabaseSettingsFixture::TearDown();
    }
    void openStore()
    {
        // Set before Open is tried, so TearDown also closes a store whose opening failed. A failed
        // ASSERT below leaves this function only, not the test that called it.
        m_store = std::make_shared<audiostore::DuzoRazAudio>();
        ASSERT_TRUE(m_store->Open(m_storeFolder.filePath("store"))) << m_store->LastError().toStdString();
        ASSERT_EQ(newsDB().setPlayoutSysAudio(m_store), 0);
    }
    std::shared_ptr<audiostore::DuzoRazAudio> m_store;
    // Members are destroyed in reverse order, so this folder is deleted before m_store goes. The
    // Close in TearDown is what ends the store's use of it first.
    QTemporaryDir m_storeFolder;
};

TEST_P(frmDatabaseSettingsChecksTest, OkRefusesWhatCannotBeSavedInTheCheckOrder)
{
    // Needed before the next line, which reads the highest cart from the store so that the
    // expected range text follows the store and not a fixed number.
    openStore();
    const QString highest = m_store->GetMaxCartNumber();
    using D = frmDatabaseSettings;
    // Takes a member pointer, not a box, because the table is built once while the box has to be
    // found on whichever dialog the row is run on.
    const auto text = [](QLineEdit *D::*box, const QString &value) {
        return [box, value](D &d) { (d.*box)->setText(value); };
    };
    // Runs a and then b. Nesting it chains three steps, as the e-mail login row does.
    const auto both = [](std::function<void(D &)> a, std::function<void(D &)> b) {
        return [a, b](D &d) {
            a(d);
            b(d);
        };
    };
    // A click toggles, so this sets a box that starts clear but clears one that starts set. The
    // row "images not allowed" relies on that: chkDisplayImages is on by default.
    const auto tick = [](QCheckBox *D::*box) { return [box](D &d) { (d.*box)->click(); }; };
    // The update range is checked only under an update option: a start of "0" is refused with this
    // set, while the row that leaves it out passes.
    const auto updateOption = [](D &d) { d.listAudioSettings->setItemState("Audio.UpdateAudioWithStoryDetails", 1); };
    // The limit itself is already refused: 70 + 70 = 140 characters fail, 70 + 69 = 139 pass.
    const QString twitterTooLong = "The combined Twitter Prefix and Suffix values constitute or exceed the maximum "
                                   "length for a Tweet (140 characters).  Reduce the length of one or both values.";
    const QString range = "Your Start Cart for your update range must be from 1 to " + highest;
    const QString images = "You have not specified the maximum number of images allowed to be attached to Stories.";
    const QString feedPage = " on the RSS Feed page of the Web (WKX) tab of the database settings";
    const QString authors = "You must have an e-mail address for each WKX Web Author: each name in \"Author Name\" "
                            "needs an e-mail address in \"Author e-mail\", in the same order and separated by "
                            "\"|\" (an empty entry for a name without one)" +
                            feedPage;
    const auto noFeed = [&feedPage](const QString &why) {
        return "The RSS feed cannot be written: " + why + feedPage +
               ". Clear its \"Destination filename\" if the station wants no feed.";
    };
    // A station publishing to a folder with a whole feed; each row below
    // takes one of its settings away.
    const auto publishingWithFeed = [](std::function<void(D &)> change) {
        // The change runs after the feed is filled in, so it overwrites one or two of these
        // values. Run first, it would be overwritten itself and the row would test a whole feed.
        return [change](D &d) {
            d.txtWKXDestination->setText("/srv/www");
            d.txtWKXRSSDestinationFilename->setText("news/news.xml");
            d.txtWKXRSSTitle->setText("<Radio> News");
            d.txtWKXRSSDescription->setText("Local news");
            d.txtWKXRSSSiteURL->setText("https://radio.example/");
            change(d);
        };
    };
    // A tab or page left at -1 is not compared, which suits the rows that pass and the refusals
    // whose tab is of no interest.
    const struct {
        const char *name;
        std::function<void(D &)> enter;
        QString refused; // empty: OK passes
        int tab = -1;
        int page = -1; // of the Web (WKX) tab
    } cases[] = {
        {"prefix 70 and suffix 70, Twitter off",
         both(text(&D::txtTwitterPrefix, QString(70, 'p')), text(&D::txtTwitterSuffix, QString(70, 's'))),
         twitterTooLong, 3, 4},
        {"prefix 70 and suffix 69",
         both(text(&D::txtTwitterPrefix, QString(70, 'p')), text(&D::txtTwitterSuffix, QString(69, 's'))), {}},
        {"no story category",
         [](D &d) {
             // Children count from 1, so taking the first until none is left empties the list
             // without an index shifting under the loop. The edit goes to the dialog's working
             // copy.
             auto copy = d.WorkingCopy(D::StoryCategories);
             while (copy->ChildCount() > 0)
                 copy->RemoveChild(copy->Child(1)->ItemNumber());
         },
         "You must create at least 1 Story Category!"},
        {"no priority",
         [](D &d) {
             // Starts at 1 because row 0 holds the headings. A row without a priority may have no
             // cell item, hence the null test.
             for (int row = 1; row < D::kPriorityRows; ++row)
                 if (QTableWidgetItem *name = d.gridPriorities->item(row, 0))
                     name->setText(QString());
         },
         "You must create at least 1 Priority!"},
        {"user name without destination", text(&D::txtWKXUsername, "web"),
         "You must enter a Destination for the WKX Publisher"},
        {"notify address without @", text(&D::txtWKXPublishNotifyEmailAddress, "desk.example.com"),
         "The e-mail address you have entered to send a notice e-mail to when a bulletin is published is not valid"},
        {"e-mail on without server", tick(&D::chkEnableEmail),
         "You must enter the name or IP address of an SMTP e-mail server", 5},
        {"e-mail login without user name",
         both(both(tick(&D::chkEnableEmail), tick(&D::chkEmailLogin)), text(&D::txtEmailServer, "smtp.example.com")),
         "You must enter the Username required by your e-mail server"},
        {"update range start outside the store", both(updateOption, text(&D::txtUpdateCartRangeStart, "0")), range, 2},
        {"update range end before start",
         both(updateOption, both(text(&D::txtUpdateCartRangeStart, "500"), text(&D::txtUpdateCartRangeEnd, "400"))),
         "Your End Cart in your update range must be higher than your Start Cart", 2},
        {"bad range with both update options off", text(&D::txtUpdateCartRangeStart, "0"), {}},
        {"images allowed, maximum empty", text(&D::txtImagesMax, ""), images, 5},
        {"images allowed, maximum 0", text(&D::txtImagesMax, "0"), images, 5},
        {"images not allowed, maximum empty", both(tick(&D::chkDisplayImages), text(&D::txtImagesMax, "")), {}},
        {"restricted to width 0", both(tick(&D::chkRestrictImageSize), text(&D::txtImageWidth, "0")),
         "You must specify a width and height for images", 5},
        {"two authors, one address",
         both(text(&D::txtWKXRSSAuthorName, "Ann|Bob"), text(&D::txtWKXRSSAuthorEmail, "ann@example.com")), authors,
         3, 3},
        {"one author, no address", text(&D::txtWKXRSSAuthorName, "Ann"), authors, 3, 3},
        {"no authors, no addresses", text(&D::txtWKXRSSAuthorName, ""), {}},
        {"a whole feed", publishingWithFeed([](D &) {}), {}},
        {"feed without title", publishingWithFeed(text(&D::txtWKXRSSTitle, " ")),
         noFeed("the feed has no title: fill in \"Title of Feed\""), 3, 3},
        {"feed without description", publishingWithFeed(text(&D::txtWKXRSSDescription, "")),
         noFeed("the feed has no description: fill in \"Feed Description\""), 3, 3},
        {"feed with the default site address", publishingWithFeed(text(&D::txtWKXRSSSiteURL, "http://")),
         noFeed("the feed has no site address: fill in \"Main Site URL\""), 3, 3},
        {"feed without site address", publishingWithFeed(text(&D::txtWKXRSSSiteURL, "")),
         noFeed("the feed has no site address: fill in \"Main Site URL\""), 3, 3},
        {"no feed asked for", publishingWithFeed(both(text(&D::txtWKXRSSDestinationFilename, ""),
                                                      text(&D::txtWKXRSSTitle, ""))),
         {}},
        {"a feed but no publishing", publishingWithFeed(both(text(&D::txtWKXDestination, ""),
                                                             text(&D::txtWKXRSSTitle, ""))),
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from freshly loaded fields. The answerer is cleared after that, so only
        // messages caused by this row are counted.
        reload();
        answerer->clear();
        c.enter(*dialog);
        const bool passed = dialog->CheckFields();
        EXPECT_EQ(passed, c.refused.isEmpty());
        const QStringList shown = messages();
        if (!c.refused.isEmpty()) {
            // One message and no more shows that checking stops at the first refusal. It also
            // guards first() below, which must not be called on an empty list.
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown.first(), c.refused);
            if (c.tab >= 0)
                EXPECT_EQ(dialog->tbsOptions->currentIndex(), c.tab);
            if (c.page >= 0)
                EXPECT_EQ(dialog->tbsWKX->currentIndex(), c.page);
        } else {
            // A row that passes must also be silent; a warning alone would fail it.
            EXPECT_TRUE(shown.isEmpty()) << shown.join(" / ").toStdString();
        }
    }
}

// Kept out of the table because there a pass means no message, while here CheckFields returns true
// and still shows a warning. The same box without an "@" in its address is refused outright.
TEST_P(frmDatabaseSettingsChecksTest, AValidNoticeAddressWithoutEmailOnlyInforms)
{
    dialog->txtWKXPublishNotifyEmailAddress->setText("desk@example.com");
    EXPECT_TRUE(dialog->CheckFields());
    EXPECT_EQ(messages(), QStringList{"Warning: No emails will be sent when bulletins are published because you have "
                                      "not entered the details of an email server"});
}

NEWSROOM_ON_BOTH_ENGINES(frmDatabaseSettingsChecksTest);
