// The story window's controls at their design places (twips), the toolbar
// from its table, and the connections of their events.
#include "StoryToolbar.h"
#include "DropDownComboBox.h"
#include "StoryPictures.h"
#include "frmStory.h"

#include "widgets/controls/uComboImageBox.h"
#include "newscore/controls/pictures/uStoryImages.h"
#include "pad/uPad.h"
#include "vb/OleColour.h"
#include "webbrowser/uWebBrowser.h"
#include "widgets/windows/WindowPlacement.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QMimeData>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

namespace desk {

namespace {

QLabel *label(QWidget *parent, const char *name, const QString &caption, int left, int top, int width = 1095,
              int height = 285)
{
    auto *lbl = new QLabel(caption, parent);
    lbl->setObjectName(QString::fromLatin1(name));
    ql::placeInTwips(lbl, left, top, width, height);
    return lbl;
}

template <typename T> T *named(T *control, const char *name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

QLabel *padlockOverlay(QWidget *parent, const char *name)
{
    auto *overlay = named(new QLabel(parent), name);
    ql::placeInTwips(overlay, 0, 0, 480, 480);
    overlay->setAlignment(Qt::AlignCenter);
    overlay->hide();
    return overlay;
}

controls::uWebBrowser *editor(QWidget *parent, const char *name, bool ownMenu)
{
    auto *browser = named(new controls::uWebBrowser(parent), name);
    browser->setSimplecontextmenu(true);
    browser->setDisplaycontextmenu(ownMenu);
    return browser;
}

} // namespace

void frmStory::createControls()
{
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    for (const QString &key : StoryToolbar::PictureKeys())
        imgToolbar.Add(key, storyPicture(key));
    createToolbar();

    lineDark = named(new QFrame(this), "lineDark");
    lineDark->setFrameShape(QFrame::HLine);
    lineDark->setStyleSheet(QStringLiteral("color: %1").arg(ql::oleColourToQColor(int32_t(0x80000010)).name()));
    lineLight = named(new QFrame(this), "lineLight");
    lineLight->setFrameShape(QFrame::HLine);
    lineLight->setStyleSheet(QStringLiteral("color: %1").arg(ql::oleColourToQColor(int32_t(0x80000014)).name()));

    createHeader();
    createTabs();
    connectCartControls();
    connectAttachmentControls();

    stStatus = named(new QStatusBar(this), "stStatus");
    stStatus->setSizeGripEnabled(false);
    for (const auto &[key, text] : {std::pair{"readlength", "Read Length: "}, std::pair{"audiolength", "Audio Length: "},
                                    std::pair{"totallength", "Total Length: "}}) {
        auto *panel = new QLabel(QString::fromLatin1(text), stStatus);
        panel->setObjectName(QString::fromLatin1(key));
        panel->setToolTip(panel->text());
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        stStatus->addWidget(panel, 1);
        m_panels.insert(QString::fromLatin1(key), panel);
    }

    tmrWordCount = named(new QTimer(this), "tmrWordCount");
    tmrWordCount->setInterval(250);
    tmrWordCount->setSingleShot(true);
    connect(tmrWordCount, &QTimer::timeout, this, &frmStory::tmrWordCount_Timer);

    picLocked = named(new QLabel(this), "picLocked");
    picLocked->setPixmap(QPixmap::fromImage(storyPicture(QStringLiteral("lockedbig"))));
    picLocked->hide();
    picUnLocked = named(new QLabel(this), "picUnLocked");
    picUnLocked->setPixmap(QPixmap::fromImage(storyPicture(QStringLiteral("unlockedbig"))));
    picUnLocked->hide();
}

void frmStory::createToolbar()
{
    toolbarMain = named(new QToolBar(this), "toolbarMain");
    toolbarMain->setIconSize(QSize(16, 16));
    toolbarMain->setMovable(false);
    for (const StoryToolbar::ButtonSpec &spec : StoryToolbar::Buttons()) {
        QAction *action = nullptr;
        if (spec.style == StoryToolbar::Style::Separator) {
            action = toolbarMain->addSeparator();
        } else {
            action = toolbarMain->addAction(QIcon(QPixmap::fromImage(imgToolbar.Item(spec.picture))), spec.tooltip);
            action->setToolTip(spec.tooltip);
            action->setStatusTip(spec.description);
            action->setWhatsThis(spec.description);
            action->setCheckable(spec.style == StoryToolbar::Style::Check);
            if (spec.style == StoryToolbar::Style::DropDown) {
                auto *menu = new QMenu(this);
                for (const auto &[key, caption] : spec.menu) {
                    QAction *entry = menu->addAction(caption);
                    entry->setObjectName(key);
                    connect(entry, &QAction::triggered, this, [this, key = key] { toolbarMain_ButtonMenuClick(key); });
                }
                action->setMenu(menu);
                if (auto *tool = qobject_cast<QToolButton *>(toolbarMain->widgetForAction(action)))
                    tool->setPopupMode(QToolButton::MenuButtonPopup);
            }
            connect(action, &QAction::triggered, this, [this, action] { toolbarMain_ButtonClick(action); });
        }
        action->setObjectName(spec.key);
        action->setData(spec.tag); // the button's Tag
        action->setProperty("key", spec.key);
        if (!spec.key.isEmpty())
            m_buttons.insert(spec.key, action);
    }
}

QToolButton *frmStory::pictureButton(QWidget *parent, const QString &pictureName, const QString &tooltip, int left,
                                     int top, int size)
{
    auto *button = new QToolButton(parent);
    button->setIcon(QIcon(QPixmap::fromImage(storyPicture(pictureName))));
    button->setToolTip(tooltip);
    button->setAutoRaise(false);
    ql::placeInTwips(button, left, top, size, size);
    return button;
}

void frmStory::createHeader()
{
    picHeader = named(new QWidget(this), "picHeader");
    ql::placeInTwips(picHeader, 0, 360, 9255, 1515);
    pnlHeaderTop = named(new QFrame(picHeader), "pnlHeaderTop");
    pnlHeaderTop->setFrameShape(QFrame::HLine);
    pnlHeaderTop->setFrameShadow(QFrame::Sunken);
    pnlHeaderBottom = named(new QFrame(picHeader), "pnlHeaderBottom");
    pnlHeaderBottom->setFrameShape(QFrame::HLine);
    pnlHeaderBottom->setFrameShadow(QFrame::Sunken);

    lblItemTitle = label(picHeader, "lblItemTitle", QStringLiteral("Story Title:"), 120, 180);
    txtItemTitle = named(new QLineEdit(picHeader), "txtItemTitle");
    lblItemTitle->setBuddy(txtItemTitle);
    txtItemTitle->setMaxLength(256);
    // The caption names the box, for the keyboard and for screen readers.
    lblItemTitle->setBuddy(txtItemTitle);
    ql::placeInTwips(txtItemTitle, 1320, 120, 6795, 405);
    QFont titleFont = txtItemTitle->font();
    titleFont.setBold(true);
    txtItemTitle->setFont(titleFont);

    lblHDRef = label(picHeader, "lblHDRef", QStringLiteral("Cart Number:"), 120, 690);
    txtHDRef = named(new QLineEdit(picHeader), "txtHDRef");
    ql::placeInTwips(txtHDRef, 1320, 660, 735, 345);
    cmdBrowseCart = named(new QPushButton(QStringLiteral("Browse..."), picHeader), "cmdBrowseCart");
    cmdBrowseCart->setToolTip(QStringLiteral("Browse for a Cart"));
    ql::placeInTwips(cmdBrowseCart, 2100, 660, 915, 345);
    cmdPlayCart = named(pictureButton(picHeader, QStringLiteral("play"), QStringLiteral("Play"), 3060, 660, 345),
                        "cmdPlayCart");
    cmdPreviewOut = named(pictureButton(picHeader, QStringLiteral("previewout"), QString(), 3420, 660, 345),
                          "cmdPreviewOut");
    cmdEditCart = named(
        pictureButton(picHeader, QStringLiteral("editcart"), QStringLiteral("Edit with VelourEdit"), 3780, 660, 345),
        "cmdEditCart");
    cmdImportAudio = named(pictureButton(picHeader, QStringLiteral("importaudio"),
                                         QStringLiteral("Import new audio into this Cart"), 4140, 660, 345),
                           "cmdImportAudio");
    cmdRecord = named(pictureButton(picHeader, QStringLiteral("record"), QString(), 4500, 660, 345), "cmdRecord");
    // The two picture buttons without a tooltip still say what they do.
    cmdPreviewOut->setAccessibleName(QStringLiteral("Play the end of the Cart"));
    cmdRecord->setAccessibleName(QStringLiteral("Record into this Cart"));
    lblCategory = label(picHeader, "lblCategory", QStringLiteral("Category:"), 5100, 690, 795);
    comboCategory = named(new ql::uComboImageBox(picHeader), "comboCategory");
    ql::placeInTwips(comboCategory, 5940, 660, 2100, 345);

    lblOutDesc = label(picHeader, "lblOutDesc", QStringLiteral("Out:"), 120, 1110);
    txtAudioOut = named(new QLineEdit(picHeader), "txtAudioOut");
    ql::placeInTwips(txtAudioOut, 1320, 1080, 1515, 345);
    cmdInsertAudioTag = named(new QPushButton(QStringLiteral("Insert <AUDIO> tag"), picHeader), "cmdInsertAudioTag");
    cmdInsertAudioTag->setToolTip(QStringLiteral("Inserts an Audio Placeholder into the Story."));
    ql::placeInTwips(cmdInsertAudioTag, 3060, 1080, 1815, 345);
    lblPriorityDesc = label(picHeader, "lblPriorityDesc", QStringLiteral("Priority:"), 5100, 1110, 795);
    comboPriority = named(new ql::uComboImageBox(picHeader), "comboPriority");
    ql::placeInTwips(comboPriority, 5940, 1080, 2100, 345);
    // Each label names its field, for a screen reader as for the eye.
    lblItemTitle->setBuddy(txtItemTitle);
    lblHDRef->setBuddy(txtHDRef);
    lblCategory->setBuddy(comboCategory);
    lblOutDesc->setBuddy(txtAudioOut);
    lblPriorityDesc->setBuddy(comboPriority);
    for (ql::uComboImageBox *combo : {comboCategory, comboPriority}) {
        combo->setKeysearching(true);
        QPalette palette = combo->palette();
        palette.setColor(QPalette::Base, ql::oleColourToQColor(int32_t(0x80000005)));
        combo->setPalette(palette);
    }

    connect(txtItemTitle, &QLineEdit::textChanged, this, &frmStory::txtItemTitle_Change);
    connect(txtHDRef, &QLineEdit::textChanged, this, &frmStory::txtHDRef_Change);
    connect(txtAudioOut, &QLineEdit::textChanged, this, &frmStory::txtAudioOut_Change);
    connect(comboCategory, &QComboBox::currentIndexChanged, this, &frmStory::comboCategory_Click);
    connect(comboPriority, &QComboBox::currentIndexChanged, this, &frmStory::comboPriority_Click);
    connect(cmdBrowseCart, &QPushButton::clicked, this, &frmStory::cmdBrowseCart_Click);
    connect(cmdPlayCart, &QToolButton::clicked, this, &frmStory::cmdPlayCart_Click);
    connect(cmdPreviewOut, &QToolButton::clicked, this, &frmStory::cmdPreviewOut_Click);
    connect(cmdEditCart, &QToolButton::clicked, this, &frmStory::cmdEditCart_Click);
    connect(cmdImportAudio, &QToolButton::clicked, this, &frmStory::cmdImportAudio_Click);
    connect(cmdRecord, &QToolButton::clicked, this, &frmStory::cmdRecord_Click);
    connect(cmdInsertAudioTag, &QPushButton::clicked, this, &frmStory::cmdInsertAudioTag_Click);
}

void frmStory::createTabs()
{
    tbsMain = named(new QTabWidget(this), "tbsMain");
    ql::placeInTwips(tbsMain, 120, 1980, 8925, 4635);
    tbsMain->setTabPosition(QTabWidget::East);
    tbsMain->setAcceptDrops(true);
    tbsMain->tabBar()->setAcceptDrops(true);
    const char *captions[] = {"Story (F2)", "Audio", "Internet", "Notes", "Attach", "Other"};
    for (int i = 0; i < 6; ++i) {
        picTab[size_t(i)] = new QWidget;
        picTab[size_t(i)]->setObjectName(QStringLiteral("picTab(%1)").arg(i));
        tbsMain->addTab(picTab[size_t(i)], QString::fromLatin1(captions[i]));
    }
    tbsMain->tabBar()->setMinimumHeight(ql::twips(this, 520));

    // Story.
    QWidget *page = picTab[0];
    wbBody = editor(page, "wbBody", false);
    picBodyLocked = padlockOverlay(page, "picBodyLocked");
    picHyperlink = named(new QWidget(page), "picHyperlink");
    ql::placeInTwips(picHyperlink, 60, 60, 6000, 315);
    lblHyperlinkDesc = label(picHyperlink, "lblHyperlinkDesc", QStringLiteral("Hyperlink:"), 0, 30, 900);
    lblHyperlink = label(picHyperlink, "lblHyperlink", QString(), 960, 30, 5000);
    lblHyperlink->setStyleSheet(QStringLiteral("color: #0000FF; text-decoration: underline"));
    lblHyperlink->setCursor(Qt::PointingHandCursor);
    lblHyperlink->setTextInteractionFlags(Qt::TextSelectableByMouse);
    picHyperlink->hide();
    ctlStoryImages = named(new newscore::uStoryImages(page), "ctlStoryImages");
    ql::placeInTwips(ctlStoryImages, 6300, 60, 1875, 3000);

    // Audio.
    page = picTab[1];
    ctlPad = named(new controls::uPad(page), "ctlPad");
    // The story's carts with their numbers and nothing else: a double click
    // edits the cart, and playing is on the pad's menu.
    ctlPad->setDisplaytopbuttons(false);
    ctlPad->setDisplaybottombuttons(false);
    ctlPad->setDisplayplay(false);
    ctlPad->setDisplayloopmode(false);
    ctlPad->setDisplayhookmode(false);
    ctlPad->setDisplayreferences(true);
    ctlPad->Redraw();
    cmdAddAudio = named(pictureButton(page, QStringLiteral("add"), QStringLiteral("Add Audio"), 7800, 0, 375),
                        "cmdAddAudio");
    connect(ctlPad, &controls::uPad::ItemsChanged, this, &frmStory::ctlPad_ItemsChanged);
    connect(cmdAddAudio, &QToolButton::clicked, this, &frmStory::cmdAddAudio_Click);

    // Internet.
    page = picTab[2];
    lblWebTitleDesc = label(page, "lblWebTitleDesc", QStringLiteral("Web Title:"), 60, 90, 795);
    txtWebTitle = named(new QLineEdit(page), "txtWebTitle");
    txtWebTitle->setAccessibleName(QStringLiteral("Web Title:"));
    ql::placeInTwips(txtWebTitle, 900, 60, 5055, 315);
    cmdCopyTitleToWebTitle =
        named(pictureButton(page, QStringLiteral("copydown"), QStringLiteral("Copy the 'Title' into the 'Web Title'"),
                            6000, 30, 375),
              "cmdCopyTitleToWebTitle");
    lblWebSubTitleDesc = label(page, "lblWebSubTitleDesc", QStringLiteral("Sub Title:"), 60, 450, 795);
    txtWebSubTitle = named(new QLineEdit(page), "txtWebSubTitle");
    ql::placeInTwips(txtWebSubTitle, 900, 420, 5055, 315);
    lblWebBodyDesc = label(page, "lblWebBodyDesc", QStringLiteral("Web Body:"), 60, 780);
    wbWebBody = editor(page, "wbWebBody", true);
    ql::placeInTwips(wbWebBody, 60, 1020, 5895, 1200);
    cmdCopyBodyToWebBody =
        named(pictureButton(page, QStringLiteral("copydown"), QStringLiteral("Copy the 'Body' into the 'Web Body'"),
                            6000, 1020, 375),
              "cmdCopyBodyToWebBody");
    picWebBodyLocked = padlockOverlay(page, "picWebBodyLocked");
    lblWebBodyShortDesc =
        label(page, "lblWebBodyShortDesc", QStringLiteral("Web Body (Short Summary):"), 60, 2280, 2500);
    wbWebBodyShort = editor(page, "wbWebBodyShort", true);
    ql::placeInTwips(wbWebBodyShort, 60, 2580, 5895, 1275);
    cmdSummariseWebBody = named(
        pictureButton(page, QStringLiteral("summarise"),
                      QStringLiteral("Selected a paragraph from the 'Body' to copy into the 'Short Summary'"), 6000,
                      2580, 375),
        "cmdSummariseWebBody");
    connect(txtWebTitle, &QLineEdit::textChanged, this, &frmStory::txtWebTitle_Change);
    connect(txtWebSubTitle, &QLineEdit::textChanged, this, &frmStory::txtWebSubTitle_Change);
    connect(cmdCopyTitleToWebTitle, &QToolButton::clicked, this, &frmStory::cmdCopyTitleToWebTitle_Click);
    connect(cmdCopyBodyToWebBody, &QToolButton::clicked, this, &frmStory::cmdCopyBodyToWebBody_Click);
    connect(cmdSummariseWebBody, &QToolButton::clicked, this, &frmStory::cmdSummariseWebBody_Click);

    // Notes.
    page = picTab[3];
    lblNotesDesc = label(page, "lblNotesDesc", QStringLiteral("Notes:"), 60, 60);
    wbNotes = editor(page, "wbNotes", true);
    ql::placeInTwips(wbNotes, 60, 300, 8000, 1500);
    picNotesLocked = padlockOverlay(page, "picNotesLocked");
    lblEditHistory = label(page, "lblEditHistory", QStringLiteral("Edit History:"), 60, 1860);
    txtEditHistory = named(new QPlainTextEdit(page), "txtEditHistory");
    txtEditHistory->setLineWrapMode(QPlainTextEdit::NoWrap);
    ql::placeInTwips(txtEditHistory, 60, 2160, 8000, 1500);

    // Attach.
    page = picTab[4];
    lvwAttachments = named(new QTreeWidget(page), "lvwAttachments");
    lvwAttachments->setRootIsDecorated(false);
    ql::placeInTwips(lvwAttachments, 60, 60, 2475, 2355);
    cmdAddAttachment = named(
        pictureButton(page, QStringLiteral("add"), QStringLiteral("Add a new Attachment"), 5940, 60, 375),
        "cmdAddAttachment");
    cmdRemoveAttachment =
        named(pictureButton(page, QStringLiteral("remove"), QStringLiteral("Remove the selected Attachment"), 5940,
                            450, 375),
              "cmdRemoveAttachment");
    cmdExportAttachment = named(pictureButton(page, QStringLiteral("export"),
                                              QStringLiteral("Export the selected Attachment to a file"), 5940, 840,
                                              375),
                                "cmdExportAttachment");
    picAttachment = named(new QWidget(page), "picAttachment");
    ql::placeInTwips(picAttachment, 2580, 60, 3300, 2355);
    wbAttachment = named(new controls::uWebBrowser(picAttachment), "wbAttachment");
    wbAttachment->setEditMode(false);
    imgAttachment = named(new QLabel(picAttachment), "imgAttachment");
    imgAttachment->hide();
    picAttachmentViewerOther = named(new QWidget(page), "picAttachmentViewerOther");
    ql::placeInTwips(picAttachmentViewerOther, 2580, 60, 3300, 2355);
    imgOpenAttachment = named(new QLabel(picAttachmentViewerOther), "imgOpenAttachment");
    imgOpenAttachment->setPixmap(QPixmap::fromImage(storyPicture(QStringLiteral("openattachment"))));
    ql::placeInTwips(imgOpenAttachment, 120, 120, 480, 480);
    lblOpenAttachment = label(picAttachmentViewerOther, "lblOpenAttachment",
                              QStringLiteral("Click here to open this Attachment"), 720, 240, 2500);
    picAttachmentViewerOther->hide();
    rtfAttachment = named(new QTextEdit(page), "rtfAttachment");
    rtfAttachment->setReadOnly(true);
    rtfAttachment->hide();
    connect(cmdAddAttachment, &QToolButton::clicked, this, &frmStory::cmdAddAttachment_Click);
    connect(cmdRemoveAttachment, &QToolButton::clicked, this, &frmStory::cmdRemoveAttachment_Click);
    connect(cmdExportAttachment, &QToolButton::clicked, this, &frmStory::cmdExportAttachment_Click);

    // Other.
    page = picTab[5];
    fraDestinations = named(new QGroupBox(page), "fraDestinations");
    fraDestinations->setFlat(true);
    ql::placeInTwips(fraDestinations, 0, 0, 8355, 2415);
    lblDestinationsDesc = label(fraDestinations, "lblDestinationsDesc", QStringLiteral("Destinations:"), 60, 60);
    lvwDestinations = named(new QTreeWidget(fraDestinations), "lvwDestinations");
    lvwDestinations->setRootIsDecorated(false);
    ql::placeInTwips(lvwDestinations, 1260, 60, 7155, 2115);
    fraOtherDetails = named(new QGroupBox(page), "fraOtherDetails");
    fraOtherDetails->setFlat(true);
    ql::placeInTwips(fraOtherDetails, 0, 2220, 8355, 1875);
    lblCutDesc = label(fraOtherDetails, "lblCutDesc", QStringLiteral("Cut Number:"), 60, 90);
    txtCutNumber = named(new QLineEdit(fraOtherDetails), "txtCutNumber");
    ql::placeInTwips(txtCutNumber, 1260, 60, 735, 285);
    lblAuthorDesc = label(fraOtherDetails, "lblAuthorDesc", QStringLiteral("Author:"), 60, 450);
    auto *authorBox = new DropDownComboBox(fraOtherDetails);
    authorBox->onDropDown = [this] { comboAuthor_DropDown(); };
    comboAuthor = named(static_cast<QComboBox *>(authorBox), "comboAuthor");
    comboAuthor->setEditable(true);
    ql::placeInTwips(comboAuthor, 1260, 420, 6000, 315);
    lblCreatedDesc = label(fraOtherDetails, "lblCreatedDesc", QStringLiteral("Created:"), 60, 900);
    lblCreated = label(fraOtherDetails, "lblCreated", QString(), 1260, 900, 4000);
    lblLastModifiedDesc = label(fraOtherDetails, "lblLastModifiedDesc", QStringLiteral("Last Edited:"), 60, 1200);
    lblLastModified = label(fraOtherDetails, "lblLastModified", QString(), 1260, 1200, 4000);
    connect(txtCutNumber, &QLineEdit::textChanged, this, &frmStory::txtCutNumber_Change);
    connect(comboAuthor, &QComboBox::editTextChanged, this, &frmStory::comboAuthor_Change);
    connect(lvwDestinations, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem *item, int column) {
                if (column == 0)
                    lvwDestinations_ItemCheck(item);
            });

