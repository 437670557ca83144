// The fields of the database settings dialog filled from an empty [Settings]
// table, and the rules by which they enable one another, count the tweet and
// filter keys.

#include "DatabaseSettingsFixture.h"

#include "newscore/publisher/cNewsWKX.h"
#include "newscore/settings/cNewsDBSettings.h"

#include "listsettings/uListSettings.h"
#include "webbrowser/uWebBrowser.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using newscore::admin::frmDatabaseSettings;

// Checks what the dialog shows when no settings are stored, and how its fields react to clicks,
// typed keys and help buttons. The tests drive the widgets of the fixture's dialog directly and
// read the result back from other widgets. A colour choice is queued on the answerer before the
// click that asks for it, and help texts are read back through messages(). Only the typing test
// shows the window, and it first brings forward the tab that holds the box.
class frmDatabaseSettingsFieldsTest : public DatabaseSettingsFixture {
protected:
    // Brings the tab (and inner tab) holding the widget to the front.
    void showTabOf(QWidget *widget)
    {
        // The outer tabs are handled before the inner ones. A box on the inner tabs lies below a
        // page of both, so both are switched; for any other box the inner tabs stay as they are.
        for (QTabWidget *tabs : {dialog->tbsOptions, dialog->tbsWKX})
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(widget))
                    tabs->setCurrentIndex(i);
    }
};

