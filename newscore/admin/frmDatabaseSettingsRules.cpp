// The field rules of the database settings dialog: select-all on focus, the
// number boxes' key filter, the boxes that enable one another, the colour,
// format, folder and font choosers, the tweet counts and the help texts.

#include "frmDatabaseSettings.h"

#include "AudioFormatChoosing.h"
#include "PreviewFonts.h"

#include "files/FolderBrowser.h"
#include "listsettings/uListSettings.h"
#include "widgets/lists/ListControls.h"
#include "services/Interaction.h"
#include "widgets/ui/UserInterfaceUtility.h"
#include "utility/GlobalUtility.h"
#include "utility/UtilityObjects.h"
#include "vb/OleColour.h"
#include "webbrowser/uWebBrowser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

namespace newscore::admin {

namespace {

constexpr int kTweetLength = 140;

// Select-all on focus for the listed boxes, and the digits-only filter of
// the number boxes (the port box also refuses a digit that passes 65535).
class FieldFilter : public QObject {
public:
    // The parent owns the filter, so Qt deletes it with the dialog. A box may be in both lists:
    // installing the same filter twice leaves it installed once, so an event still arrives once.
    // The body reads the members, as the parameters have been moved from.
    FieldFilter(QObject *parent, QList<QLineEdit *> selectAll, QList<QLineEdit *> numbers, QLineEdit *port)
        : QObject(parent), m_selectAll(std::move(selectAll)), m_numbers(std::move(numbers)), m_port(port)
    {
        for (QLineEdit *box : m_selectAll + m_numbers)
            box->installEventFilter(this);
    }

protected:
    // Returning true swallows the event, so the box does not see the key; false lets it through.
    // Focus events are let through in every case.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QLineEdit *>(watched);
        if (!box)
            return false;
        if (event->type() == QEvent::FocusIn && m_selectAll.contains(box)) {
            // Queued, because on a mouse click the focus event comes before the press is handled,
            // and the press sets the cursor and would drop a selection made right here. With the
            // box as context, the call is dropped if the box is gone by then.
            QMetaObject::invokeMethod(
                box, [box] { ql::userInterfaceUtility().SelectAllText(box); }, Qt::QueuedConnection);
        } else if (event->type() == QEvent::KeyPress && m_numbers.contains(box)) {
            const QString text = static_cast<QKeyEvent *>(event)->text();
            // Keys that carry no single printable character, such as the arrows, Backspace and
            // Tab, go to the box unfiltered.
            if (text.size() != 1 || text.at(0).unicode() < 32)
                return false;
            if (ql::globalUtility().FilterKeyAscii(text.at(0).unicode(), ql::ccDigit) == 0)
                return true;
            if (box == m_port) {
                // Works out the text as it would be after the key, with the selection replaced or
                // the digit put in at the cursor. With "6553" and the cursor at the end, 5 gives
                // 65535 and passes, while 6 gives 65536 and is refused.
                QString after = box->text();
                after.replace(box->hasSelectedText() ? box->selectionStart() : box->cursorPosition(),
                              box->selectedText().size(), text);
                if (after.toLongLong() > 65535)
                    return true;
            }
        }
        return false;
    }

private:
    QList<QLineEdit *> m_selectAll;
    QList<QLineEdit *> m_numbers;
    QLineEdit *m_port;
};

// Enables a text box, its background the window colour, else button face.
void enableBox(QLineEdit *box, bool enabled)
{
    box->setEnabled(enabled);
    QPalette palette = box->palette();
    // The colour comes from the style's own palette, not from the box's, whose Base an earlier
    // call has overwritten.
    palette.setColor(QPalette::Base, box->style()->standardPalette().color(enabled ? QPalette::Base : QPalette::Button));
    box->setPalette(palette);
}

// A partly checked box counts as ticked; chkEmailLogin_Click asks for a full check instead.
bool ticked(const QCheckBox *box)
{
    return box->checkState() != Qt::Unchecked;
}

void showInformation(const QString &text)
{
    services::msgBox(text, services::vbInformation, ql::globalUtility().ApplicationTitle());
}

} // namespace

// Counts an hour tag as the two characters of an hour, in any letter case: "News at <NEXTHOUR>"
// counts 8 + 2 = 10, not 18. The closing bracket is part of each tag, so "<CURRENTHOUR>" does not
// match inside "<CURRENTHOUR12>" and the order of the list does not matter.
int frmDatabaseSettings::TweetLength(const QString &text)
{
    QString counted = text;
    for (const char *tag : {"<CURRENTHOUR>", "<CURRENTHOUR12>", "<CURRENTHOUR24>", "<NEXTHOUR>", "<NEXTHOUR12>",
                            "<NEXTHOUR24>"})
        counted.replace(QLatin1String(tag), QStringLiteral("XX"), Qt::CaseInsensitive);
    return int(counted.size());
}

