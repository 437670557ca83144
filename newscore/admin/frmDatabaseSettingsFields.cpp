// The fields of the database settings dialog other than the trees: how each
// is filled from the settings, the publisher and its RSS writer, and how it
// is written back.

#include "frmDatabaseSettings.h"

#include "PreviewFonts.h"

#include "newscore/newsdb/cNewsDB.h"
#include "newscore/publisher/cNewsWKX.h"
#include "newscore/publisher/cRSSWriter.h"
#include "newscore/settings/cNewsDBSettings.h"

#include "listsettings/uListSettings.h"
#include "trace/Trace.h"
#include "webbrowser/uWebBrowser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>

namespace newscore::admin {

namespace {

using S = cNewsDBSettings;

// One row ties a list entry to the getter and setter of its setting, so fillList and storeList
// work from the same table and cannot drift apart. A new setting needs only a new row; its key
// must differ from the others in its list, because storeList finds the tick again by that key.
struct ListItem {
    const char *group;        // a new group starts where this is set
    const char *groupCaption;
    const char *key;
    const char *caption;
    // Pointers to members of cNewsDBSettings, called on the settings object given to fillList or
    // storeList.
    bool (S::*get)() const;
    void (S::*set)(bool);
    // Marks the rows whose switching on storeList reports to its caller; rows that leave it out
    // get false.
    bool soundEx = false;
};

// The rows appear in this order, and a row with a null group falls under the last group named
// above it. Moving a row past such a group line therefore changes the heading it is shown under.
const ListItem kTextSettings[] = {
    {"STORYWARNINGS", "Warn when saving a story if:", "Stories.WarnTitleNotWebTitleChanged",
     "The Title has been changed, but not the Web Title.", &S::WarnTitleNotWebTitleChanged,
     &S::setWarnTitleNotWebTitleChanged},
    {nullptr, nullptr, "Stories.WarnBodyNotWebBodyChanged", "The main body has been changed, but not the Web Body.",
     &S::WarnBodyNotWebBodyChanged, &S::setWarnBodyNotWebBodyChanged},
    {nullptr, nullptr, "Stories.WarnNoBody", "There is no main Story Body.", &S::WarnNoBody, &S::setWarnNoBody},
    {nullptr, nullptr, "Stories.WarnNoAudioOutCue", "There is no Out Cue entered.", &S::WarnNoAudioOutCue,
     &S::setWarnNoAudioOutCue},
    {nullptr, nullptr, "Stories.WarnNoWebTitle", "There is no Web Story Title.", &S::WarnNoWebTitle,
     &S::setWarnNoWebTitle},
    {nullptr, nullptr, "Stories.WarnNoWebSubTitle", "There is no Web Story Sub Title.", &S::WarnNoWebSubTitle,
     &S::setWarnNoWebSubTitle},
    {nullptr, nullptr, "Stories.WarnNoWebBody", "There is no Web Story Body.", &S::WarnNoWebBody, &S::setWarnNoWebBody},
    {nullptr, nullptr, "Stories.WarnNoWebShortBody", "There is no Web Story Body (Short Summary).",
     &S::WarnNoWebShortBody, &S::setWarnNoWebShortBody},
    {"SOUNDEX", "Save Stories with 'SoundEx' information to help searching with misspelt words:", "SoundEx.Title",
     "For the main Story Title.", &S::SoundExTitle, &S::setSoundExTitle, true},
    {nullptr, nullptr, "SoundEx.Body", "For the main Story Body.", &S::SoundExBody, &S::setSoundExBody, true},
    {nullptr, nullptr, "SoundEx.WebTitle", "For the Web Story Title.", &S::SoundExWebTitle, &S::setSoundExWebTitle,
     true},
    {nullptr, nullptr, "SoundEx.WebSubTitle", "For the Web Story Sub Title.", &S::SoundExWebSubTitle,
     &S::setSoundExWebSubTitle, true},
    {nullptr, nullptr, "SoundEx.WebBody", "For the Web Story Body.", &S::SoundExWebBody, &S::setSoundExWebBody, true},
    {nullptr, nullptr, "SoundEx.WebBodyShort", "For the Web Story Body (Short Summary).", &S::SoundExWebBodyShort,
     &S::setSoundExWebBodyShort, true},
    {nullptr, nullptr, "SoundEx.Notes", "For the Story Notes.", &S::SoundExNotes, &S::setSoundExNotes, true},
    {"GENERAL", "When saving a story:", "Stories.StripEmptyEdgeParagraphs",
     "Remove empty paragraphs at the start and end of the main and internet bodies.", &S::StripEmptyEdgeParagraphs,
     &S::setStripEmptyEdgeParagraphs},
};

// CheckFields also looks up "Audio.UpdateAudioWithStoryDetails" and "Audio.DeleteStoryAudio" by
// their literal keys, so renaming either here means renaming it there as well.
const ListItem kAudioSettings[] = {
    {"WarnForAudioInCaptureRange", "When Opening a story:", "Audio.WarnForAudioInCaptureRange",
     "Warn user when Stories have audio that is in the Capture Range", &S::WarnForAudioInCaptureRange,
     &S::setWarnForAudioInCaptureRange},
    {"SavingStories", "When saving a story:", "Audio.UpdateAudioWithStoryDetails",
     "Automatically update its carts that are in the range below with the story's information",
     &S::UpdateAudioWithStoryDetails, &S::setUpdateAudioWithStoryDetails},
    {"DeletingStories", "When deleting a story:", "Audio.DeleteStoryAudio",
     "Delete any carts in the range below associated with that story (and only that story)", &S::DeleteStoryAudio,
     &S::setDeleteStoryAudio},
    {"ChangingAudio", "When moving or deleting an Audio Cart:", "Audio.UpdateStoriesWithAudioChanges",
     "Change or remove the link to that cart from any stories that use it", &S::UpdateStoriesWithAudioChanges,
     &S::setUpdateStoriesWithAudioChanges},
    {"RecordingAudio", "When Recording/Importing new Audio:", "Audio.AlwaysCreatePeakFiles",
     "Always create a waveform preview file regardless of DarirArer settings", &S::AlwaysCreatePeakFiles,
     &S::setAlwaysCreatePeakFiles},
};

// Each row opens its own group. These settings belong to cNewsDBSettings, so they are filled and
// stored even when there is no web publisher.
const ListItem kSocialMedia[] = {
    {"AUDIOBOOM", "audioBoom Options:", "AudioBooEnabled", "Allow stories to be posted to audioBoom",
     &S::AudioBooEnabled, &S::setAudioBooEnabled},
    {"FACEBOOK", "Facebook Options:", "FacebookEnabled", "Allow stories to be posted to Facebook",
     &S::FacebookEnabled, &S::setFacebookEnabled},
};

// The counterpart of ListItem for the publisher: these flags are plain data members of cNewsWKX,
// so one pointer to a member serves for both reading and writing.
struct PublishWarning {
    const char *key;
    const char *caption;
    bool cNewsWKX::*field;
};

// LoadFields shows these under a single group and StoreFields reads them back by the same keys, so
// both loops follow any row added here.
const PublishWarning kPublishWarnings[] = {
    {"WarnIfMissingWebTitle", "There is no Web Story Title.", &cNewsWKX::WarnIfMissingWebTitle},
    {"WarnIfMissingWebSubTitle", "There is no Web Story Sub Title.", &cNewsWKX::WarnIfMissingWebSubTitle},
    {"WarnIfMissingWebBody", "There is no Web Story Body.", &cNewsWKX::WarnIfMissingWebBody},
    {"WarnIfMissingShortWebBody", "There is no Web Story Body (Short Summary)", &cNewsWKX::WarnIfMissingShortWebBody},
};

// The array size is deduced from the table, so a table can grow without a count to keep in step.
template <size_t N> void fillList(controls::uListSettings *list, const ListItem (&items)[N], const S &settings)
{
    // Clearing first keeps a second load from adding every entry twice.
    list->Clear();
    // The group carries over from row to row, which is why the first row of each table must name
    // one: otherwise its items would be added with a null group.
    QTreeWidgetItem *group = nullptr;
    for (const ListItem &item : items) {
        if (item.group)
            group = list->AddGroup(QLatin1String(item.group), QString::fromUtf8(item.groupCaption));
        list->AddItem(group, QLatin1String(item.key), QString::fromUtf8(item.caption), (settings.*item.get)() ? 1 : 0);
    }
}

template <size_t N>
void storeList(const controls::uListSettings *list, const ListItem (&items)[N], S &settings, bool *soundExOn = nullptr)
{
    // Every row is written back, changed or not. A state that is not above 0 is stored as off.
    for (const ListItem &item : items) {
        const bool on = list->ItemState(QLatin1String(item.key)) > 0;
        // The old value has to be read before the setter below replaces it, or the change could
        // not be seen. If SoundEx.Title was off and is now ticked, the flag is raised; if it was
        // on already, the flag stays as it was. The flag is never lowered here, so the caller must
        // start it at false.
        if (soundExOn && item.soundEx && on && !(settings.*item.get)())
            *soundExOn = true;
        (settings.*item.set)(on);
    }
}

void setChecked(QCheckBox *box, bool on)
{
    box->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// The number of the leading digits of a box; an empty box gives 0.
int64_t leadingNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    int64_t value = 0;
    for (QChar c : trimmed) {
        if (!c.isDigit())
            break;
        value = value * 10 + c.digitValue();
        // The limit lets callers cast the result to int32_t without wrapping: "4294967295" is
        // still 429496729 after nine digits, passes the limit at the tenth and returns 2147483647.
        if (value > std::numeric_limits<int32_t>::max())
            return std::numeric_limits<int32_t>::max();
    }
    return value;
}

// The list must be filled first, by FillTemplateLists. An empty name leaves the list as it stands,
// which after that call is with nothing selected.
void selectTemplate(QComboBox *list, const QString &name)
{
    // The match is on the whole name and on case. A name that is not in the list gives -1 from
    // findText, which clears the selection.
    if (!name.isEmpty())
        list->setCurrentIndex(list->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

const QString kNormalSample = QStringLiteral("Normal stories will appear in this Font");
// This is shown only as a placeholder, never as the text of the box, so StoreFields still finds
// the box empty and keeps the stored password.
const QString kStoredPassword = QStringLiteral("(stored - type to replace)");

} // namespace

// Needs m_settings to be set, since it is dereferenced without a test. LoadFields does not fill
// the e-mail fields, so a full load needs this call too.
void frmDatabaseSettings::LoadEmailFields()
{
    cNewsDBSettings &s = *m_settings;
    setChecked(chkEnableEmail, s.EmailEnabled());
    txtEmailServer->setText(s.EmailServer());
    setChecked(chkEmailLogin, s.EmailServerLogin());
    txtEmailUsername->setText(s.EmailUserName());
    // The password itself is never shown: typing replaces it.
    txtEmailPassword->clear();
    txtEmailPassword->setPlaceholderText(s.EmailPassword().isEmpty() ? QString() : kStoredPassword);
    // Setting a check state from code is not a click in Qt, so the handler is called by hand,
    // after the boxes have their values.
    chkEnableEmail_Click();
}

// Without a database or publisher the folder is empty, and the lists and path labels are then
// emptied as well.
void frmDatabaseSettings::FillTemplateLists()
{
    const QString folder = m_newsDB && m_newsDB->WKX() ? m_newsDB->WKX()->TemplatePath() : QString();
    QStringList names;
    // The test matters because a QDir with an empty path stands for the current directory, whose
    // files would otherwise be offered as templates.
    if (!folder.isEmpty())
        names = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (QComboBox *list : {comboWKXBulletinStoryTemplate, comboWKXBulletinListTemplate,
                            comboWKXIndividualStoryTemplate, comboWKXIndividualListTemplate}) {
        list->clear();
        list->addItems(names);
        // A combo box selects its first entry when an empty one is filled. Undoing that keeps a
        // template that was never chosen from looking chosen, and from being stored as if it were.
        list->setCurrentIndex(-1);
    }
    for (QLabel *path : lblWKXPath)
        path->setText(QDir::toNativeSeparators(folder));
}

// Values go into the controls first and the click handlers run after them, so the handlers see the
// loaded state. Needs m_settings; the web fields are left untouched when there is no publisher.
void frmDatabaseSettings::LoadFields()
{
    cNewsDBSettings &s = *m_settings;
    // Fonts and highlight words.
    showSample(ctlNormalFont, kNormalSample, s.StoryBodyFont());

    fillList(listTextSettings, kTextSettings, s);
    fillList(listAudioSettings, kAudioSettings, s);
    txtUpdateCartRangeStart->setText(QString::number(s.AlterAudioRangeStart()));
    txtUpdateCartRangeEnd->setText(QString::number(s.AlterAudioRangeEnd()));
    txtArchiveAudioStart->setText(QString::number(s.ArchiveAudioRangeStart()));
    txtArchiveAudioEnd->setText(QString::number(s.ArchiveAudioRangeEnd()));
    // The capture range is Capture's to keep; read as it stands.
    lblCaptureAudioRange->setText(tr("(This information is not available until News Capture has been configured)"));
    const int64_t captureStart = s.DatabaseSetting(QStringLiteral("Audio.CaptureRangeStart"), 0).toLongLong();
    // Both ends must be above 0 before the text set above is replaced: a start of 100 with an end
    // of 0 still shows the range as not available.
    if (captureStart > 0) {
        const int64_t captureEnd = s.DatabaseSetting(QStringLiteral("Audio.CaptureRangeEnd"), 0).toLongLong();
        if (captureEnd > 0)
            lblCaptureAudioRange->setText(tr("From Cart %1 to %2").arg(captureStart).arg(captureEnd));
    }

    // Images.
    setChecked(chkDisplayImages, s.DisplayImagesPanel());
    // A maximum below 1 means no limit: 0 gives an unticked box with 3 offered as a starting
    // value, 5 gives a ticked box with 5. StoreFields writes 0 again for an unticked box.
    setChecked(chkMaxNumberImages, s.MaxImages() >= 1);
    txtImagesMax->setText(s.MaxImages() >= 1 ? QString::number(s.MaxImages()) : QStringLiteral("3"));
    setChecked(chkRestrictImageSize, s.FixedImageSize());
    txtImageWidth->setText(QString::number(s.ImageWidth()));
    txtImageHeight->setText(QString::number(s.ImageHeight()));
    // The colour is kept in the dialog until StoreFields writes it back, so a change made
    // meanwhile does not reach the settings.
    m_imageBackColour = s.ImageBackColour();
    chkDisplayImages_Click();
    chkRestrictImageSize_Click();

    // Twitter and the other social media.
    setChecked(chkTwitter, s.TwitterEnabled());
    txtTwitterUsername->setText(s.TwitterUsername());
    const int postField = s.TwitterPostField();
    // Only 0 to 4 are taken as entries of the list; another value, such as 7, leaves nothing
    // selected.
    comboTwitterField->setCurrentIndex(postField >= 0 && postField <= 4 ? postField : -1);
    txtTwitterPrefix->setText(s.TwitterPrefix());
    txtTwitterSuffix->setText(s.TwitterSuffix());
    txtTwitterPrefix_Change();
    txtTwitterSuffix_Change();
    chkTwitter_Click();
    fillList(ctlSocialMediaOptions, kSocialMedia, s);

    // The web publisher and its feed.
    FillTemplateLists();
    cNewsWKX *wkx = m_newsDB ? m_newsDB->WKX() : nullptr;
    if (wkx) {
        qlGeneral::WriteTrace(QStringLiteral("Loading WKX Settings"), qlGeneral::kTraceEntryLevel);
        ctlWKXSettings->Clear();
        QTreeWidgetItem *group = ctlWKXSettings->AddGroup(QStringLiteral("PUBLISHWARNINGS"),
                                                          tr("Warn when Publishing a story if:"));
        // The member access binds tighter than the conditional, so this reads the flag named by
        // the row and turns it into state 1 or 0.
        for (const PublishWarning &warning : kPublishWarnings)
            ctlWKXSettings->AddItem(group, QLatin1String(warning.key), QString::fromUtf8(warning.caption),
                                    wkx->*warning.field ? 1 : 0);
        txtWKXPublishNotifyEmailAddress->setText(wkx->PublishNotifyEmailAddress);
        setChecked(chkPublishImages, wkx->PublishImages);
        setChecked(chkPublishAudio, wkx->PublishAudio);
        // The dialog works on its own m_publishFormat, filled through the format string, so the
        // publisher's format stays unchanged until StoreFields copies the string back. Without a
        // publisher format, m_publishFormat keeps what it already held.
        if (wkx->PublishAudioFormat())
            m_publishFormat.setFormatString(wkx->PublishAudioFormat()->FormatString());
        lblPublishAudioFormat->setText(m_publishFormat.Description() + QLatin1Char(' '));
        chkPublishAudio_Click();
        // The first entry is the fallback: it stays selected when findData returns -1 because the
        // stored type has no entry in the list.
        comboWKXUploadType->setCurrentIndex(0);
        const int typeAt = comboWKXUploadType->findData(wkx->DestinationType());
        if (typeAt >= 0)
            comboWKXUploadType->setCurrentIndex(typeAt);
        // Runs before the destination, port and login boxes are filled, so the stored values have
        // the last word over anything the handler puts there.
        comboWKXUploadType_Change();
        txtWKXDestination->setText(wkx->DestinationLocation());
        // The port is kept in a signed 16-bit value, so ports above 32767 come back negative:
        // 50000 is held as -15536, and the cast to quint16 turns it into 50000 again.
        txtWKXPortNumber->setText(QString::number(quint16(wkx->Portnumber())));
        txtWKXUsername->setText(wkx->Username());
        txtWKXPassword->clear();
        // As with the e-mail password, the user sees only that one is stored, not what it is.
        txtWKXPassword->setPlaceholderText(wkx->Password().isEmpty() ? QString() : kStoredPassword);
        txtWKXPublishedBaseLocation->setText(wkx->PublishedBaseLocation);
        selectTemplate(comboWKXBulletinStoryTemplate, wkx->BulletinStoryTemplate);
        txtWKXBulletinStoryDestinationFilename->setText(wkx->BulletinStoryDestination);
        selectTemplate(comboWKXBulletinListTemplate, wkx->BulletinListTemplate);
        txtWKXBulletinListDestinationFilename->setText(wkx->BulletinListDestination);
        selectTemplate(comboWKXIndividualStoryTemplate, wkx->IndividualStoryTemplate);
        txtWKXIndividualDestinationFilename->setText(wkx->IndividualStoryDestination);
        txtWKXRSSDestinationFilename->setText(wkx->RSSDestinationFilename);
        cRSSWriter &rss = wkx->RSSFeed();
        txtWKXRSSTitle->setText(rss.Title);
        txtWKXRSSDescription->setText(rss.Description);
        txtWKXRSSCopyright->setText(rss.Copyright);
        txtWKXRSSSiteURL->setText(rss.SiteURL);
        txtWKXRSSImageURL->setText(rss.ImageURL);
        txtWKXRSSAuthorName->setText(rss.AuthorsNames);
        txtWKXRSSAuthorEmail->setText(rss.AuthorsEmails);
    }

    // This list takes its value from the settings and not from the publisher, so it is filled even
    // when there is none.
    ctlAdvanced->Clear();
    QTreeWidgetItem *advanced = ctlAdvanced->AddGroup(QStringLiteral("SETTINGS"), tr("Advanced Settings:"));
    ctlAdvanced->AddItem(advanced, QStringLiteral("ReloadSettingsPrompt"),
                         tr("Prompt the user to reload Database Settings when changed on another computer."),
                         s.ReloadSettingsPrompt() ? 1 : 0);
}

// Numbers are cut to their limits here and not refused; refusing is left to CheckFields.
// soundExSwitchedOn is an output: whatever it held before is overwritten.
void frmDatabaseSettings::StoreFields(bool &soundExSwitchedOn)
{
    cNewsDBSettings &s = *m_settings;
    // E-mail; a password is replaced only by one typed, and never trimmed.
    s.setEmailEnabled(chkEnableEmail->checkState() == Qt::Checked);
    s.setEmailServer(txtEmailServer->text().trimmed());
    s.setEmailServerLogin(chkEmailLogin->checkState() != Qt::Unchecked);
    s.setEmailUserName(txtEmailUsername->text().trimmed());
    // An empty box means "unchanged", because LoadEmailFields always leaves it empty.
    if (!txtEmailPassword->text().isEmpty())
        s.setEmailPassword(txtEmailPassword->text());

    s.setHighlightWords(m_highlightWords);
    // The accessor is assigned through, so the font taken from the sample replaces the one held by
    // the settings.
    s.StoryBodyFont() = sampleFont(ctlNormalFont);
    s.StoryHighlightFont() = sampleFont(ctlHighlight);

    // Reset first, because storeList only ever raises the flag. Only the text list is given it, as
    // no other table has rows marked soundEx.
    soundExSwitchedOn = false;
    storeList(listTextSettings, kTextSettings, s, &soundExSwitchedOn);
    storeList(listAudioSettings, kAudioSettings, s);
    s.setAlterAudioRangeStart(int32_t(leadingNumber(txtUpdateCartRangeStart->text())));
    s.setAlterAudioRangeEnd(int32_t(leadingNumber(txtUpdateCartRangeEnd->text())));
    s.setArchiveAudioRangeStart(int32_t(leadingNumber(txtArchiveAudioStart->text())));
    s.setArchiveAudioRangeEnd(int32_t(leadingNumber(txtArchiveAudioEnd->text())));

    s.setDisplayImagesPanel(chkDisplayImages->checkState() != Qt::Unchecked);
    // The number is limited to 99 before the cast, so a large entry cannot wrap in 16 bits: "250"
    // is stored as 99. An unticked box stores 0, which LoadFields reads as no limit.
    s.setMaxImages(chkMaxNumberImages->checkState() != Qt::Unchecked
                       ? int16_t(qMin<int64_t>(leadingNumber(txtImagesMax->text()), 99))
                       : int16_t(0));
    s.setFixedImageSize(chkRestrictImageSize->checkState() != Qt::Unchecked);
    s.setImageWidth(int32_t(leadingNumber(txtImageWidth->text())));
    s.setImageHeight(int32_t(leadingNumber(txtImageHeight->text())));
    s.setImageBackColour(m_imageBackColour);

    s.setTwitterEnabled(chkTwitter->checkState() != Qt::Unchecked);
    // One leading @ is dropped, so "@news" and "news" are stored alike.
    QString user = txtTwitterUsername->text();
    if (user.startsWith(QLatin1Char('@')))
        user.remove(0, 1);
    s.setTwitterUsername(user);
    // With nothing selected the index is -1, which LoadFields shows as no selection again.
    s.setTwitterPostField(int16_t(comboTwitterField->currentIndex()));
    s.setTwitterPrefix(txtTwitterPrefix->text());
    s.setTwitterSuffix(txtTwitterSuffix->text());
    storeList(ctlSocialMediaOptions, kSocialMedia, s);

    // The same condition as in LoadFields: without a publisher the web boxes were never filled, so
    // nothing is taken from them.
    if (cNewsWKX *wkx = m_newsDB ? m_newsDB->WKX() : nullptr) {
        for (const PublishWarning &warning : kPublishWarnings)
            wkx->*warning.field = ctlWKXSettings->ItemState(QLatin1String(warning.key)) > 0;
        wkx->PublishNotifyEmailAddress = txtWKXPublishNotifyEmailAddress->text();
        wkx->PublishAudio = chkPublishAudio->checkState() != Qt::Unchecked;
        wkx->PublishImages = chkPublishImages->checkState() != Qt::Unchecked;
        // The string is copied into the publisher's existing format object; where there is none,
        // no format is stored.
        if (wkx->PublishAudioFormat())
            wkx->PublishAudioFormat()->setFormatString(m_publishFormat.FormatString());
        // Without a selection currentData() is invalid and toInt() would give 0, so the test keeps
        // the publisher's type from being overwritten with that.
        if (comboWKXUploadType->currentIndex() >= 0)
            wkx->setDestinationType(comboWKXUploadType->currentData().toInt());
        wkx->setDestinationLocation(txtWKXDestination->text());
        // The reverse of the cast in LoadFields: "50000" is stored as -15536, and "70000" is first
        // cut to 65535. The limit has to come before the casts, which would otherwise drop the
        // upper bits.
        wkx->setPortnumber(int16_t(quint16(qMin<int64_t>(leadingNumber(txtWKXPortNumber->text()), 65535))));
        wkx->setUsername(txtWKXUsername->text());
        // LoadFields leaves this box empty, so only a newly typed password replaces the one the
        // publisher holds.
        if (!txtWKXPassword->text().isEmpty())
            wkx->setPassword(txtWKXPassword->text());
        wkx->PublishedBaseLocation = txtWKXPublishedBaseLocation->text();
        // The entries are bare file names from the template folder, so the folder itself is not
        // part of what is stored.
        wkx->BulletinStoryTemplate = comboWKXBulletinStoryTemplate->currentText();
        wkx->BulletinListTemplate = comboWKXBulletinListTemplate->currentText();
        wkx->IndividualStoryTemplate = comboWKXIndividualStoryTemplate->currentText();
        wkx->BulletinStoryDestination = txtWKXBulletinStoryDestinationFilename->text();
        wkx->BulletinListDestination = txtWKXBulletinListDestinationFilename->text();
        wkx->IndividualStoryDestination = txtWKXIndividualDestinationFilename->text();
        wkx->RSSDestinationFilename = txtWKXRSSDestinationFilename->text();
        // A reference to the publisher's own feed writer: each assignment below changes it
        // directly and there is no copy to hand back.
        cRSSWriter &rss = wkx->RSSFeed();
        rss.Title = txtWKXRSSTitle->text();
        rss.Description = txtWKXRSSDescription->text();
        rss.Copyright = txtWKXRSSCopyright->text();
        rss.SiteURL = txtWKXRSSSiteURL->text();
        rss.ImageURL = txtWKXRSSImageURL->text();
        rss.AuthorsNames = txtWKXRSSAuthorName->text();
        rss.AuthorsEmails = txtWKXRSSAuthorEmail->text();
    }
}

} // namespace newscore::admin