TEST_P(frmDatabaseSettingsFieldsTest, AnEmptySettingsTableShowsEveryDefault)
{
    // Template files, written in an order the listing must not keep.
    const QString templates = newsDB().WKX()->TemplatePath();
    ASSERT_TRUE(QDir().mkpath(templates));
    // The files stay empty because only their names are listed. Opening one for writing creates
    // it, and it closes when the QFile leaves the loop body.
    for (const char *name : {"storytemplate.htm", "bulletintemplate.htm", "a-list.htm"}) {
        QFile file(QDir(templates).filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The template lists have to be filled again now that the files exist. The reference below is
    // taken after this, so it refers to the dialog as reloaded.
    reload();
    frmDatabaseSettings &d = *dialog;

    const struct {
        QLineEdit *box;
        const char *text;
    } texts[] = {{d.txtUpdateCartRangeStart, "9001"},
                 {d.txtUpdateCartRangeEnd, "9999"},
                 {d.txtArchiveAudioStart, "9900"},
                 {d.txtArchiveAudioEnd, "9999"},
                 {d.txtImagesMax, "3"},
                 {d.txtImageWidth, "800"},
                 {d.txtImageHeight, "600"},
                 {d.txtEmailServer, ""},
                 {d.txtEmailPassword, ""},
                 {d.txtWKXPortNumber, "21"},
                 {d.txtWKXPublishedBaseLocation, "http://www.example.com/"},
                 {d.txtWKXBulletinStoryDestinationFilename, "news/bulletinstory?.htm"},
                 {d.txtWKXBulletinListDestinationFilename, "news/bulletin.htm"},
                 {d.txtWKXIndividualDestinationFilename, "news/story*.htm"},
                 {d.txtWKXRSSDestinationFilename, "news/news.xml"},
                 {d.txtWKXRSSSiteURL, "http://"},
                 {d.txtWKXRSSImageURL, "http://"},
                 {d.txtTwitterPrefix, ""}};
    // The object name is printed on failure, since the two texts alone would not tell which box is
    // wrong.
    for (const auto &row : texts)
        EXPECT_EQ(row.box->text(), row.text) << row.box->objectName().toStdString();

    const struct {
        QCheckBox *box;
        bool on;
    } checks[] = {{d.chkEnableEmail, false},     {d.chkEmailLogin, false},    {d.chkDisplayImages, true},
                  {d.chkMaxNumberImages, true},  {d.chkRestrictImageSize, false}, {d.chkTwitter, false},
                  {d.chkPublishImages, true},    {d.chkPublishAudio, true}};
    for (const auto &row : checks)
        EXPECT_EQ(row.box->isChecked(), row.on) << row.box->objectName().toStdString();

    const struct {
        controls::uListSettings *list;
        const char *key;
        int state;
    } items[] = {{d.listTextSettings, "Stories.WarnTitleNotWebTitleChanged", 1},
                 {d.listTextSettings, "Stories.WarnNoWebTitle", 0},
                 {d.listTextSettings, "SoundEx.Title", 1},
                 {d.listTextSettings, "SoundEx.Body", 0},
                 {d.listTextSettings, "Stories.StripEmptyEdgeParagraphs", 1},
                 {d.listAudioSettings, "Audio.WarnForAudioInCaptureRange", 1},
                 {d.listAudioSettings, "Audio.DeleteStoryAudio", 0},
                 {d.listAudioSettings, "Audio.UpdateStoriesWithAudioChanges", 1},
                 {d.ctlWKXSettings, "WarnIfMissingShortWebBody", 1},
                 {d.ctlSocialMediaOptions, "FacebookEnabled", 0},
                 {d.ctlAdvanced, "ReloadSettingsPrompt", 1}};
    for (const auto &row : items)
        EXPECT_EQ(row.list->ItemState(QLatin1String(row.key)), row.state) << row.key;

    EXPECT_EQ(d.comboWKXUploadType->currentText(), "ftp://");
    EXPECT_EQ(d.comboTwitterField->currentText(), "Web Title");
    // Prefix and suffix are both empty here, so the whole 140 characters of a tweet are left.
    EXPECT_EQ(d.lblTwitterCharsAvailableValue->text(), "140");
    EXPECT_EQ(d.lblCaptureAudioRange->text(),
              "(This information is not available until News Capture has been configured)");
    EXPECT_EQ(d.ctlNormalFont->DocumentText(), "Normal stories will appear in this Font");
    EXPECT_EQ(d.ctlNormalFont->SelectionFont().Name, "Tahoma");
    // The dialog is not shown in this test, so isVisible() would be false for every widget in it.
    // isHidden() tells whether this frame itself is hidden.
    EXPECT_TRUE(d.fraWKXIndividualList->isHidden());

    // Sorted by name, unlike the order in which the files were written above. All three lists must
    // show the same names.
    const QStringList names{"a-list.htm", "bulletintemplate.htm", "storytemplate.htm"};
    for (QComboBox *list : {d.comboWKXBulletinStoryTemplate, d.comboWKXBulletinListTemplate,
                            d.comboWKXIndividualStoryTemplate}) {
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->itemText(i);
        EXPECT_EQ(shown, names);
    }
    // The default is chosen by name and not by position: here it is the third entry, and in the
    // next list the second.
    EXPECT_EQ(d.comboWKXBulletinStoryTemplate->currentText(), "storytemplate.htm");
    EXPECT_EQ(d.comboWKXBulletinListTemplate->currentText(), "bulletintemplate.htm");
}

// One dialog is used throughout and each click toggles, so the clicks made so far decide whether a
// line switches a box on or off. Inserting or removing one changes the meaning of those after it.
TEST_P(frmDatabaseSettingsFieldsTest, TheRulesEnableTheFieldsTheirBoxesGovern)
{
    frmDatabaseSettings &d = *dialog;
    // E-mail: the login box decides the user name and password, but only
    // while e-mail is on.
    d.chkEnableEmail->click();
    EXPECT_TRUE(d.txtEmailServer->isEnabled());
    EXPECT_FALSE(d.txtEmailUsername->isEnabled());
    d.chkEmailLogin->click();
    EXPECT_TRUE(d.txtEmailUsername->isEnabled());
    EXPECT_TRUE(d.txtEmailPassword->isEnabled());
    d.chkEnableEmail->click();
    // The login box is still ticked at this point, but switching e-mail off greys it together with
    // the fields it governs.
    for (QWidget *w : std::initializer_list<QWidget *>{d.txtEmailServer, d.chkEmailLogin, d.txtEmailUsername,
                                                        d.txtEmailPassword})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    d.chkEnableEmail->click();
    // The tick survived while the box was grey, so the password comes back without another click
    // on the login box.
    EXPECT_TRUE(d.txtEmailPassword->isEnabled());

    // Images: clearing greys everything, ticking restores each part by its box.
    d.chkRestrictImageSize->click();
    EXPECT_TRUE(d.txtImageWidth->isEnabled());
    // This box starts ticked, so the click clears it, and the size fields enabled just before are
    // greyed again.
    d.chkDisplayImages->click();
    for (QWidget *w : std::initializer_list<QWidget *>{d.txtImagesMax, d.txtImageWidth, d.txtImageHeight,
                                                        d.lblImageWidthDesc, d.cmdImageBackcolour})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // The colour sample gives up its white while images are off and gets it back further down, so
    // the stored colour is not lost by greying it.
    EXPECT_NE(d.picImageBackcolour->palette().color(QPalette::Window), QColor(Qt::white));
    d.chkDisplayImages->click();
    // Clears the maximum while images are on. The off and on that follow must then bring back the
    // size fields, whose box is still ticked, but not the maximum.
    d.chkMaxNumberImages->click();
    d.chkDisplayImages->click();
    d.chkDisplayImages->click();
    EXPECT_FALSE(d.txtImagesMax->isEnabled());
    EXPECT_TRUE(d.txtImageWidth->isEnabled());
    EXPECT_EQ(d.picImageBackcolour->palette().color(QPalette::Window), QColor(Qt::white));

    // A cancelled colour chooser changes nothing; a chosen colour is kept.
    answerer->answer(QVariant());
    d.cmdImageBackcolour->click();
    EXPECT_EQ(d.ImageBackColour(), 0xFFFFFF);
    // Has to be queued before the click, because the click opens the chooser and the answer must
    // be waiting for it.
    answerer->answer(QColor(0, 0, 255));
    d.cmdImageBackcolour->click();
    // Red sits in the lowest byte and blue in the third, so pure blue, QColor(0, 0, 255), becomes
    // 255 * 65536 = 0xFF0000.
    EXPECT_EQ(d.ImageBackColour(), 0xFF0000);

    // Upload type: "file:" browses, "ftp://" has a port; the texts stay.
    d.txtWKXUsername->setText(QStringLiteral("web"));
    d.comboWKXUploadType->setCurrentIndex(1);
    EXPECT_TRUE(d.txtWKXPortNumber->isHidden());
    EXPECT_FALSE(d.cmdWKXBrowseDestination->isHidden());
    EXPECT_FALSE(d.txtWKXUsername->isEnabled());
    d.comboWKXUploadType->setCurrentIndex(0);
    EXPECT_FALSE(d.txtWKXPortNumber->isHidden());
    EXPECT_TRUE(d.cmdWKXBrowseDestination->isHidden());
    EXPECT_EQ(d.txtWKXUsername->text(), "web");

    // Twitter: the hour tags count two characters, in any case.
    d.chkTwitter->click();
    EXPECT_TRUE(d.txtTwitterPrefix->isEnabled());
    d.txtTwitterPrefix->setText(QStringLiteral("News at <nexthour12>: "));
    // The box keeps the tag as typed: 8 characters of "News at ", 12 of the tag and 2 after it
    // make 22. Counted as two characters, the tag brings the length to 8 + 2 + 2 = 12, which
    // leaves 140 - 12 = 128.
    EXPECT_EQ(d.txtTwitterPrefix->text().size(), 22);
    EXPECT_EQ(d.lblTwitterPrefixLen->text(), "(12 characters)");
    EXPECT_EQ(d.lblTwitterCharsAvailableValue->text(), "128");
    d.txtTwitterSuffix->setText(QString(130, QLatin1Char('x')));
    // The count may fall below zero and is not held at it: 128 - 130 = -2.
    EXPECT_EQ(d.lblTwitterCharsAvailableValue->text(), "-2");
}

// Keys are sent one at a time because the filter acts on typing, which setText would bypass. A
// refused key is dropped and the rest still arrive, so "9a0-1" leaves "901".
TEST_P(frmDatabaseSettingsFieldsTest, NumberBoxesTakeDigitsOnlyAndThePortNoMoreThan65535)
{
    frmDatabaseSettings &d = *dialog;
    d.show();
    // For the port the value decides as well as the character: after "6553" a 6 would make 65536
    // and is dropped, while a 5 makes 65535 and is kept.
    const struct {
        QLineEdit *box;
        const char *typed;
        const char *kept;
    } cases[] = {{d.txtUpdateCartRangeStart, "9a0-1", "901"},
                 {d.txtImagesMax, "x12", "12"},
                 {d.txtArchiveAudioEnd, "1.5", "15"},
                 {d.txtWKXPortNumber, "65536", "6553"},
                 {d.txtWKXPortNumber, "65535", "65535"}};
    for (const auto &c : cases) {
        showTabOf(c.box);
        // The boxes hold defaults such as "9001", which would otherwise mix with the typed digits.
        c.box->clear();
        c.box->setFocus();
        QTest::keyClicks(c.box, QLatin1String(c.typed));
        EXPECT_EQ(c.box->text(), c.kept) << c.typed;
    }
    // A text box outside the filter takes every key.
    d.chkTwitter->click();
    showTabOf(d.txtTwitterUsername);
    d.txtTwitterUsername->clear();
    QTest::keyClicks(d.txtTwitterUsername, QStringLiteral("a1-b"));
    EXPECT_EQ(d.txtTwitterUsername->text(), "a1-b");
}

TEST_P(frmDatabaseSettingsFieldsTest, HelpButtonsExplainTheFileNameCodesAndTweetTags)
{
    // Twitter is off by default. It is switched on before its help button is used, because click()
    // does nothing on a disabled button.
    dialog->chkTwitter->click();
    dialog->cmdWKXFilenameHelp[1]->click();
    dialog->cmdWKXFilenameHelp[4]->click();
    dialog->cmdTwitterInfo[0]->click();
    const QStringList shown = messages();
    // The texts arrive in the order of the clicks above. The size has to be asserted before they
    // are read by index.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown[0].contains("\n\t@M will be replaced with the month in 2 digits - i.e. '01'"));
    EXPECT_TRUE(shown[1].endsWith("\n\n\thttp://www.example.com/news/"));
    EXPECT_TRUE(shown[2].contains("\t\n<NEXTHOUR24> - Inserts the Next Hour using the 24 hour clock"));
}

NEWSROOM_ON_BOTH_ENGINES(frmDatabaseSettingsFieldsTest);