// Sets up the filter and the signals, once per dialog: a second call would connect each handler
// again. The check boxes use clicked, which Qt sends for the user but not for setChecked, so code
// that ticks a box has to call the handler itself, as handlers here do for one another. The combo
// and the text boxes also signal changes made in code.
void frmDatabaseSettings::prepareFieldRules()
{
    new FieldFilter(this,
                    {txtUpdateCartRangeStart, txtUpdateCartRangeEnd, txtArchiveAudioStart, txtArchiveAudioEnd,
                     txtImagesMax, txtImageWidth, txtImageHeight, txtEmailServer, txtEmailUsername, txtEmailPassword,
                     txtWKXDestination, txtWKXPortNumber, txtWKXUsername, txtWKXPassword, txtWKXPublishedBaseLocation,
                     txtWKXPublishNotifyEmailAddress, txtWKXBulletinListDestinationFilename,
                     txtWKXBulletinStoryDestinationFilename, txtWKXIndividualDestinationFilename, txtWKXRSSTitle,
                     txtWKXRSSDescription, txtWKXRSSSiteURL, txtWKXRSSCopyright, txtWKXRSSAuthorEmail,
                     txtWKXRSSAuthorName, txtWKXRSSImageURL, txtWKXRSSDestinationFilename, txtTwitterUsername,
                     txtTwitterPrefix, txtTwitterSuffix},
                    {txtUpdateCartRangeStart, txtUpdateCartRangeEnd, txtArchiveAudioStart, txtArchiveAudioEnd,
                     txtImagesMax, txtImageWidth, txtImageHeight, txtWKXPortNumber},
                    txtWKXPortNumber);

    connect(chkEnableEmail, &QCheckBox::clicked, this, &frmDatabaseSettings::chkEnableEmail_Click);
    connect(chkEmailLogin, &QCheckBox::clicked, this, &frmDatabaseSettings::chkEmailLogin_Click);
    connect(chkDisplayImages, &QCheckBox::clicked, this, &frmDatabaseSettings::chkDisplayImages_Click);
    connect(chkMaxNumberImages, &QCheckBox::clicked, this, &frmDatabaseSettings::chkMaxNumberImages_Click);
    connect(chkRestrictImageSize, &QCheckBox::clicked, this, &frmDatabaseSettings::chkRestrictImageSize_Click);
    connect(cmdImageBackcolour, &QPushButton::clicked, this, &frmDatabaseSettings::cmdImageBackcolour_Click);
    connect(comboWKXUploadType, &QComboBox::currentIndexChanged, this,
            &frmDatabaseSettings::comboWKXUploadType_Change);
    connect(cmdWKXBrowseDestination, &QPushButton::clicked, this, &frmDatabaseSettings::cmdWKXBrowseDestination_Click);
    connect(chkPublishAudio, &QCheckBox::clicked, this, &frmDatabaseSettings::chkPublishAudio_Click);
    connect(cmdSelectAudioFormat, &QPushButton::clicked, this, &frmDatabaseSettings::cmdSelectAudioFormat_Click);
    connect(chkTwitter, &QCheckBox::clicked, this, &frmDatabaseSettings::chkTwitter_Click);
    connect(txtTwitterPrefix, &QLineEdit::textChanged, this, &frmDatabaseSettings::txtTwitterPrefix_Change);
    connect(txtTwitterSuffix, &QLineEdit::textChanged, this, &frmDatabaseSettings::txtTwitterSuffix_Change);
    connect(cmdTextNormalFont, &QPushButton::clicked, this, &frmDatabaseSettings::cmdTextNormalFont_Click);
    connect(cmdTextHighlightFont, &QPushButton::clicked, this, &frmDatabaseSettings::cmdTextHighlightFont_Click);
    // Each button passes its own index; i is captured by value, as the loop variable is gone when
    // the click comes.
    for (int i = 0; i < int(cmdWKXFilenameHelp.size()); ++i)
        connect(cmdWKXFilenameHelp[i], &QToolButton::clicked, this, [this, i] { cmdWKXFilenameHelp_Click(i); });
    for (QToolButton *info : cmdTwitterInfo)
        connect(info, &QToolButton::clicked, this, &frmDatabaseSettings::cmdTwitterInfo_Click);
}

