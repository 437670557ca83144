// The import wizard's pages: the frames and controls of its seven pages,
// built once with the window, and the connections of their handlers.
#include "frmImportAudio.h"

#include "widgets/controls/uComboImageBox.h"
#include "wizard/uWizard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace desk {

namespace {

// Hands the widget back with its concrete type, so creating, naming and storing a control in a
// typed member fit in one expression. The name is read as Latin-1 and becomes the Qt object name.
template <typename T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Explanatory text for the option above it. The indent of 22 matches the left margin the format
// page gives its nested frames, so notes and dependent controls line up.
QLabel *note(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setIndent(22);
    return label;
}

// Shared set-up for the wizard's three lists; the summary page later narrows the selection mode
// for its own. Uniform row heights let Qt measure one row instead of all of them, which holds only
// while no row is taller than the others. With the last section not stretched, the final column
// keeps its own width.
QTreeWidget *list(QWidget *parent, const char *name)
{
    auto *tree = named(new QTreeWidget(parent), name);
    tree->setRootIsDecorated(false);
    tree->setAlternatingRowColors(true);
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree->setUniformRowHeights(true);
    tree->header()->setStretchLastSection(false);
    return tree;
}

} // namespace

// Builds every page up front and connects last. Each page is a child of the window, so Qt deletes
// them together. The files and CD builders also call their own connect methods, at a time when the
// pages after them do not exist yet; connections that reach across pages therefore belong in
// connectHandlers, which runs when all the control pointers are set.
void frmImportAudio::buildLayout()
{
    setWindowTitle(QStringLiteral("Import Audio"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    ctlWizard = named(new controls::uWizard(this), "ctlWizard");
    outer->addWidget(ctlWizard);
    ctlWizard->setWelcomeHeadline(QStringLiteral("Import Audio Wizard"));
    ctlWizard->setFinishHeadline(QStringLiteral("Finished Importing"));

    fraChoose = buildSourcePage();
    fraImportFiles = buildFilesPage();
    fraRipCD = buildCDPage();
    fraHDRefs = buildCartNumberPage();
    fraAudioFormat = buildFormatPage();
    fraSummary = buildSummaryPage();
    fraImporting = buildImportingPage();
    resize(760, 540);
    connectHandlers();
}

// The choice made here steers more than navigation: the search for matches reads optImportFiles
// and optRipCD to decide which list it walks, and returns without searching when neither is
// checked. This builder checks none of the three options.
QWidget *frmImportAudio::buildSourcePage()
{
    auto *page = named(new QWidget(this), "fraChoose");
    auto *box = new QVBoxLayout(page);
    box->setContentsMargins(30, 20, 30, 20);
    auto *group = new QButtonGroup(page);
    // The button is taken as a reference to the member pointer, so the lambda fills the member
    // itself. With a plain pointer the new button would be laid out but the member would stay
    // unset.
    const auto option = [&](QRadioButton *&button, const char *name, const QString &caption, const QString &text) {
        button = named(new QRadioButton(caption, page), name);
        group->addButton(button);
        box->addWidget(button);
        box->addWidget(note(text, page));
        box->addSpacing(12);
    };
    option(optImportFiles, "optImportFiles", QStringLiteral("&Import Audio files"),
           QStringLiteral("Imports all the Audio or Transport files that are in one or more specified folders."));
    option(optRipCD, "optRipCD", QStringLiteral("&Rip audio tracks from CD"),
           QStringLiteral("'Rip' one or more tracks from a CD and lookup the title information Online."));
    option(optUseDownloadService, "optUseDownloadService", QStringLiteral("&Download Audio from an Online Store"),
           QStringLiteral("Download one or more items (and associated information) from an Online Store"));
    // The stretch takes all spare height, which keeps the options together at the top of the page.
    box->addStretch(1);
    return page;
}

// Lays the page out on a grid four columns wide: list and matches in row 0, buttons in row 1,
// titling and content in rows 2 and 3, then the skip box, the scanning label and the progress bar.
QWidget *frmImportAudio::buildFilesPage()
{
    auto *page = named(new QWidget(this), "fraImportFiles");
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(10, 8, 10, 8);
    lvwFiles = list(page, "lvwFiles");
    // The keyed wrapper works on the tree it is given, so the tree has to be created first. Code
    // that reads rows by column key goes through this wrapper.
    files = importwizard::KeyedList(lvwFiles);
    // buildMatchArea takes the list's current parent as the parent of the new area and then moves
    // the list into it. The list must therefore already be a child of the page, and it is the
    // area, not the list, that goes into the grid. Index 0 stands for the files page in all the
    // paired arrays.
    grid->addWidget(buildMatchArea(lvwFiles, 0), 0, 0, 1, 4);

    auto *buttons = new QHBoxLayout;
    cmdAddFiles = named(new QPushButton(QStringLiteral("&Add Files..."), page), "cmdAddFiles");
    cmdAddFolder = named(new QPushButton(QStringLiteral("Add F&older..."), page), "cmdAddFolder");
    cmdRemove = named(new QPushButton(QStringLiteral("&Remove"), page), "cmdRemove");
    cmdSelect = named(new QPushButton(QStringLiteral("&Select"), page), "cmdSelect");
    cmdLoadList = named(new QPushButton(QStringLiteral("Loa&d List..."), page), "cmdLoadList");
    cmdSaveList = named(new QPushButton(QStringLiteral("Save &List..."), page), "cmdSaveList");
    cmdLoadList->setToolTip(QStringLiteral("Load a pre-saved list"));
    cmdSaveList->setToolTip(QStringLiteral("Save the list to a file"));
    // A picture button: its words are the tool tip, which the search changes while it runs.
    cmdSearchForMatches = named(new QPushButton(page), "cmdSearchForMatches");
    // matchPicture draws its pictures when the image list is still empty, so it can be used this
    // early, before any search has run.
    cmdSearchForMatches->setIcon(matchPicture(QStringLiteral("searchaudiowall")));
    cmdSearchForMatches->setToolTip(QStringLiteral("Search for matching items on the Vedovidav"));
    cmdAddFiles->setToolTip(QStringLiteral("Add a single file"));
    cmdAddFolder->setToolTip(QStringLiteral("Add all the files in a folder"));
    cmdSelect->setToolTip(QStringLiteral("Select items based on criteria"));
    // Has to come before setMenu, which reads mnuSelect. With a menu set, a press on cmdSelect
    // opens the menu.
    buildSelectMenu();
    cmdSelect->setMenu(mnuSelect);
    for (QPushButton *button : {cmdAddFiles, cmdAddFolder, cmdRemove, cmdSelect, cmdLoadList, cmdSaveList})
        buttons->addWidget(button);
    cmdRipCD = named(new QPushButton(QStringLiteral("Rip audio tracks from &CD..."), page), "cmdRipCD");
    cmdRipCD->setToolTip(QStringLiteral("'Rip' one or more tracks from a CD instead of importing files"));
    buttons->addWidget(cmdRipCD);
    // The stretch between the two groups pushes the search button to the right-hand end of the
    // row.
    buttons->addStretch(1);
    buttons->addWidget(cmdSearchForMatches);
    grid->addLayout(buttons, 1, 0, 1, 4);

    comboFilesTitleProcessing = named(new QComboBox(page), "comboFilesTitleProcessing");
    chkFilesContentType = named(new QCheckBox(QStringLiteral("Set &Content:"), page), "chkFilesContentType");
    comboFilesContentType = named(new QComboBox(page), "comboFilesContentType");
    chkFilesGenre = named(new QCheckBox(QStringLiteral("C&ategory:"), page), "chkFilesGenre");
    // The category list also takes the news database's category tree.
    comboFilesCategory = named(new ql::uComboImageBox(page), "comboFilesCategory");
    grid->addWidget(new QLabel(QStringLiteral("Item Titling:"), page), 2, 0);
    grid->addWidget(comboFilesTitleProcessing, 2, 1);
    grid->addWidget(chkFilesContentType, 2, 2);
    grid->addWidget(comboFilesContentType, 2, 3);
    auto *separators = new QHBoxLayout;
    lblFileNameSeparatorsDesc = named(new QLabel(QStringLiteral("Separators:"), page), "lblFileNameSeparatorsDesc");
    lblFileNameSeparatorOrDesc = named(new QLabel(QStringLiteral("or"), page), "lblFileNameSeparatorOrDesc");
    // Builds the pair of separator boxes with the same choices. They are editable, so other text
    // than the listed entries can come back from them, and "{space}" is returned as that literal
    // word, not as a blank.
    for (int i = 0; i < 2; ++i) {
        QComboBox *box = named(new QComboBox(page), i == 0 ? "comboFileNameSeparator1" : "comboFileNameSeparator2");
        box->setEditable(true);
        box->addItems({QStringLiteral("-"), QStringLiteral("_"), QStringLiteral(","), QStringLiteral("{space}"),
                       QStringLiteral("/"), QStringLiteral("\\")});
        // Gives the two boxes different starting values: box 0 starts on "-" and box 1 on "_".
        // Reordering the entries above changes these defaults.
        box->setCurrentIndex(i);
        box->setMinimumContentsLength(7);
        // Both boxes start disabled, as do their two labels below; the similar pair on the CD page
        // starts enabled.
        box->setEnabled(false);
        comboFileNameSeparator[i] = box;
    }
    lblFileNameSeparatorsDesc->setEnabled(false);
    lblFileNameSeparatorOrDesc->setEnabled(false);
    separators->addWidget(lblFileNameSeparatorsDesc);
    separators->addWidget(comboFileNameSeparator[0]);
    separators->addWidget(lblFileNameSeparatorOrDesc);
    separators->addWidget(comboFileNameSeparator[1]);
    separators->addStretch(1);
    // Placed in column 1 only, directly under the titling box that the separators go with.
    grid->addLayout(separators, 3, 1);
    grid->addWidget(chkFilesGenre, 3, 2);
    grid->addWidget(comboFilesCategory, 3, 3);
    // Until the content is set, rows keep their own content and category.
    comboFilesContentType->setEnabled(false);
    chkFilesGenre->setEnabled(false);
    comboFilesCategory->setEnabled(false);
    chkFileSkipSteps = named(new QCheckBox(QStringLiteral("&Skip remaining questions?"), page), "chkFileSkipSteps");
    grid->addWidget(chkFileSkipSteps, 4, 0, 1, 2);
    lblAddingFiles = named(new QLabel(page), "lblAddingFiles");
    grid->addWidget(lblAddingFiles, 5, 0, 1, 4);
    // Shown while a folder is scanned and while a search for matches runs.
    progScanForMatch[0] = named(new QProgressBar(page), "progScanForMatch");
    // The search writes whole percentages clamped to this range. Slot 0 is this page's bar; slot 1
    // is made by buildMatchArea for the CD page and has the same object name, so tell them apart
    // by index and not by name.
    progScanForMatch[0]->setRange(0, 100);
    progScanForMatch[0]->hide();
    grid->addWidget(progScanForMatch[0], 6, 0, 1, 4);
    // Called once the page's controls exist, since a connection from a null sender fails at run
    // time with no more than a warning.
    connectFilePage();
    // Only the list row grows with the window, and the spare width goes to the two columns that
    // hold the boxes.
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return page;
}

// Follows the pattern of the files page, with tracks as the keyed wrapper and index 1 in the
// paired arrays. Its search button and progress bar are not created here: buildMatchArea makes
// them for index 1 and places them under the list.
QWidget *frmImportAudio::buildCDPage()
{
    auto *page = named(new QWidget(this), "fraRipCD");
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(10, 8, 10, 8);
    lvwCDTracks = list(page, "lvwCDTracks");
    tracks = importwizard::KeyedList(lvwCDTracks);
    grid->addWidget(buildMatchArea(lvwCDTracks, 1), 0, 0, 1, 4);
    chkCDArtist = named(new QCheckBox(QStringLiteral("Artists:"), page), "chkCDArtist");
    comboCDArtist = named(new QComboBox(page), "comboCDArtist");
    chkCDTitle = named(new QCheckBox(QStringLiteral("Force Title:"), page), "chkCDTitle");
    comboCDTitle = named(new QComboBox(page), "comboCDTitle");
    // Both boxes start disabled to agree with their checkboxes, which start unticked. They are
    // editable, so a text that is not in the list can be typed.
    comboCDArtist->setEnabled(false);
    comboCDTitle->setEnabled(false);
    comboCDArtist->setEditable(true);
    comboCDTitle->setEditable(true);
    comboCDTitleOrder = named(new QComboBox(page), "comboCDTitleOrder");
    // The position is what tells the two apart: 0 is Normal and 1 is Reversed. Qt selects the
    // first item added to an empty box, so Normal is the starting choice.
    comboCDTitleOrder->addItems({QStringLiteral("Normal"), QStringLiteral("Reversed")});
    comboCDContentType = named(new QComboBox(page), "comboCDContentType");
    lblCDGenreDesc = named(new QLabel(QStringLiteral("Category:"), page), "lblCDGenreDesc");
    comboCDCategory = named(new QComboBox(page), "comboCDCategory");
    cmdCDQueryCDDB = named(new QPushButton(QStringLiteral("&Get Titles"), page), "cmdCDQueryCDDB");
    chkCDSkipSteps = named(new QCheckBox(QStringLiteral("&Skip remaining questions?"), page), "chkCDSkipSteps");
    grid->addWidget(chkCDArtist, 1, 0);
    grid->addWidget(comboCDArtist, 1, 1);
    grid->addWidget(chkCDTitle, 2, 0);
    grid->addWidget(comboCDTitle, 2, 1);
    lblCDTitleHandlingDesc = named(new QLabel(QStringLiteral("Title/Artist Order:"), page), "lblCDTitleHandlingDesc");
    grid->addWidget(lblCDTitleHandlingDesc, 3, 0);
    grid->addWidget(comboCDTitleOrder, 3, 1);
    lblCDContentDesc = named(new QLabel(QStringLiteral("Audio Content:"), page), "lblCDContentDesc");
    grid->addWidget(lblCDContentDesc, 1, 2);
    grid->addWidget(comboCDContentType, 1, 3);
    grid->addWidget(lblCDGenreDesc, 2, 2);
    grid->addWidget(comboCDCategory, 2, 3);
    grid->addWidget(cmdCDQueryCDDB, 3, 3);
    auto *separators = new QHBoxLayout;
    lblCDTitleSeparatorDesc = named(new QLabel(QStringLiteral("Separators:"), page), "lblCDTitleSeparatorDesc");
    separators->addWidget(lblCDTitleSeparatorDesc);
    for (int i = 0; i < 2; ++i) {
        QComboBox *box = named(new QComboBox(page), i == 0 ? "comboCdTitleSeparator1" : "comboCdTitleSeparator2");
        box->setEditable(true);
        box->addItems({QStringLiteral("-"), QStringLiteral("_"), QStringLiteral(","), QStringLiteral("{space}"),
                       QStringLiteral("/"), QStringLiteral("\\")});
        box->setCurrentIndex(i);
        box->setMinimumContentsLength(7);
        comboCdTitleSeparator[i] = box;
        // The "or" label is made on the second pass, before the second box is added, because a
        // horizontal layout shows widgets in the order they are added.
        if (i == 1) {
            lblSeperatorDescOr = named(new QLabel(QStringLiteral("or"), page), "lblSeperatorDescOr");
            separators->addWidget(lblSeperatorDescOr);
        }
        separators->addWidget(box);
    }
    separators->addStretch(1);
    grid->addLayout(separators, 4, 0, 1, 2);
    auto *selection = new QHBoxLayout;
    cmdCDSelectAll = named(new QPushButton(QStringLiteral("Select All"), page), "cmdCDSelectAll");
    cmdCDDeselectAll = named(new QPushButton(QStringLiteral("De-Select All"), page), "cmdCDDeselectAll");
    selection->addWidget(cmdCDSelectAll);
    selection->addWidget(cmdCDDeselectAll);
    grid->addLayout(selection, 4, 2, 1, 2);
    grid->addWidget(chkCDSkipSteps, 5, 0, 1, 2);
    grid->setRowStretch(0, 1);
    // Comes last for the same reason as on the files page: the senders must exist before they are
    // connected.
    connectCDPage();
    return page;
}

// The three radio buttons have no button group. Qt makes them exclude each other because they
// share the page as parent, so moving one into a frame of its own would let two be checked at
// once.
QWidget *frmImportAudio::buildCartNumberPage()
{
    auto *page = named(new QWidget(this), "fraHDRefs");
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(30, 16, 30, 16);
    // Column 0 serves as an indent. Options span all three columns from column 0, while the labels
    // and fields that depend on them start in column 1 and so appear set in.
    grid->setColumnMinimumWidth(0, 22);
    optAssignHDRefs = named(new QRadioButton(QStringLiteral("Automatically assign each file a cart number in sequence"),
                                             page),
                            "optAssignHDRefs");
    lblHDRefStartDesc = named(new QLabel(QStringLiteral("Starting from Cart:"), page), "lblHDRefStartDesc");
    txtInitialHDRef = named(new QLineEdit(page), "txtInitialHDRef");
    txtInitialHDRef->setMaximumWidth(110);
    optReadHDRefs = named(new QRadioButton(QStringLiteral("Use the number in the filename as the cart number"), page),
                          "optReadHDRefs");
    optUseCutIDs = named(
        new QRadioButton(QStringLiteral("Use the number stored in the 'Cut ID' field as the cart number"), page),
        "optUseCutIDs");
    chkHDRefOffset = named(new QCheckBox(QStringLiteral("Add or subtract a number from the cart number:"), page),
                           "chkHDRefOffset");
    lblHDOffsetDesc = named(new QLabel(QStringLiteral("Amount to add/subtract:"), page), "lblHDOffsetDesc");
    txtHDOffset = named(new QLineEdit(page), "txtHDOffset");
    // The limit counts the sign as well: "-1000" uses five of the eight characters, and a negative
    // amount can have at most seven digits.
    txtHDOffset->setMaxLength(8);
    txtHDOffset->setMaximumWidth(110);
    lblHDOffsetExampleDesc = named(
        new QLabel(QStringLiteral("(e.g \"-1000\" would subtract change cart 1234 to cart 234)"), page),
        "lblHDOffsetExampleDesc");
    chkOverwriteHDItems = named(
        new QCheckBox(QStringLiteral("If a cart already exists, overwrite it with the new file."), page),
        "chkOverwriteHDItems");
    fraFeldrune = named(new QGroupBox(page), "fraFeldrune");
    chkFeldruneImport = named(
        new QCheckBox(QStringLiteral("Import the Item directly into the Feldrune Database using these rules:"),
                      fraFeldrune),
        "chkFeldruneImport");
    (new QVBoxLayout(fraFeldrune))->addWidget(chkFeldruneImport);
    // An explicit hide survives the showing of the page, so the frame and the checkbox in it stay
    // out of sight until something shows the frame itself. While hidden it takes no room in the
    // grid.
    fraFeldrune->hide();

    // The counter moves on only with the last widget of a row. After the first option it is 1; the
    // label uses 1 without moving it, the field uses 1 and leaves 2 for the next option. A new row
    // can be inserted without renumbering those below.
    int row = 0;
    grid->addWidget(optAssignHDRefs, row++, 0, 1, 3);
    grid->addWidget(lblHDRefStartDesc, row, 1);
    grid->addWidget(txtInitialHDRef, row++, 2, Qt::AlignLeft);
    grid->addWidget(optReadHDRefs, row++, 0, 1, 3);
    grid->addWidget(optUseCutIDs, row++, 0, 1, 3);
    // An empty row used as a gap of at least 10 pixels before the options.
    grid->setRowMinimumHeight(row++, 10);
    grid->addWidget(named(new QLabel(QStringLiteral("Options:"), page), "lblHDRefOptionsDesc"), row++, 0, 1, 3);
    grid->addWidget(chkHDRefOffset, row++, 0, 1, 3);
    grid->addWidget(lblHDOffsetDesc, row, 1);
    grid->addWidget(txtHDOffset, row++, 2, Qt::AlignLeft);
    grid->addWidget(lblHDOffsetExampleDesc, row++, 1, 1, 2);
    grid->addWidget(chkOverwriteHDItems, row++, 0, 1, 3);
    grid->addWidget(fraFeldrune, row++, 0, 1, 3);
    // By now the counter has reached 11, one past the last used row. Giving that empty row the
    // stretch keeps everything above it packed at the top.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(2, 1);
    return page;
}

// The three format options exclude each other through their common parent, the page. The
// checkboxes below sit in a group box of their own and are independent of that choice.
QWidget *frmImportAudio::buildFormatPage()
{
    auto *page = named(new QWidget(this), "fraAudioFormat");
    auto *box = new QVBoxLayout(page);
    box->setContentsMargins(24, 10, 24, 10);
    box->setSpacing(3);
    optAudioFormatDefault = named(new QRadioButton(QStringLiteral("Convert the Audio to match the Vedovidav's Format"),
                                                   page),
                                  "optAudioFormatDefault");
    box->addWidget(optAudioFormatDefault);
    box->addWidget(note(QStringLiteral("Automatically convert the audio to match the main format used for the Vedovidav"),
                        page));
    optAudioFormatConvert = named(new QRadioButton(QStringLiteral("Convert the audio to a specified format:"), page),
                                  "optAudioFormatConvert");
    box->addWidget(optAudioFormatConvert);
    // The button and its label live in a widget of their own, so both can be hidden or disabled in
    // one call. The left margin sets them in under the option they belong to.
    fraAudioFormatConvert = named(new QWidget(page), "fraAudioFormatConvert");
    auto *convert = new QHBoxLayout(fraAudioFormatConvert);
    convert->setContentsMargins(22, 0, 0, 0);
    cmdAudioFormatConvert = named(new QPushButton(QStringLiteral("Select"), fraAudioFormatConvert),
                                  "cmdAudioFormatConvert");
    lblAudioFormatConvert = named(new QLabel(fraAudioFormatConvert), "lblAudioFormatConvert");
    convert->addWidget(cmdAudioFormatConvert);
    convert->addWidget(lblAudioFormatConvert, 1);
    box->addWidget(fraAudioFormatConvert);
    optAudioFormatLeave = named(new QRadioButton(QStringLiteral("Import the Audio in it's current Audio Format"), page),
                                "optAudioFormatLeave");
    box->addWidget(optAudioFormatLeave);
    box->addWidget(note(QStringLiteral("Leaves the audio in the original format even if this is incompatible with the "
                                       "Vedovidav"),
                        page));

    auto *other = new QGroupBox(QStringLiteral("Other Options:"), page);
    auto *options = new QVBoxLayout(other);
    options->setSpacing(2);
    chkAutoExtro = named(new QCheckBox(QStringLiteral("Automatically set the Extro of the new Audio using the threshold "
                                                      "set in 'Global DarirArer Settings '"),
                                       other),
                         "chkAutoExtro");
    chkFileAutoCrop = named(
        new QCheckBox(QStringLiteral("Automatically crop the audio if 'Trim Points' are stored in the audio files"), other),
        "chkFileAutoCrop");
    // Two separate checkboxes carry this one caption: a change of wording reaches both, while each
    // keeps its own tick.
    const QString top = QStringLiteral("Automatically trim the silence from the start of the Audio ('Top')");
    chkFileAutoTop = named(new QCheckBox(top, other), "chkFileAutoTop");
    chkCDAutoTop = named(new QCheckBox(top, other), "chkCDAutoTop");
    chkNormalise = named(new QCheckBox(QStringLiteral("Normalise the Audio after it's imported"), other), "chkNormalise");
    for (QCheckBox *check : {chkAutoExtro, chkFileAutoCrop, chkFileAutoTop, chkCDAutoTop, chkNormalise})
        options->addWidget(check);
    // Holds the normalising controls so that they can be switched as a unit. It has no title and
    // is drawn flat, which makes it read as a continuation of the checkbox above.
    fraNormalise = named(new QGroupBox(other), "fraNormalise");
    fraNormalise->setFlat(true);
    auto *level = new QHBoxLayout(fraNormalise);
    level->setContentsMargins(22, 0, 0, 0);
    comboNormalisationMode = named(new QComboBox(fraNormalise), "comboNormalisationMode");
    lblNormaliseDesc = named(new QLabel(fraNormalise), "lblNormaliseDesc");
    // The starting text is given in the constructor, well before connectHandlers runs, so handlers
    // connected there do not see it as an edit.
    txtNormalise = named(new QLineEdit(QStringLiteral("100"), fraNormalise), "txtNormalise");
    txtNormalise->setMaximumWidth(50);
    cmdNormaliseDefault = named(new QPushButton(QStringLiteral("Vedovidav Default"), fraNormalise),
                                "cmdNormaliseDefault");
    level->addWidget(comboNormalisationMode);
    level->addWidget(lblNormaliseDesc);
    level->addWidget(txtNormalise);
    level->addWidget(cmdNormaliseDefault);
    level->addStretch(1);
    options->addWidget(fraNormalise);
    box->addSpacing(6);
    box->addWidget(other);
    box->addStretch(1);
    return page;
}

// Unlike the files and CD pages, this one connects its own two handlers on the spot instead of
// through a connect method.
QWidget *frmImportAudio::buildSummaryPage()
{
    auto *page = named(new QWidget(this), "fraSummary");
    auto *box = new QVBoxLayout(page);
    box->setContentsMargins(10, 8, 10, 8);
    lvwSummary = list(page, "lvwSummary");
    // Replaces the extended selection that list() sets, so at most one summary row is selected at
    // a time.
    lvwSummary->setSelectionMode(QAbstractItemView::SingleSelection);
    // A Qt header reports sectionClicked only while its sections are clickable; without this line
    // the column handler connected below would not be called.
    lvwSummary->header()->setSectionsClickable(true);
    summary = importwizard::KeyedList(lvwSummary);
    box->addWidget(lvwSummary, 1);
    lblSummaryNotes = named(
        new QLabel(QStringLiteral("Note: This Wizard will not overwrite carts that already have audio in them unless you "
                                  "have selected the Overwrite option - if the destination cart for an item above is no "
                                  "longer empty when the Wizard checks it just prior to importing the item, then that "
                                  "item will be skipped."),
                   page),
        "lblSummaryNotes");
    lblSummaryNotes->setWordWrap(true);
    box->addWidget(lblSummaryNotes);
    chkFilesDeleteOriginal = named(new QCheckBox(QStringLiteral("&Delete the file after import"), page),
                                   "chkFilesDeleteOriginal");
    box->addWidget(chkFilesDeleteOriginal);
    connect(lvwSummary->header(), &QHeaderView::sectionClicked, this, &frmImportAudio::lvwSummary_ColumnClick);
    // The lambda drops the item and column that the signal carries, as the handler takes no
    // arguments here. With the window as context, the connection ends when the window is
    // destroyed.
    connect(lvwSummary, &QTreeWidget::itemDoubleClicked, this, [this] { lvwSummary_DblClick(); });
    return page;
}

// A page for output only: nothing on it is connected here. Both bars keep Qt's default range of 0
// to 100 until other code sets another, and the status label starts empty.
QWidget *frmImportAudio::buildImportingPage()
{
    auto *page = named(new QWidget(this), "fraImporting");
    auto *form = new QFormLayout(page);
    form->setContentsMargins(16, 10, 16, 10);
    lblCurrentStatus = named(new QLabel(page), "lblCurrentStatus");
    prgCurrent = named(new QProgressBar(page), "prgCurrent");
    prgOverall = named(new QProgressBar(page), "prgOverall");
    txtResults = named(new QTextEdit(page), "txtResults");
    // Stops typing by the user only; the program can still append results.
    txtResults->setReadOnly(true);
    form->addRow(QStringLiteral("Current Status:"), lblCurrentStatus);
    form->addRow(QStringLiteral("Current Progress:"), prgCurrent);
    form->addRow(QStringLiteral("Overall Progress:"), prgOverall);
    form->addRow(QStringLiteral("Import Results:"), txtResults);
    return page;
}

} // namespace desk