    connect(wbBody, &controls::uWebBrowser::ContentChanged, this, &frmStory::wbBody_ContentChanged);
    connect(wbWebBody, &controls::uWebBrowser::ContentChanged, this, &frmStory::wbWebBody_ContentChanged);
    connect(wbWebBodyShort, &controls::uWebBrowser::ContentChanged, this, &frmStory::wbWebBodyShort_ContentChanged);
    connect(wbNotes, &controls::uWebBrowser::ContentChanged, this, &frmStory::wbNotes_ContentChanged);
    connect(wbBody, &controls::uWebBrowser::SelectionStateChanged, this, &frmStory::UpdateFormatButtons);
    connect(wbBody, &controls::uWebBrowser::BeforeNavigate, this, &frmStory::wbBody_BeforeNavigate);
    connect(wbBody, &controls::uWebBrowser::ContextMenu, this, &frmStory::wbBody_ContextMenu);
    // Each editor is named for those who cannot see the tab it stands on.
    wbBody->editor()->setAccessibleName(QStringLiteral("Story body"));
    wbWebBody->editor()->setAccessibleName(QStringLiteral("Internet body"));
    wbWebBodyShort->editor()->setAccessibleName(QStringLiteral("Internet short body"));
    wbNotes->editor()->setAccessibleName(QStringLiteral("Notes"));
    for (controls::uWebBrowser *editor : {wbBody, wbWebBody, wbWebBodyShort, wbNotes}) {
        connect(editor, &controls::uWebBrowser::PicturesOffered, this, &frmStory::StoryText_PicturesOffered);
        connect(editor, &controls::uWebBrowser::GotFocus, this, [this, editor] { EditorFocusChanged(editor, true); });
        connect(editor, &controls::uWebBrowser::LostFocus, this, [this, editor] { EditorFocusChanged(editor, false); });
    }
    connect(tbsMain, &QTabWidget::currentChanged, this, &frmStory::tbsMain_Click);
    for (QWidget *tabPage : picTab)
        tabPage->installEventFilter(this);
    picHyperlink->installEventFilter(this);
    tbsMain->installEventFilter(this);
    tbsMain->tabBar()->installEventFilter(this);
}

int frmStory::ColumnIndex(const QTreeWidget *list, const QString &key)
{
    const QTreeWidgetItem *header = list->headerItem();
    for (int column = 0; column < list->columnCount(); ++column)
        if (header->data(column, Qt::UserRole).toString().compare(key, Qt::CaseInsensitive) == 0)
            return column;
    return -1;
}

QTreeWidgetItem *frmStory::FindRow(const QTreeWidget *list, const QString &key)
{
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = list->topLevelItem(row);
        if (item->data(0, Qt::UserRole).toString() == key)
            return item;
    }
    return nullptr;
}

QAction *frmStory::Button(const QString &key) const
{
    return m_buttons.value(key.toLower());
}

QLabel *frmStory::Panel(const QString &key) const
{
    return m_panels.value(key.toLower());
}

} // namespace desk
