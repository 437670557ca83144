// The controls of the database settings dialog's tabs "Stories (Text)" (its
// options list), "Audio", "Web (WKX)" and "Advanced".

#include "frmDatabaseSettings.h"

#include "listsettings/uListSettings.h"
#include "widgets/windows/WindowPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace newscore::admin {

namespace {

// Returns the widget with its own type, so that a control can be created, named and assigned to a
// typed member in one expression.
template <class W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Makes a box without a parent; it gets its owner when the layout it is added to is installed on a
// widget. A maxLength of 0 leaves Qt's own limit in place. The limit counts characters and puts no
// check on what they are.
QLineEdit *lineEdit(const char *name, int maxLength = 0)
{
    auto *box = named(new QLineEdit, name);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

// Plain captions are left without an object name; labels that are looked up or changed by name or
// member pass one. Like the boxes, the label has no parent until a layout adopts it.
QLabel *label(const QString &text, const char *name = nullptr)
{
    auto *shown = new QLabel(text);
    if (name)
        shown->setObjectName(QLatin1String(name));
    return shown;
}

// The owner lends its style for the icon and does not become the parent, so the button has to be
// added to a layout to be owned and shown in the right place.
QToolButton *helpButton(QWidget *owner, const char *name, const QString &tip)
{
    auto *button = named(new QToolButton, name);
    button->setIcon(owner->style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true);
    button->setToolTip(tip);
    return button;
}

// Inside a QDialog a push button is auto-default and could be pressed by Enter while the person is
// typing in a field. Turning that off keeps Enter away from Browse, Select and the colour button.
QPushButton *pushButton(const QString &caption, const char *name)
{
    auto *button = named(new QPushButton(caption), name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

// Builds the frame around an empty list; no entries are added at this point. The frame itself
// comes back without a parent, for the caller to place.
QGroupBox *frmDatabaseSettings::buildOtherSettingsFrame()
{
    auto *frame = named(new QGroupBox(tr("Other Settings:")), "fraOtherSettings");
    listTextSettings = named(new controls::uListSettings(frame), "listTextSettings");
    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(listTextSettings);
    return frame;
}

// Puts four parts below one another: the options list, the two cart ranges, the notice about the
// capture range and the range itself. The group boxes are made without a parent and become
// children of the page through the layout at the end.
QWidget *frmDatabaseSettings::buildAudioTab()
{
    auto *page = new QWidget;
    auto *options = named(new QGroupBox(tr("Options:")), "fraAudioOptions");
    listAudioSettings = named(new controls::uListSettings(options), "listAudioSettings");
    (new QVBoxLayout(options))->addWidget(listAudioSettings);

    auto *ranges = named(new QGroupBox(tr("Orvella News Cart Ranges:")), "fraCartRanges");
    // Eight is a limit on the characters typed, not on the cart number's value.
    txtUpdateCartRangeStart = lineEdit("txtUpdateCartRangeStart", 8);
    txtUpdateCartRangeEnd = lineEdit("txtUpdateCartRangeEnd", 8);
    txtArchiveAudioStart = lineEdit("txtArchiveAudioStart", 8);
    txtArchiveAudioEnd = lineEdit("txtArchiveAudioEnd", 8);
    auto *grid = new QGridLayout(ranges);
    // Lays one range out as caption, start, "to:" and end in columns 0 to 3, and gives both boxes
    // the same fixed width so that the two ranges line up under each other.
    const auto row = [&](int at, const QString &text, QLineEdit *start, QLineEdit *end) {
        grid->addWidget(label(text), at, 0);
        grid->addWidget(start, at, 1);
        grid->addWidget(label(tr("to:")), at, 2);
        grid->addWidget(end, at, 3);
        for (QLineEdit *box : {start, end})
            box->setFixedWidth(ql::twips(this, 1000));
    };
    row(0, tr("Orvella News will only update Carts in the range from:"), txtUpdateCartRangeStart,
        txtUpdateCartRangeEnd);
    row(1, tr("Archived Audio will be moved into carts in the range:"), txtArchiveAudioStart, txtArchiveAudioEnd);
    // Column 4 holds no widget. It takes the spare width, which keeps the fixed-width boxes next
    // to their captions instead of spreading them over the page.
    grid->setColumnStretch(4, 1);

    auto *captureDesc = label(tr("Orvella News Capture is automatically maintaining the carts in the range below and "
                                 "you should not store any audio in this range as it will be automatically deleted "
                                 "when Capture needs more storage space:"),
                              "lblTarrowCaptureAudioRangeDesc");
    // Without wrapping, the long sentence would ask for its full length on one line and force the
    // dialog to that width.
    captureDesc->setWordWrap(true);
    lblCaptureAudioRange = label(QString(), "lblCaptureAudioRange");
    // A widget's font is read-only through font(), so a copy is made bold and set back; this keeps
    // the family and size the label already had.
    QFont bold = lblCaptureAudioRange->font();
    bold.setBold(true);
    lblCaptureAudioRange->setFont(bold);

    auto *layout = new QVBoxLayout(page);
    // The stretch of 1 gives spare height to the options list, while the ranges and the notice
    // keep the height they need.
    layout->addWidget(options, 1);
    layout->addWidget(ranges);
    layout->addWidget(captureDesc);
    layout->addWidget(lblCaptureAudioRange);
    return page;
}

// Builds a page with a second tab widget inside it. The blocks below each make one inner tab, and
// their braces let tab, frame and grid be declared afresh in every block. The tabs appear in the
// order of the addTab calls, so moving a block moves its tab.
QWidget *frmDatabaseSettings::buildWebTab()
{
    auto *page = new QWidget;
    tbsWKX = named(new QTabWidget(page), "tbsWKX");
    // The five buttons are made ahead of the tabs because the first tab already uses number 4.
    // Numbers 0 and 1 go to the Bulletins tab, 2 and 3 to Indiv. Stories. They share one object
    // name, so the array index is what tells them apart, not a search by name.
    for (int i = 0; i < 5; ++i)
        cmdWKXFilenameHelp[i] = helpButton(this, "cmdWKXFilenameHelp", tr("Help"));

    // "Publish Details"
    {
        auto *tab = new QWidget;
        auto *frame = named(new QGroupBox(tr("Destination Details:")), "fraWKXDestination");
        // The choice starts empty, as do the template boxes on the later tabs; this builder
        // creates and places them but adds no items.
        comboWKXUploadType = named(new QComboBox, "comboWKXUploadType");
        txtWKXDestination = lineEdit("txtWKXDestination");
        cmdWKXBrowseDestination = pushButton(tr("Browse"), "cmdWKXBrowseDestination");
        lblWKXPortNumberDesc = label(tr("Port:"), "lblWKXPortNumberDesc");
        // Five characters are enough for the highest TCP port, 65535.
        txtWKXPortNumber = lineEdit("txtWKXPortNumber", 5);
        txtWKXPortNumber->setFixedWidth(ql::twips(this, 800));
        lblWKXUserNameDesc = label(tr("Username:"), "lblWKXUserNameDesc");
        txtWKXUsername = lineEdit("txtWKXUsername");
        lblWKXPasswordDesc = label(tr("Password:"), "lblWKXPasswordDesc");
        txtWKXPassword = lineEdit("txtWKXPassword");
        // Shows dots or stars in place of the typed characters; text() still returns the real
        // password.
        txtWKXPassword->setEchoMode(QLineEdit::Password);
        txtWKXPublishedBaseLocation = lineEdit("txtWKXPublishedBaseLocation");
        ctlWKXSettings = named(new controls::uListSettings, "ctlWKXSettings");
        txtWKXPublishNotifyEmailAddress = lineEdit("txtWKXPublishNotifyEmailAddress");
        chkPublishImages = named(new QCheckBox(tr("Publish images")), "chkPublishImages");
        chkPublishAudio = named(new QCheckBox(tr("Publish audio files:")), "chkPublishAudio");
        lblPublishAudioFormat = label(QString(), "lblPublishAudioFormat");
        cmdSelectAudioFormat = pushButton(tr("Select"), "cmdSelectAudioFormat");

        auto *grid = new QGridLayout(frame);
        // Counts the grid rows. The r++ stands in the last call for each row, so the calls before
        // it share that row: destination 0, user and password 1, base path 2, options 3, e-mail 4,
        // associated info 5.
        int r = 0;
        // The one caption names both the kind of destination and where it is.
        auto *publishTo = label(tr("Publish To:"));
        // A label can have one buddy, and here it is the combo box. The text box beside it
        // therefore gets the caption as its accessible name, so that a screen reader can announce
        // it too.
        publishTo->setBuddy(comboWKXUploadType);
        txtWKXDestination->setAccessibleName(tr("Publish To:"));
        grid->addWidget(publishTo, r, 0);
        auto *where = new QHBoxLayout;
        where->addWidget(comboWKXUploadType);
        where->addWidget(txtWKXDestination, 1);
        where->addWidget(cmdWKXBrowseDestination);
        where->addWidget(lblWKXPortNumberDesc);
        where->addWidget(txtWKXPortNumber);
        // Spans columns 1 to 3, because the user and password row below splits the same width into
        // box, caption and box.
        grid->addLayout(where, r++, 1, 1, 3);
        grid->addWidget(lblWKXUserNameDesc, r, 0);
        grid->addWidget(txtWKXUsername, r, 1);
        grid->addWidget(lblWKXPasswordDesc, r, 2);
        grid->addWidget(txtWKXPassword, r++, 3);
        grid->addWidget(label(tr("Published Base Path:")), r, 0);
        auto *base = new QHBoxLayout;
        base->addWidget(txtWKXPublishedBaseLocation, 1);
        base->addWidget(cmdWKXFilenameHelp[4]);
        grid->addLayout(base, r++, 1, 1, 3);
        grid->addWidget(label(tr("Publish Options:")), r, 0, Qt::AlignTop);
        grid->addWidget(ctlWKXSettings, r++, 1, 1, 3);
        grid->addWidget(label(tr("Send e-mail notice to:")), r, 0);
        grid->addWidget(txtWKXPublishNotifyEmailAddress, r++, 1, 1, 3);
        grid->addWidget(label(tr("Publish associated info:")), r, 0);
        auto *info = new QHBoxLayout;
        info->addWidget(chkPublishImages);
        info->addWidget(chkPublishAudio);
        info->addWidget(lblPublishAudioFormat, 1);
        info->addWidget(cmdSelectAudioFormat);
        grid->addLayout(info, r++, 1, 1, 3);
        // Columns 1 and 3 hold the user name and password boxes; equal stretches make them share
        // the spare width evenly.
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(3, 1);
        // Row 3 is where r stood for the publish options list, which takes the spare height. A row
        // inserted above it means changing this number as well.
        grid->setRowStretch(3, 1);
        (new QVBoxLayout(tab))->addWidget(frame);
        tbsWKX->addTab(tab, tr("Publish Details"));
    }

    // Fills two grid rows for one template: the choice at r, and at r + 1 the destination filename
    // with its help button. Callers therefore have to advance by two rows for the next template.
    // It expects a grid whose column 0 holds captions and column 1 the controls.
    const auto templateRow = [&](QGridLayout *grid, int r, const QString &caption, QComboBox *combo,
                                 QLineEdit *destination, QToolButton *help) {
        grid->addWidget(label(caption), r, 0);
        grid->addWidget(combo, r, 1);
        grid->addWidget(label(tr("Destination filename:")), r + 1, 0);
        auto *line = new QHBoxLayout;
        line->addWidget(destination, 1);
        line->addWidget(help);
        grid->addLayout(line, r + 1, 1);
    };
    // "Bulletins"
    {
        auto *tab = new QWidget;
        auto *frame = named(new QGroupBox(tr("When publishing whole bulletins:")), "fraWKXBulletins");
        // A widget can sit in one place at a time, so the Bulletins and Indiv. Stories tabs have a
        // path label each, numbers 0 and 1 of the same array. Both have to be set for the path to
        // show on both tabs.
        lblWKXPath[0] = label(QString(), "lblWKXPath");
        comboWKXBulletinStoryTemplate = named(new QComboBox, "comboWKXBulletinStoryTemplate");
        txtWKXBulletinStoryDestinationFilename = lineEdit("txtWKXBulletinStoryDestinationFilename");
        comboWKXBulletinListTemplate = named(new QComboBox, "comboWKXBulletinListTemplate");
        txtWKXBulletinListDestinationFilename = lineEdit("txtWKXBulletinListDestinationFilename");
        auto *note = label(tr("Note: Publishing a Bulletin also triggers creating the RSS Bulletin feed if it has "
                              "been configured. The RSS Feed tab contains the relevant settings."),
                           "lblWKXBulletinRSSInfo");
        // Lets the note wrap within the two columns it spans instead of widening the tab.
        note->setWordWrap(true);
        auto *grid = new QGridLayout(frame);
        grid->addWidget(label(tr("Template Path:")), 0, 0);
        grid->addWidget(lblWKXPath[0], 0, 1);
        // Row 0 holds the path, this pair takes rows 1 and 2, the next call takes 3 and 4, and the
        // note follows in row 5.
        templateRow(grid, 1, tr("Story Template:"), comboWKXBulletinStoryTemplate,
                    txtWKXBulletinStoryDestinationFilename, cmdWKXFilenameHelp[0]);
        templateRow(grid, 3, tr("Bulletin Template:"), comboWKXBulletinListTemplate,
                    txtWKXBulletinListDestinationFilename, cmdWKXFilenameHelp[1]);
        grid->addWidget(note, 5, 0, 1, 2);
        grid->setColumnStretch(1, 1);
        // Row 6 is empty and takes the spare height, so the rows above stay together at the top.
        grid->setRowStretch(6, 1);
        (new QVBoxLayout(tab))->addWidget(frame);
        tbsWKX->addTab(tab, tr("Bulletins"));
    }
    // "Indiv. Stories"
    {
        auto *tab = new QWidget;
        auto *frame = named(new QGroupBox(tr("When publishing individual stories:")), "fraWKXIndividual");
        lblWKXPath[1] = label(QString(), "lblWKXPath");
        comboWKXIndividualStoryTemplate = named(new QComboBox, "comboWKXIndividualStoryTemplate");
        txtWKXIndividualDestinationFilename = lineEdit("txtWKXIndividualDestinationFilename");
        auto *grid = new QGridLayout(frame);
        grid->addWidget(label(tr("Template Path:")), 0, 0);
        grid->addWidget(lblWKXPath[1], 0, 1);
        templateRow(grid, 1, tr("Story Template:"), comboWKXIndividualStoryTemplate,
                    txtWKXIndividualDestinationFilename, cmdWKXFilenameHelp[2]);
        // A row with no setting behind it, kept hidden.
        fraWKXIndividualList = named(new QWidget, "fraWKXIndividualList");
        comboWKXIndividualListTemplate = named(new QComboBox, "comboWKXIndividualListTemplate");
        txtWKXIndividualListDestinationFilename = lineEdit("txtWKXIndividualListDestinationFilename");
        // The row has a grid of its own, starting at 0, so that hiding the one container hides the
        // caption, choice, filename and help button together.
        auto *hidden = new QGridLayout(fraWKXIndividualList);
        // Without margins the inner captions and boxes would start at the container's edge, in
        // line with the grid around it, if it were shown.
        hidden->setContentsMargins(0, 0, 0, 0);
        templateRow(hidden, 0, tr("List Template:"), comboWKXIndividualListTemplate,
                    txtWKXIndividualListDestinationFilename, cmdWKXFilenameHelp[3]);
        // A widget hidden explicitly stays hidden when its parent is shown, so opening the tab
        // does not bring the row back. The layout gives it no room either.
        fraWKXIndividualList->hide();
        grid->addWidget(fraWKXIndividualList, 3, 0, 1, 2);
        grid->setColumnStretch(1, 1);
        grid->setRowStretch(4, 1);
        (new QVBoxLayout(tab))->addWidget(frame);
        tbsWKX->addTab(tab, tr("Indiv. Stories"));
    }
    // "RSS Feed"
    {
        auto *tab = new QWidget;
        auto *frame = named(new QGroupBox(tr("RSS Bulletin Feed:")), "fraWKXRSS");
        auto *form = new QFormLayout(frame);
        // Takes the member pointer by reference, so the new box ends up in the dialog's own field
        // and not in a copy. Adding the row with a text also makes the caption label, with the box
        // as its buddy.
        const auto add = [&](const QString &caption, QLineEdit *&box, const char *name) {
            box = lineEdit(name);
            form->addRow(caption, box);
        };
        add(tr("Destination filename:"), txtWKXRSSDestinationFilename, "txtWKXRSSDestinationFilename");
        add(tr("Title of Feed:"), txtWKXRSSTitle, "txtWKXRSSTitle");
        add(tr("Feed Description:"), txtWKXRSSDescription, "txtWKXRSSDescription");
        add(tr("Copyright Info:"), txtWKXRSSCopyright, "txtWKXRSSCopyright");
        add(tr("Main Site URL:"), txtWKXRSSSiteURL, "txtWKXRSSSiteURL");
        add(tr("Image URL:"), txtWKXRSSImageURL, "txtWKXRSSImageURL");
        add(tr("Author Name:"), txtWKXRSSAuthorName, "txtWKXRSSAuthorName");
        add(tr("Author e-mail:"), txtWKXRSSAuthorEmail, "txtWKXRSSAuthorEmail");
        auto *layout = new QVBoxLayout(tab);
        layout->addWidget(frame);
        // The stretch below the frame keeps it at its natural height at the top of the tab.
        layout->addStretch();
        tbsWKX->addTab(tab, tr("RSS Feed"));
    }
    // "Social Media"
    {
        auto *tab = new QWidget;
        // The check box stands outside fraTwitter, so it can still be reached when the group is
        // disabled.
        chkTwitter = named(new QCheckBox(tr("Enable publishing of single stories to Twitter")), "chkTwitter");
        fraTwitter = named(new QGroupBox, "fraTwitter");
        // A Twitter username has at most 15 characters; the @ is a label in front and not part of
        // the text.
        txtTwitterUsername = lineEdit("txtTwitterUsername", 15);
        comboTwitterField = named(new QComboBox, "comboTwitterField");
        // Each box is limited to 140 characters by itself. Together they can hold 280, so these
        // limits do not bound the sum of the two.
        txtTwitterPrefix = lineEdit("txtTwitterPrefix", 140);
        txtTwitterSuffix = lineEdit("txtTwitterSuffix", 140);
        // The "#" texts, like the 140 below, are first values that stand until the labels are set
        // again; no signal is connected to them in this builder.
        lblTwitterPrefixLen = label(QStringLiteral("#"), "lblTwitterPrefixLen");
        lblTwitterSuffixLen = label(QStringLiteral("#"), "lblTwitterSuffixLen");
        lblTwitterCharsAvailableValue = label(QStringLiteral("140"), "lblTwitterCharsAvailableValue");
        // Both buttons carry the same object name and tip; number 0 sits beside the opening text
        // and number 1 beside the closing text.
        for (int i = 0; i < 2; ++i)
            cmdTwitterInfo[i] = helpButton(this, "cmdTwitterInfo", tr("Display more information about Tweeting"));
        auto *grid = new QGridLayout(fraTwitter);
        grid->addWidget(label(tr("Twitter Username:"), "lblTwitterUsername"), 0, 0);
        auto *user = new QHBoxLayout;
        user->addWidget(label(QStringLiteral("@"), "lblTwitterAt"));
        user->addWidget(txtTwitterUsername);
        user->addStretch();
        // Spans the three remaining columns, and the stretch after the box keeps the short name
        // field next to its @.
        grid->addLayout(user, 0, 1, 1, 3);
        grid->addWidget(label(tr("Use the following Story field for Tweets:"), "lblTwitterField"), 1, 0);
        grid->addWidget(comboTwitterField, 1, 1);
        grid->addWidget(label(tr("Start Tweets with:"), "lblTwitterPrefix"), 2, 0);
        grid->addWidget(txtTwitterPrefix, 2, 1);
        grid->addWidget(lblTwitterPrefixLen, 2, 2);
        grid->addWidget(cmdTwitterInfo[0], 2, 3);
        grid->addWidget(label(tr("End Tweets with:"), "lblTwitterSuffix"), 3, 0);
        grid->addWidget(txtTwitterSuffix, 3, 1);
        grid->addWidget(lblTwitterSuffixLen, 3, 2);
        grid->addWidget(cmdTwitterInfo[1], 3, 3);
        grid->addWidget(label(tr("Characters available for Tweet text:"), "lblTwitterCharsAvailable"), 4, 0);
        grid->addWidget(lblTwitterCharsAvailableValue, 4, 1);
        grid->setColumnStretch(1, 1);

        auto *other = named(new QGroupBox(tr("Other Social Media Options")), "fraSocialMedia");
        ctlSocialMediaOptions = named(new controls::uListSettings, "ctlSocialMediaOptions");
        auto *otherLayout = new QVBoxLayout(other);
        otherLayout->addWidget(label(tr("Social Media Options:")));
        otherLayout->addWidget(ctlSocialMediaOptions);

        auto *layout = new QVBoxLayout(tab);
        layout->addWidget(chkTwitter);
        layout->addWidget(fraTwitter);
        // The list of other options takes the spare height; the Twitter group keeps the size its
        // rows need.
        layout->addWidget(other, 1);
        tbsWKX->addTab(tab, tr("Social Media"));
    }
    (new QVBoxLayout(page))->addWidget(tbsWKX);
    return page;
}

// Stacks the advanced list, the image settings and the e-mail settings. The member controls are
// created and placed but, apart from fraEmail, are left in their first state for the dialog to
// fill and enable.
QWidget *frmDatabaseSettings::buildAdvancedTab()
{
    auto *page = new QWidget;
    auto *advanced = named(new QGroupBox(tr("Advanced Options:")), "fraAdvanced");
    ctlAdvanced = named(new controls::uListSettings(advanced), "ctlAdvanced");
    // Caps the list's height so that it leaves room for the image and e-mail groups below it on
    // the same page.
    ctlAdvanced->setMaximumHeight(ql::twips(this, 1500));
    (new QVBoxLayout(advanced))->addWidget(ctlAdvanced);

    auto *images = named(new QGroupBox(QStringLiteral(" ")), "fraImages");
    chkDisplayImages = named(new QCheckBox(tr("Allow Images to be attached to Stories:")), "chkDisplayImages");
    chkMaxNumberImages = named(new QCheckBox(tr("Maximum number images:")), "chkMaxNumberImages");
    // Two characters, so a count typed in digits ends at 99; width and height below take five, up
    // to 99999.
    txtImagesMax = lineEdit("txtImagesMax", 2);
    chkRestrictImageSize = named(new QCheckBox(tr("Restrict image size to:")), "chkRestrictImageSize");
    txtImageWidth = lineEdit("txtImageWidth", 5);
    lblImageWidthDesc = label(tr("wide by"), "lblImageWidthDesc");
    txtImageHeight = lineEdit("txtImageHeight", 5);
    lblImageHeightDesc = label(tr("pixels high."), "lblImageHeightDesc");
    lblImageBackcolour = label(tr("Background Colour:"), "lblImageBackcolour");
    // An empty label serves as the colour swatch: fixed in size, framed, and showing its
    // background colour.
    picImageBackcolour = label(QString(), "picImageBackcolour");
    picImageBackcolour->setFixedSize(ql::twips(this, 600), ql::twips(this, 285));
    picImageBackcolour->setFrameShape(QFrame::Box);
    // Labels do not paint their own background by default. Without this the parent would show
    // through and a colour set in the palette would not be seen.
    picImageBackcolour->setAutoFillBackground(true);
    cmdImageBackcolour = pushButton(QStringLiteral("..."), "cmdImageBackcolour");
    cmdImageBackcolour->setFixedWidth(ql::twips(this, 600));
    // The image count needs less room than the two sizes: 500 twips against 800.
    for (QLineEdit *box : {txtImagesMax, txtImageWidth, txtImageHeight})
        box->setFixedWidth(ql::twips(this, box == txtImagesMax ? 500 : 800));
    auto *grid = new QGridLayout(images);
    // Spans columns 0 to 5, including the empty stretch column, so the long caption does not widen
    // the first column.
    grid->addWidget(chkDisplayImages, 0, 0, 1, 6);
    grid->addWidget(chkMaxNumberImages, 1, 0);
    grid->addWidget(txtImagesMax, 1, 1);
    grid->addWidget(chkRestrictImageSize, 2, 0);
    grid->addWidget(txtImageWidth, 2, 1);
    grid->addWidget(lblImageWidthDesc, 2, 2);
    grid->addWidget(txtImageHeight, 2, 3);
    grid->addWidget(lblImageHeightDesc, 2, 4);
    grid->addWidget(lblImageBackcolour, 3, 0, Qt::AlignRight);
    auto *colour = new QHBoxLayout;
    colour->addWidget(picImageBackcolour);
    colour->addWidget(cmdImageBackcolour);
    colour->addStretch();
    grid->addLayout(colour, 3, 1, 1, 4);
    // Column 5 holds nothing of its own in the rows below and takes the spare width, which keeps
    // "wide by" and "pixels high." close to their boxes.
    grid->setColumnStretch(5, 1);

    // Stands outside fraEmail for the same reason as the Twitter check box: the group can be
    // disabled without locking the person out of the switch.
    chkEnableEmail = named(new QCheckBox(tr("Allow e-mails to be sent automatically by Orvella News")), "chkEnableEmail");
    fraEmail = named(new QGroupBox, "fraEmail");
    lblemailserverDesc = label(tr("E-Mail Server address:"), "lblemailserverDesc");
    txtEmailServer = lineEdit("txtEmailServer");
    chkEmailLogin = named(new QCheckBox(tr("E-Mail server  requires Username and Password:")), "chkEmailLogin");
    lblEmailUserNameDesc = label(tr("Username:"), "lblEmailUserNameDesc");
    txtEmailUsername = lineEdit("txtEmailUsername");
    lblEmailPasswordDesc = label(tr("Password:"), "lblEmailPasswordDesc");
    txtEmailPassword = lineEdit("txtEmailPassword");
    txtEmailPassword->setEchoMode(QLineEdit::Password);
    auto *mail = new QGridLayout(fraEmail);
    mail->addWidget(lblemailserverDesc, 0, 0);
    mail->addWidget(txtEmailServer, 0, 1, 1, 3);
    mail->addWidget(chkEmailLogin, 1, 0, 1, 4);
    mail->addWidget(lblEmailUserNameDesc, 2, 0);
    mail->addWidget(txtEmailUsername, 2, 1);
    mail->addWidget(lblEmailPasswordDesc, 2, 2);
    mail->addWidget(txtEmailPassword, 2, 3);
    mail->setColumnStretch(1, 1);
    mail->setColumnStretch(3, 1);
    // Matches the check box above, which starts unchecked. Whatever sets that box has to enable
    // the group along with it.
    fraEmail->setEnabled(false);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(advanced);
    layout->addWidget(images);
    layout->addWidget(chkEnableEmail);
    layout->addWidget(fraEmail);
    layout->addStretch();
    return page;
}

} // namespace newscore::admin