// Works from the outer control inwards: chkEmailLogin gets its enabled state first, then its
// handler sets the login boxes from it. The login tick itself is kept, so switching e-mail off and
// on brings the same boxes back.
void frmDatabaseSettings::chkEnableEmail_Click()
{
    const bool on = ticked(chkEnableEmail);
    fraEmail->setEnabled(on);
    lblemailserverDesc->setEnabled(on);
    enableBox(txtEmailServer, on);
    chkEmailLogin->setEnabled(on);
    chkEmailLogin_Click();
}

void frmDatabaseSettings::chkEmailLogin_Click()
{
    // isEnabled is part of the test, so a login left ticked under switched-off e-mail still greys
    // the user name and password.
    const bool on = chkEmailLogin->isEnabled() && chkEmailLogin->checkState() == Qt::Checked;
    lblEmailUserNameDesc->setEnabled(on);
    lblEmailPasswordDesc->setEnabled(on);
    enableBox(txtEmailUsername, on);
    enableBox(txtEmailPassword, on);
}

// Runs the handlers of the two dependent boxes, which read chkDisplayImages themselves, so their
// ticks stay while their fields go grey.
void frmDatabaseSettings::chkDisplayImages_Click()
{
    const bool on = ticked(chkDisplayImages);
    chkMaxNumberImages->setEnabled(on);
    chkMaxNumberImages_Click();
    chkRestrictImageSize->setEnabled(on);
    chkRestrictImageSize_Click();
    // The focus moves on only in a dialog already on show, not when the handler runs on a hidden
    // one.
    if (on && isVisible())
        chkMaxNumberImages->setFocus();
}

void frmDatabaseSettings::chkMaxNumberImages_Click()
{
    enableBox(txtImagesMax, ticked(chkMaxNumberImages) && ticked(chkDisplayImages));
}

// Also paints the colour swatch, which is why cmdImageBackcolour_Click calls it: m_imageBackColour
// shows while the size limit applies, button face otherwise. The field keeps its value while the
// swatch is grey.
void frmDatabaseSettings::chkRestrictImageSize_Click()
{
    const bool on = ticked(chkDisplayImages) && ticked(chkRestrictImageSize);
    enableBox(txtImageWidth, on);
    enableBox(txtImageHeight, on);
    for (QWidget *part : std::initializer_list<QWidget *>{lblImageWidthDesc, lblImageHeightDesc, lblImageBackcolour,
                                                           cmdImageBackcolour})
        part->setEnabled(on);
    QPalette palette = picImageBackcolour->palette();
    palette.setColor(QPalette::Window, on ? ql::oleColourToQColor(m_imageBackColour)
                                          : style()->standardPalette().color(QPalette::Button));
    picImageBackcolour->setPalette(palette);
}

void frmDatabaseSettings::cmdImageBackcolour_Click()
{
    const std::optional<QColor> chosen =
        services::interaction().chooseColour(tr("Background Colour"), ql::oleColourToQColor(m_imageBackColour));
    if (!chosen)
        return;
    m_imageBackColour = ql::qColorToOleColour(*chosen);
    chkRestrictImageSize_Click();
}

// Data 1 in the chosen entry stands for FTP: the port and login are then in use and the folder
// button is hidden, otherwise the reverse. Hiding or greying leaves typed values in place.
void frmDatabaseSettings::comboWKXUploadType_Change()
{
    // An index below 0 is a combo that is empty or has no choice; the fields then stay as they
    // are.
    if (comboWKXUploadType->currentIndex() < 0)
        return;
    const bool ftp = comboWKXUploadType->currentData().toInt() == 1;
    cmdWKXBrowseDestination->setVisible(!ftp);
    txtWKXPortNumber->setVisible(ftp);
    lblWKXPortNumberDesc->setVisible(ftp);
    lblWKXUserNameDesc->setEnabled(ftp);
    lblWKXPasswordDesc->setEnabled(ftp);
    enableBox(txtWKXUsername, ftp);
    enableBox(txtWKXPassword, ftp);
}

void frmDatabaseSettings::cmdWKXBrowseDestination_Click()
{
    const QString folder = qlGeneral::BrowseForFolder(tr("Select the folder to save the HTML news files in"),
                                                      txtWKXDestination->text(), 80);
    if (!folder.isEmpty())
        txtWKXDestination->setText(folder);
}

void frmDatabaseSettings::chkPublishAudio_Click()
{
    const bool on = ticked(chkPublishAudio);
    lblPublishAudioFormat->setEnabled(on);
    cmdSelectAudioFormat->setEnabled(on);
}

void frmDatabaseSettings::cmdSelectAudioFormat_Click()
{
    // The label follows m_publishFormat when the chooser reports a choice; a false result leaves
    // it as it was.
    if (ChooseAudioFormat(this, m_publishFormat))
        lblPublishAudioFormat->setText(m_publishFormat.Description() + QLatin1Char(' '));
}

