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

class frmDatabaseSettingsChecksTest : public DatabaseSettingsFixture {
protected:
    void TearDown() override
    {
        if (m_store) {
            newsDB().setPlayoutSysAudio(nullptr);
            m_store->Close();
        }
        DatabaseSettingsFixture::TearDown();
    }
    void openStore()
    {
        m_store = std::make_shared<audiostore::DuzoRazAudio>();
        ASSERT_TRUE(m_store->Open(m_storeFolder.filePath("store"))) << m_store->LastError().toStdString();
        ASSERT_EQ(newsDB().setPlayoutSysAudio(m_store), 0);
    }
    std::shared_ptr<audiostore::DuzoRazAudio> m_store;
    QTemporaryDir m_storeFolder;
};

TEST_P(frmDatabaseSettingsChecksTest, OkRefusesWhatCannotBeSavedInTheCheckOrder)
{
    openStore();
    const QString highest = m_store->GetMaxCartNumber();
    using D = frmDatabaseSettings;
    const auto text = [](QLineEdit *D::*box, const QString &value) {
        return [box, value](D &d) { (d.*box)->setText(value); };
    };
    const auto both = [](std::function<void(D &)> a, std::function<void(D &)> b) {
        return [a, b](D &d) {
            a(d);
            b(d);
        };
    };
    const auto tick = [](QCheckBox *D::*box) { return [box](D &d) { (d.*box)->click(); }; };
    const auto updateOption = [](D &d) { d.listAudioSettings->setItemState("Audio.UpdateAudioWithStoryDetails", 1); };
    const QString twitterTooLong = "The combined Twitter Prefix and Suffix values constitute or exceed the maximum "
                                   "length for a Tweet (140 characters).  Reduce the length of one or both values.";
    const QString range = "Your Start Cart for your update range must be from 1 to " + highest;
    const QString images = "You have not specified the maximum number of images allowed to be attached to Stories.";
    const QString authors = "You must have an e-mail address for each WKX Web Author";
    const struct {
        const char *name;
        std::function<void(D &)> enter;
        QString refused; // empty: OK passes
        int tab = -1;
    } cases[] = {
        {"prefix 70 and suffix 70, Twitter off",
         both(text(&D::txtTwitterPrefix, QString(70, 'p')), text(&D::txtTwitterSuffix, QString(70, 's'))),
         twitterTooLong, 3},
        {"prefix 70 and suffix 69",
         both(text(&D::txtTwitterPrefix, QString(70, 'p')), text(&D::txtTwitterSuffix, QString(69, 's'))), {}},
        {"no story category",
         [](D &d) {
             auto copy = d.WorkingCopy(D::StoryCategories);
             while (copy->ChildCount() > 0)
                 copy->RemoveChild(copy->Child(1)->ItemNumber());
         },
         "You must create at least 1 Story Category!"},
        {"no priority",
         [](D &d) {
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
         both(text(&D::txtWKXRSSAuthorName, "Ann|Bob"), text(&D::txtWKXRSSAuthorEmail, "ann@example.com")), authors},
        {"one author, no address", text(&D::txtWKXRSSAuthorName, "Ann"), authors},
        {"no authors, no addresses", text(&D::txtWKXRSSAuthorName, ""), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reload();
        answerer->clear();
        c.enter(*dialog);
        const bool passed = dialog->CheckFields();
        EXPECT_EQ(passed, c.refused.isEmpty());
        const QStringList shown = messages();
        if (!c.refused.isEmpty()) {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown.first(), c.refused);
            if (c.tab >= 0)
                EXPECT_EQ(dialog->tbsOptions->currentIndex(), c.tab);
            if (c.tab == 3)
                EXPECT_EQ(dialog->tbsWKX->currentIndex(), 4);
        } else {
            EXPECT_TRUE(shown.isEmpty()) << shown.join(" / ").toStdString();
        }
    }
}

TEST_P(frmDatabaseSettingsChecksTest, AValidNoticeAddressWithoutEmailOnlyInforms)
{
    dialog->txtWKXPublishNotifyEmailAddress->setText("desk@example.com");
    EXPECT_TRUE(dialog->CheckFields());
    EXPECT_EQ(messages(), QStringList{"Warning: No emails will be sent when bulletins are published because you have "
                                      "not entered the details of an email server"});
}

NEWSROOM_ON_BOTH_ENGINES(frmDatabaseSettingsChecksTest);
