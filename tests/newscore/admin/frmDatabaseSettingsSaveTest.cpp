// The database settings dialog shown from the news database object and
// saved: everything in one transaction, the SoundEx rewrite when a SoundEx
// option was switched on, the restart note, and the secrets.

#include "DatabaseSettingsFixture.h"

#include "newscore/admin/frmSendToDetails.h"
#include "newscore/publisher/cNewsWKX.h"
#include "newscore/settings/cNewsDBSettings.h"
#include "newscore/storage/StoryTextChecks.h"

#include "listsettings/uListSettings.h"
#include "services/Interaction.h"
#include "utility/GlobalUtility.h"
#include "utility/UtilityObjects.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QToolButton>

using newscore::admin::frmDatabaseSettings;
using newscore::admin::frmSendToDetails;

namespace {

// Saves the dialog the way the program does, through DisplaySettings, and then reads the tables to
// see what was written. Each test passes in a function that edits the dialog and closes it, so the
// checks after showAndDo see the finished result. Answers to questions must be queued before the
// dialog is shown. The cases cover a full save, a refused SoundEx rewrite, cancelling, a failing
// statement, and how passwords and other fields are converted.
const QString kRestartNote = "NOTE: If you have any other Orvella News or Orvella News Capture workstations, you "
                             "should restart them now so they can read the new settings from the database.";

} // namespace

class frmDatabaseSettingsSaveTest : public DatabaseSettingsFixture {
protected:
    // Shows the dialog as the main window does and runs `act` on it.
    void showAndDo(std::function<void(frmDatabaseSettings *)> act)
    {
        // Registered first because the callback has to be waiting when DisplaySettings shows the
        // dialog. The callback must close it by OK, Cancel or a close event. False is expected
        // back in every case, after a save as well as after a cancel.
        testwindows::whenShown<frmDatabaseSettings>(std::move(act));
        EXPECT_FALSE(newsDB().DisplaySettings());
    }
    void addStory(const QString &title, const QString &body)
    {
        // Leaves the SoundEx columns unset, so any code found in them later was written by the
        // save.
        ASSERT_TRUE(db().exec(R"(INSERT INTO "Stories" ("GUID", "Title", "Body", "WebBody") VALUES (?, ?, ?, ?))",
                              {ql::globalUtility().NewGUID(), title, body, QString()}))
            << db().lastError().toStdString();
    }
    bool askedSoundEx() const
    {
        // Compares the opening words only, so the rest of the question may change without breaking
        // the tests.
        for (const QString &shown : messages())
            if (shown.startsWith("Because of the changes to the story text settings"))
                return true;
        return false;
    }
};

TEST_P(frmDatabaseSettingsSaveTest, OkSavesEveryChangeAndRewritesTheSoundExCodes)
{
    addStory("Flood warning", "<p>Rivers <b>rising</b> fast</p>");
    addStory("Quiet night", "plain words");
    QTemporaryDir sendFolder;
    const QString stampBefore = setting("Settings.LastChanged");
    // Queued before the dialog is shown, because the question comes up while OK is still being
    // handled.
    answerer->answer(services::vbYes); // the SoundEx question
    showAndDo([&](frmDatabaseSettings *d) {
        d->txtWKXPortNumber->setText("2121");
        // This option is 0 by default, so setting it to 1 counts as switching it on and brings up
        // the question.
        d->listTextSettings->setItemState("SoundEx.Body", 1);
        testwindows::whenShown<frmSendToDetails>([&](frmSendToDetails *s) {
            s->txtDescription->setText("Studio B");
            s->txtFilePath->setText(sendFolder.path());
            s->cmdOK->click();
        });
        d->cmdAddSendTo->click();
        d->cmdOK->click();
    });

    EXPECT_EQ(setting("WKX.PortNumber"), "2121");
    EXPECT_NE(setting("Settings.LastChanged"), stampBefore);
    EXPECT_EQ(setting("Stories.SoundExBody"), "1");
    EXPECT_EQ(column(R"(SELECT "Description" || '|' || "FilePath" FROM "SendTo")"),
              QStringList{"Studio B|" + sendFolder.path()});
    // Both queries order by title, so the same index means the same story in the two lists.
    const QStringList bodies = column(R"(SELECT "Body" FROM "Stories" ORDER BY "Title")");
    const QStringList codes = column(R"(SELECT "BodySoundEx" FROM "Stories" ORDER BY "Title")");
    ASSERT_EQ(codes.size(), 2);
    // The expected code is worked out from the body without its markup, so tags such as those
    // around "rising" must not influence the stored one.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(codes[i], ql::globalUtility().SoundEx(newscore::StoryTextChecks::PlainText(bodies[i]), true));
    // Both stories have an empty web body and must end up without a code for it. COALESCE lets a
    // null and an empty string count alike.
    EXPECT_EQ(column(R"(SELECT COALESCE("WebBodySoundEx", '') FROM "Stories")"), (QStringList{"", ""}));
    EXPECT_EQ(messages().last(), kRestartNote);

    // The highlight font's name survives the save and a reload.
    const QString font = newsDB().Settings()->StoryHighlightFont().Name;
    // Reads the settings from the database again; without it the comparison would only see the
    // value still held in memory.
    ASSERT_TRUE(newsDB().Settings()->LoadSettings());
    EXPECT_EQ(newsDB().Settings()->StoryHighlightFont().Name, font);
    EXPECT_FALSE(font.isEmpty());
}