void frmDatabaseSettings::chkTwitter_Click()
{
    const bool on = ticked(chkTwitter);
    fraTwitter->setEnabled(on);
    for (QLineEdit *box : {txtTwitterUsername, txtTwitterPrefix, txtTwitterSuffix})
        enableBox(box, on);
    qlGeneral::EnableComboBox(comboTwitterField, on);
    for (QToolButton *info : cmdTwitterInfo)
        info->setEnabled(on);
}

// Also runs when code fills the box, as textChanged does not depend on typing, so the label
// follows loaded settings if prepareFieldRules ran first. The characters left depend on both
// boxes, so the suffix handler renews them as well.
void frmDatabaseSettings::txtTwitterPrefix_Change()
{
    lblTwitterPrefixLen->setText(tr("(%1 characters)").arg(TweetLength(txtTwitterPrefix->text())));
    UpdateTweetCharsAvailable();
}

void frmDatabaseSettings::txtTwitterSuffix_Change()
{
    lblTwitterSuffixLen->setText(tr("(%1 characters)").arg(TweetLength(txtTwitterSuffix->text())));
    UpdateTweetCharsAvailable();
}

// Takes prefix and suffix from the limit: with counts of 10 and 15, 140 - 25 leaves 115. The
// result is not held at 0, so a longer pair shows a negative number.
void frmDatabaseSettings::UpdateTweetCharsAvailable()
{
    lblTwitterCharsAvailableValue->setText(
        QString::number(kTweetLength - TweetLength(txtTwitterPrefix->text() + txtTwitterSuffix->text())));
}

namespace {

// The chooser works on the whole sample, which is made editable for it.
bool chooseSampleFont(controls::uWebBrowser *sample)
{
    sample->setEditMode(true);
    sample->Update();
    const bool chosen = sample->FontDialog();
    // Switched off again whatever the answer, so a cancelled dialog does not leave the sample
    // editable.
    sample->setEditMode(false);
    if (chosen)
        sample->setDocumentHTML(sample->DocumentHTML());
    return chosen;
}

} // namespace

void frmDatabaseSettings::cmdTextNormalFont_Click()
{
    chooseSampleFont(ctlNormalFont);
}

void frmDatabaseSettings::cmdTextHighlightFont_Click()
{
    if (!chooseSampleFont(ctlHighlight))
        return;
    // Taken before the redraw, which applies m_highlightFont to the sample and would otherwise put
    // the former font back.
    m_highlightFont = sampleFont(ctlHighlight);
    DisplayHighlightWords();
}

// Index 4 gets the text on the base location, the other indexes the one on special characters in
// filenames.
void frmDatabaseSettings::cmdWKXFilenameHelp_Click(int index)
{
    const QString lf = QStringLiteral("\n"), tab = QStringLiteral("\t");
    QString text;
    if (index == 4) {
        text = tr("This is the first part of the path that your visitors will use to access your stories.") + lf +
               tr("This is combined with the destination filenames above to give the full URL to the stories.") + lf +
               lf + tab + QStringLiteral("http://www.example.com/news/");
    } else {
        text = tr("The filenames can contain certain special characters that are converted when the files are "
                  "created:") +
               lf;
        for (const QString &line : {tr("* will be replaced with the Story Reference Number"),
                                    tr("? will be replaced with the Story Position in a Bulletin"),
                                    tr("@D will be replaced with the day of the month - i.e. '09'"),
                                    tr("@M will be replaced with the month in 2 digits - i.e. '01'"),
                                    tr("@Y will be replaced with the year in 4 digits - i.e. '2004'")})
            text += lf + tab + line;
    }
    showInformation(text);
}

// A tag offered here has to be in TweetLength's list as well, or the character counts would take
// it at its full written length.
void frmDatabaseSettings::cmdTwitterInfo_Click()
{
    QString text = tr("The following tags can be used here to automatically insert information when the Tweet is "
                      "being created") +
                   QStringLiteral("\n");
    for (const QString &line : {tr("<CURRENTHOUR12> - Inserts the Current Hour using the 12 hour clock"),
                                tr("<CURRENTHOUR24> - Inserts the Current Hour using the 24 hour clock"),
                                tr("<NEXTHOUR12> - Inserts the Next Hour using the 12 hour clock"),
                                tr("<NEXTHOUR24> - Inserts the Next Hour using the 24 hour clock")})
        text += QStringLiteral("\t\n") + line;
    showInformation(text);
}

} // namespace newscore::admin