// The rows share one database and are not reset, so each starts from what the row before it saved.
// An answer is queued only for the row that should ask; in the other two the answer column is
// unused.
TEST_P(frmDatabaseSettingsSaveTest, OnlySwitchingASoundExOptionOnAsksAndNoLeavesTheStories)
{
    addStory("Flood warning", "<p>Rivers rising</p>");
    const QStringList before = dump();
    const struct {
        const char *name;
        const char *item;
        int state;
        bool asks;
        int answer;
    } cases[] = {{"no change", nullptr, 0, false, services::vbOK},
                 {"an option switched off", "SoundEx.Title", 0, false, services::vbOK},
                 {"an option switched on, No", "SoundEx.Notes", 1, true, services::vbNo}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        answerer->clear();
        if (c.asks)
            answerer->answer(c.answer);
        showAndDo([&](frmDatabaseSettings *d) {
            if (c.item)
                d->listTextSettings->setItemState(QLatin1String(c.item), c.state);
            d->cmdOK->click();
        });
        EXPECT_EQ(askedSoundEx(), c.asks);
        EXPECT_EQ(messages().last(), kRestartNote);
        // No row may produce a code: two never ask, and the third is answered with No.
        EXPECT_EQ(column(R"(SELECT COALESCE("BodySoundEx", '') FROM "Stories")"), QStringList{""});
    }
    // No refuses only the rewrite of the stories; the option itself is still saved.
    EXPECT_EQ(setting("Stories.SoundExNotes"), "1");
    EXPECT_NE(dump(), before);
}

TEST_P(frmDatabaseSettingsSaveTest, CancelAndTheCloseBoxLeaveEveryTableAsItWas)
{
    const QStringList before = dump();
    const std::vector<std::function<void(frmDatabaseSettings *)>> ways{
        [](frmDatabaseSettings *d) { d->cmdCancel->click(); },
        [](frmDatabaseSettings *d) {
            QCloseEvent close;
            QCoreApplication::sendEvent(d, &close);
        },
    };
    for (const auto &way : ways) {
        showAndDo([&way](frmDatabaseSettings *d) {
            d->txtWKXPortNumber->setText("2121");
            // Would bring up the SoundEx question if the dialog were saved, so the empty message
            // list below also shows that no part of the save was started.
            d->listTextSettings->setItemState("SoundEx.Body", 1);
            way(d);
        });
        EXPECT_EQ(dump(), before);
        EXPECT_TRUE(messages().isEmpty());
    }
}

TEST_P(frmDatabaseSettingsSaveTest, AFailedStepRollsEverythingBackAndIsReportedAfterwards)
{
    QTemporaryDir sendFolder;
    const QStringList before = dump();
    const QString liveName = newsDB().StoryCategories()->Child(1)->Description();
    // Makes the insert of the new send-to entry fail, so that the other changes made in the dialog
    // have to be undone with it.
    refuseStatements("INSERT", "SendTo");
    showAndDo([&](frmDatabaseSettings *d) {
        d->WorkingCopy(frmDatabaseSettings::StoryCategories)->Child(1)->setDescription("Renamed");
        d->txtWKXPortNumber->setText("2121");
        testwindows::whenShown<frmSendToDetails>([&](frmSendToDetails *s) {
            s->txtFilePath->setText(sendFolder.path());
            s->cmdOK->click();
        });
        d->cmdAddSendTo->click();
        d->cmdOK->click();
    });
    EXPECT_EQ(dump(), before);
    // Comparing the tables is not enough: the category tree and the port held in memory must also
    // keep their old values after the rollback.
    EXPECT_EQ(newsDB().StoryCategories()->Child(1)->Description(), liveName);
    EXPECT_EQ(quint16(newsDB().WKX()->Portnumber()), 21);
    const QStringList shown = messages();
    // The failure is the only message, so the restart note does not appear after a save that was
    // rolled back.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains("saving the database settings")) << shown.first().toStdString();
    EXPECT_TRUE(shown.first().contains("refused by the test")) << shown.first().toStdString();
}

TEST_P(frmDatabaseSettingsSaveTest, PasswordsAreWrittenOnlyWhenTypedAndNeverTrimmed)
{
    const auto passwordRows = [this] {
        return column(R"(SELECT "Item" FROM "Settings" WHERE "Item" LIKE '%Password')");
    };
    showAndDo([](frmDatabaseSettings *d) { d->cmdOK->click(); });
    // An untouched password box writes no row at all, not even an empty one.
    EXPECT_TRUE(passwordRows().isEmpty());

    showAndDo([](frmDatabaseSettings *d) {
        d->chkEnableEmail->click();
        d->txtEmailServer->setText("smtp.example.com");
        d->chkEmailLogin->click();
        d->txtEmailUsername->setText("  desk  ");
        d->txtEmailPassword->setText("  two spaces  ");
        d->cmdOK->click();
    });
    // The user name loses the spaces around it, while the password typed the same way keeps its
    // own, as the reload below shows.
    EXPECT_EQ(setting("Email.UserName"), "desk");
    const QString stored = setting("Email.Password");
    // The stored value must not hold the password as readable text; only after loading does it
    // come back as typed, spaces included.
    EXPECT_FALSE(stored.contains("two spaces"));
    ASSERT_TRUE(newsDB().Settings()->LoadSettings());
    EXPECT_EQ(newsDB().Settings()->EmailPassword(), "  two spaces  ");

    // Shown again, the password stays hidden and an untouched box keeps it.
    showAndDo([](frmDatabaseSettings *d) {
        EXPECT_TRUE(d->txtEmailPassword->text().isEmpty());
        EXPECT_FALSE(d->txtEmailPassword->placeholderText().isEmpty());
        d->cmdOK->click();
    });
    // Compared with the stored form, so an empty box must leave the row exactly as it was and not
    // blank it.
    EXPECT_EQ(setting("Email.Password"), stored);
}

TEST_P(frmDatabaseSettingsSaveTest, TheSavedFieldsFollowTheirConversions)
{
    showAndDo([](frmDatabaseSettings *d) {
        d->chkTwitter->click();
        d->txtTwitterUsername->setText("@newsdesk");
        d->chkMaxNumberImages->click(); // off: no maximum
        d->comboTwitterField->setCurrentIndex(3);
        d->cmdOK->click();
    });
    // The leading "@" is dropped on saving: "@newsdesk" is stored as "newsdesk".
    EXPECT_EQ(setting("Twitter.Username"), "newsdesk");
    EXPECT_EQ(setting("Twitter.PostField"), "3");
    // A cleared maximum box is stored as 0. On reload that 0 clears the box again, and the number
    // field shows its default of 3 instead of the 0.
    EXPECT_EQ(setting("Stories.MaxImages"), "0");
    reload();
    EXPECT_FALSE(dialog->chkMaxNumberImages->isChecked());
    EXPECT_EQ(dialog->txtImagesMax->text(), "3");

    // A stored field outside the list shows no entry and is kept.
    ASSERT_TRUE(db().exec(R"(UPDATE "Settings" SET "Value" = '7' WHERE "Item" = 'Twitter.PostField')"));
    // The row was changed behind the settings object, which has to read it again before the dialog
    // can show it.
    ASSERT_TRUE(newsDB().Settings()->LoadSettings());
    showAndDo([](frmDatabaseSettings *d) {
        EXPECT_EQ(d->comboTwitterField->currentIndex(), -1);
        d->cmdOK->click();
    });
    // With no entry selected the index is -1. Saving must keep the stored 7 and not replace it
    // with that index.
    EXPECT_EQ(setting("Twitter.PostField"), "7");
}

NEWSROOM_ON_BOTH_ENGINES(frmDatabaseSettingsSaveTest);
