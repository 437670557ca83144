// The audio editor window's controls at their design places (twips) and its
// loading.
#include "frmVelourEdit.h"

#include "EditorPictures.h"

#include "frmMain/frmMain.h"
#include "run/ProgramObjects.h"

#include "trace/Trace.h"
#include "widgets/localisation/ControlCharset.h"
#include "widgets/windows/WindowPlacement.h"

#include "ampbar/AudioAmpBar2.h"
#include "audioeditor/AudioEditor2.h"
#include "audiostore/DarirarerSettings.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/PeakFile.h"
#include "directory/DirectoryUser.h"
#include "graphics/ColourRenderer.h"
#include "graphics/GraphicsRenderServices.h"
#include "hoverbutton/uHoverButton.h"
#include "playout/uVelourPlayer4.h"
#include "waveform/uWaveform.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <tuple>
#include <utility>

namespace desk {

namespace {

// Returns the control with its own type, so that creating, naming and storing it fit in one
// expression. The object name is what Qt's findChild and style sheets go by, so renaming a control
// can affect more than the line that makes it.
template <typename T> T *named(T *control, const QString &name)
{
    control->setObjectName(name);
    return control;
}

// The result belongs to its parent, as do the controls made by the helpers below, so a caller may
// drop the pointer. The background fill is switched on because a plain child QWidget lets its
// parent show through; without it the black and grey window colours set later for picAudioView and
// picEditorCrashProtector would not be seen.
QWidget *panel(QWidget *parent, const char *name, int left, int top, int width, int height, bool sunken = false)
{
    QWidget *widget = nullptr;
    if (sunken) {
        auto *frame = new QFrame(parent);
        frame->setFrameShape(QFrame::Panel);
        frame->setFrameShadow(QFrame::Sunken);
        widget = frame;
    } else {
        widget = new QWidget(parent);
    }
    widget->setObjectName(QString::fromLatin1(name));
    widget->setAutoFillBackground(true);
    ql::placeInTwips(widget, left, top, width, height);
    return widget;
}

QLabel *label(QWidget *parent, const QString &name, const QString &caption, int left, int top, int width, int height)
{
    auto *lbl = named(new QLabel(caption, parent), name);
    ql::placeInTwips(lbl, left, top, width, height);
    return lbl;
}

controls::uHoverButton *hover(QWidget *parent, const QString &name, const QString &caption, int left, int top,
                              int width, int height, const QString &tooltip = {})
{
    auto *button = named(new controls::uHoverButton(caption, parent), name);
    if (!tooltip.isEmpty())
        button->setToolTip(tooltip);
    ql::placeInTwips(button, left, top, width, height);
    return button;
}

QToolButton *smallButton(QWidget *parent, const QString &name, const QString &text, const QString &tooltip, int left,
                         int top, int width, int height)
{
    auto *button = named(new QToolButton(parent), name);
    button->setText(text);
    button->setToolTip(tooltip);
    ql::placeInTwips(button, left, top, width, height);
    return button;
}

// A drop-down entry: text ("-" a separator line), key, and whether it
// starts hidden.
struct MenuEntry {
    const char *text;
    // Stored in the button map with "#menu" added. An empty key leaves the entry out of the map,
    // so it cannot be reached there later.
    const char *key;
    bool hidden = false;
};

// A toolbar entry: key, tooltip, picture key, tag, drop-down entries. No
// tooltip and no picture: a separator.
struct ToolEntry {
    // Also becomes the action's object name and its "key" property. An empty key stands for a
    // plain separator that gets no place in the map, so it may occur several times in one table.
    const char *key;
    const char *tooltip;
    const char *picture;
    // Turns into a "tag" property with the text "edit" on the action; entries without it get no
    // such property.
    bool edit;
    std::vector<MenuEntry> menu;
    // Makes a button that stays down when pressed, as for the two display switches of the main
    // toolbar.
    bool check = false;
};

// The table is built at the first call and shared afterwards, and its order is the order on the
// bar. "cartnumber" has no tooltip, so it becomes a separator, which createMainToolbar later hides
// in favour of the cart-number panel. Separators with a key, such as "deletesep", are kept in the
// map like buttons and can be shown or hidden through it.
const std::vector<ToolEntry> &mainEntries()
{
    static const std::vector<ToolEntry> entries = {
        {"cartnumber", nullptr, nullptr, false, {}},
        {"cartnumbersep", nullptr, nullptr, false, {}},
        {"new", "New Audio", "new", false, {}},
        {"opensep", nullptr, nullptr, false, {}},
        {"open", "Open a file for editing", "open", false, {}},
        {"save", "Save", "disk", true, {}},
        {"saveas", "Save As...", "saveas", false, {}},
        {"createsnapshotsep", nullptr, nullptr, false, {}},
        {"createsnapshot", "Create a SnapShot of the audio", "cameraadd", false,
         {{"Create a new Snapshot", "createsnapshot"}, {"-", "revertsnapshotsep"}}},
        {"editsep", nullptr, nullptr, false, {}},
        {"edit", "Edit the Audio with an external editor.", "edit", false, {}},
        {"importsep", nullptr, nullptr, false, {}},
        {"import", "Import an Audio file or a Transport file", "importwave", false, {}},
        {"exporttransport", "Export all Information to a File", "exportwave", true,
         {{"Export to a Transport File", "exporttransport"}, {"Export to an Audio File", "exportaudio"}}},
        {"deletesep", nullptr, nullptr, false, {}},
        {"delete", "Delete this entire cart permanently.", "delete", true, {}},
        {"", nullptr, nullptr, false, {}},
        {"descriptions", "Display the Cart Descriptions", "descriptions", false, {}, true},
        {"timing", "Display the Cart Intros/Extros", "toggletiming", false, {}, true},
        {"infosep", nullptr, nullptr, false, {}},
        {"info", "Display original audio information", "info", false, {}},
    };
    return entries;
}

// A drop-down entry may carry the key of a button on the bar: "amplify" is a button of its own and
// also an entry below "normalise". The "#menu" ending added by fillToolbar keeps the two apart.
// Keys such as "delete" recur in the main table, but the two bars fill separate maps. The picture
// key is independent of the entry's key: "audioformat" shows the picture "compress", while the
// entry "compress" shows "compresswave".
const std::vector<ToolEntry> &audioEntries()
{
    static const std::vector<ToolEntry> entries = {
        {"playmode", "Play mode", "play", false,
         {{"Play Selected", "playselected"}, {"Play through", "playthrough"}, {"Play Loop", "playloop"}}},
        {"", nullptr, nullptr, false, {}},
        {"undo", "Un-do the last action", "undo", true, {}},
        {"redo", "Re-do the last action", "redo", true, {}},
        {"", nullptr, nullptr, false, {}},
        {"cut", "Cut selection to VelourEdit Clip area", "cut", true, {}},
        {"copy", "Copy Selection to VelourEdit Clip area", "copy", true,
         {{"Copy to VelourEdit Clip Area", "copy"},
          {"-", "", true},
          {"Copy to Windows Clipboard", "copytoclipboard", true},
          {"-", "copytocartsep"},
          {"Export selection to another Cart", "copytocart"}}},
        {"exportsectiontowav", "Export the Section to a WAV File", "exportsection", false, {}},
        {"exportsectiontohditem", "Export the Section to another Cart", "exportsectionhditem", false, {}},
        {"exportsectiontopad", "Export Clip to Pad", "exporttopad", false, {}},
        {"paste", "Paste from VelourEdit Clip area", "paste", true,
         {{"Paste from the VelourEdit Clip area", "paste"},
          {"Mix Paste From the Clip Area", "pastemix"},
          {"-", ""},
          {"Insert another entire cart", "pastecart"},
          {"Mix another entire cart", "mixpastecart"},
          {"-", "pastefromclipboardsep", true},
          {"Paste from the Windows Clipboard", "pastefromclipboard", true},
          {"-", ""},
          {"Insert Another File", "insertfile"},
          {"Mix Insert From File", "mixinsertfile"},
          {"-", ""},
          {"Insert Pad Mixdown", "insertpad"},
          {"Mix Insert Pad Mixdown", "mixinsertpad"}}},
        {"delete", "Delete the highlighted section", "deletesection", true, {}},
        {"erase", "Erases the selection leaving silence", "erase", true, {}},
        {"", nullptr, nullptr, false, {}},
        {"stereo", "Edit both channels", "stereo", false,
         {{"Only edit the left channel", "leftchannel"}, {"Only edit the right channel", "rightchannel"}}},
        {"editsep", nullptr, nullptr, false, {}},
        {"silence", "Insert silent audio (replaces any selected audio)", "silence", true,
         {{"Insert silent audio (replaces any selected audio)", "silence"},
          {"Insert white noise (replaces any selected audio)", "noise"}}},
        {"deletesilence", "Remove silences from the selection", "deletesilence", true, {}},
        {"reverse", "Reverses the Section", "reverse", true, {}},
        {"timestretch", "Time Stretch the audio", "timestretch", true, {}},
        {"pitchshift", "Pitch Shift the audio", "pitchshift", true, {}},
        {"compandsep", nullptr, nullptr, false, {}},
        {"compress", "Audibly Compress the waveform", "compresswave", true,
         {{"Audibly Compress the waveform", "compress"},
          {"Expand/Gate the waveform", "expand"},
          {"-", ""},
          {"Telephone Filter", "telephone"},
          {"-", ""},
          {"Echo/Delay", "delay"},
          {"Chorus", "chorus"},
          {"Flanger", "flanger"}}},
        {"volumesep", nullptr, nullptr, false, {}},
        {"amplify", "Change the volume of the section", "amplify", true, {}},
        {"normalise", "Normalise the Selection to a set volume", "normalise", true,
         {{"Normalise the Selection to a set volume", "normalise"},
          {"Change the volume of the section", "amplify"},
          {"Fade in the selection", "fadein"},
          {"Fade out the selection", "fadeout"},
          {"-", ""},
          {"Vibrato", "vibrato"}}},
        {"fadein", "Fade in the selection", "fadein", true, {}},
        {"fadeout", "Fade out the selection", "fadeout", true, {}},
        {"audioformatsep", nullptr, nullptr, false, {}},
        {"audioformat", "Convert the Audio File to another audio format", "compress", true, {}},
        {"rmsnormalise", "RMS Normalise the ENTIRE file to a set volume", "normalise", false, {}},
    };
    return entries;
}

// Makes one action per entry and records it by key. The "copy" entry, for example, gives "copy"
// for the button and "copy#menu", "copytocart#menu" and so on for its drop-down, so a menu item
// can be reached through the map without going through its menu.
void fillToolbar(QToolBar *bar, const std::vector<ToolEntry> &entries, QHash<QString, QAction *> &buttons)
{
    bar->setIconSize(QSize(16, 16));
    bar->setMovable(false);
    for (const ToolEntry &entry : entries) {
        const QString key = QString::fromLatin1(entry.key);
        QAction *action = nullptr;
        // The missing tooltip alone decides for a separator and the picture is not looked at, so
        // an entry meant as a button needs a tooltip.
        if (!entry.tooltip) {
            action = bar->addSeparator();
        } else {
            action = bar->addAction(editorPicture(QString::fromLatin1(entry.picture)), QString::fromLatin1(entry.tooltip));
            action->setToolTip(QString::fromLatin1(entry.tooltip));
            action->setCheckable(entry.check);
            if (entry.edit)
                action->setProperty("tag", QStringLiteral("edit"));
            if (!entry.menu.empty()) {
                // The bar is made the menu's parent because QAction::setMenu does not take
                // ownership.
                auto *menu = new QMenu(bar);
                for (const auto &[text, itemKey, hidden] : entry.menu) {
                    QAction *item = QString::fromLatin1(text) == QLatin1String("-")
                                        ? menu->addSeparator()
                                        : menu->addAction(QString::fromLatin1(text));
                    item->setObjectName(QString::fromLatin1(itemKey));
                    // Hidden entries are made as well and, if they have a key, stand in the map,
                    // so showing one later needs no rebuilding of the menu.
                    item->setVisible(!hidden);
                    if (*itemKey)
                        buttons.insert(QString::fromLatin1(itemKey) + QStringLiteral("#menu"), item);
                }
                action->setMenu(menu);
                // The popup mode belongs to the tool button that the bar made for the action, not
                // to the action itself. MenuButtonPopup splits that button in two: the main part
                // triggers the action and the arrow beside it opens the menu.
                if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action)))
                    button->setPopupMode(QToolButton::MenuButtonPopup);
            }
        }
        action->setObjectName(key);
        action->setProperty("key", key);
        // The first button with a key keeps it and a later duplicate is left out, whereas a
        // drop-down key is overwritten by a later duplicate.
        if (!key.isEmpty() && !buttons.contains(key))
            buttons.insert(key, action);
    }
}

} // namespace

// Qt::Window makes this a top-level window in spite of its parent, which still deletes it when it
// goes itself. The Form base is given the window as a plain QWidget.
frmVelourEdit::frmVelourEdit(QWidget *parent) : QWidget(parent, Qt::Window), Form(static_cast<QWidget &>(*this))
{
    Form_Initialize();
    setObjectName(QStringLiteral("frmVelourEdit"));
    setWindowTitle(QStringLiteral("Quenlow Velour Edit"));
    // A close box and no maximise button.
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    // The outer window's smallest size (11670 x 8070) measured on its client area.
    setMinimumSize(ql::twips(this, 11670 - 240), ql::twips(this, 8070 - 330));
    setMaximumSize(ql::twips(this, 90000), ql::twips(this, 90000));
    // Equals the minimum set above, since 11670 - 240 = 11430 and 8070 - 330 = 7740, so the window
    // starts at its smallest size.
    resize(ql::twips(this, 11430), ql::twips(this, 7740));
    // The controls have to exist before Form_Load, which fills them, connects their signals and
    // sets the display mode without testing their pointers.
    createControls();
    Form_Load();
}

// The renderer may be shared with the main window and outlive this one. Dropping the connection
// here, while the members still exist, keeps a late FactorsChanged from reaching a half-destroyed
// window; Qt itself would cut it in the QObject destructor, after the members are gone.
frmVelourEdit::~frmVelourEdit()
{
    if (m_rendererConnection)
        disconnect(m_rendererConnection);
}

void frmVelourEdit::Form_Initialize()
{
    qlGeneral::WriteTrace(QStringLiteral("VelourEdit Form Initialize"), -1);
    qlGeneral::WriteTrace(QStringLiteral("VelourEdit Form Initialize(End)"), -1);
}

// Fills the bar from mainEntries, then lays the cart-number panel over the place held by the
// "cartnumber" entry. The previous and next buttons sit on a panel of the window and not on the
// bar, so the bar's layout does not move them.
void frmVelourEdit::createMainToolbar()
{
    toolMain = named(new QToolBar(this), QStringLiteral("toolMain"));
    fillToolbar(toolMain, mainEntries(), m_mainButtons);
    ql::placeInTwips(toolMain, 0, 0, 11430, 360);
    // The cart-number read-out takes the placeholder's place.
    // Wide enough for " Cart No: " and a cart of the store's width.
    pnlCartNumber = panel(toolMain, "pnlCartNumber", 30, 30, 1845, 270, true);
    lblCartNumber = label(pnlCartNumber, QStringLiteral("lblCartNumber"), QString(), 30, 15, 1785, 240);
    lblCartNumber->setAlignment(Qt::AlignCenter);
    QFont bold = lblCartNumber->font();
    bold.setBold(true);
    lblCartNumber->setFont(bold);
    // The cart-number panel is a child of the bar placed by hand, so the bar's layout takes no
    // account of it and would put the first button underneath. A spacer of 1905, which is the
    // panel's 1845 plus 30 on either side, keeps that room free.
    if (QAction *placeholder = m_mainButtons.value(QStringLiteral("cartnumber"))) {
        auto *spacer = new QWidget(toolMain);
        spacer->setFixedWidth(ql::twips(this, 1905));
        toolMain->insertWidget(placeholder, spacer);
        placeholder->setVisible(false);
    }
    // Both switches start down, matching the default of true that Form_Load uses for the two
    // preferences. The toolbar's handlers are connected later, so this does not run them. The two
    // keys have to stay in mainEntries, as the result of the look-up is used without a test.
    for (const char *key : {"descriptions", "timing"})
        m_mainButtons.value(QString::fromLatin1(key))->setChecked(true);
    // Two buttons of 675 with 45 between them fill the width of 1395. LayOutWindow works out the
    // left edge for other window widths.
    picNavigation = panel(this, "picNavigation", 6480, 0, 1395, 330);
    hovNavPrevious = hover(picNavigation, QStringLiteral("hovNavPrevious"), QStringLiteral("<"), 0, 0, 675, 315,
                           QStringLiteral("Previous Cart"));
    hovNavNext = hover(picNavigation, QStringLiteral("hovNavNext"), QStringLiteral(">"), 720, 0, 675, 315,
                       QStringLiteral("Next Cart"));
}

// Builds the three text lines, the colour panel, the type boxes and, last, the audio display. The
// design places overlap, with the colour panel ending at 7935 and the type panel starting at 7080;
// LayOutGeneral is the rule that sets them apart for the page's real width.
void frmVelourEdit::createGeneralPage()
{
    fraTitles = panel(picGeneral, "fraTitles", 0, 0, 6915, 1395);
    const char *captions[] = {"Item Title:", "Item Artists:", "Description:"};
    // The arrays are filled from 1 to 3 and element 0 is left alone, so code that walks them has
    // to start at 1. The rows lie 450 apart, at 60, 510 and 960.
    for (int i = 1; i <= 3; ++i) {
        const int top = 60 + (i - 1) * 450;
        lblDescriptionDesc[size_t(i)] =
            label(fraTitles, QStringLiteral("lblDescriptionDesc%1").arg(i), QString::fromLatin1(captions[i - 1]), 60,
                  top + 45, 1275, 255);
        txtDescription[size_t(i)] = named(new QLineEdit(fraTitles), QStringLiteral("txtDescription%1").arg(i));
        ql::placeInTwips(txtDescription[size_t(i)], 1380, top, 4800, 345);
        // Ties the caption to its field, which lets a screen reader announce the field by the
        // caption's text.
        lblDescriptionDesc[size_t(i)]->setBuddy(txtDescription[size_t(i)]);
        cmdGoogleDesc[size_t(i)] = smallButton(fraTitles, QStringLiteral("cmdGoogleDesc%1").arg(i), QStringLiteral("?"),
                                               QStringLiteral("Search the web for this text"), 6200, top, 405, 345);
        cmdGoogleDesc[size_t(i)]->setVisible(false);
        // Two swap buttons serve three lines: button i lies half a row further down, at 285 or
        // 735, between line i and line i + 1.
        if (i < 3)
            cmdSwapDescriptions[size_t(i)] =
                smallButton(fraTitles, QStringLiteral("cmdSwapDescriptions%1").arg(i), QStringLiteral("⇅"),
                            QStringLiteral("Swap these two lines"), 6660, top + 225, 255, 345);
    }
    // A copy of the field's font is changed and set back, so family and size remain and the title
    // is the one bold line.
    QFont titleFont = txtDescription[1]->font();
    titleFont.setBold(true);
    txtDescription[1]->setFont(titleFont);

    pnlCustomColours = panel(picGeneral, "pnlCustomColours", 6960, 0, 975, 1395, true);
    cmdChangeBackgroundColour = smallButton(pnlCustomColours, QStringLiteral("cmdChangeBackgroundColour"),
                                            QStringLiteral("Back"), QStringLiteral("Change the background colour"), 60,
                                            60, 855, 375);
    cmdChangeForegroundColour = smallButton(pnlCustomColours, QStringLiteral("cmdChangeForegroundColour"),
                                            QStringLiteral("Text"), QStringLiteral("Change the text colour"), 60, 480,
                                            855, 375);
    auto *defaults = named(new QCheckBox(QStringLiteral("Default"), pnlCustomColours), QStringLiteral("chkDefaultColours"));
    ql::placeInTwips(defaults, 30, 930, 930, 375);
    chkDefaultColours = defaults;

    fraContentType = panel(picGeneral, "fraContentType", 7080, 0, 3795, 1395);
    lblContentTypeDesc = label(fraContentType, QStringLiteral("lblContentTypeDesc"), QStringLiteral("Content Type:"),
                               60, 105, 1155, 255);
    comboContentType = named(new QComboBox(fraContentType), QStringLiteral("comboContentType"));
    ql::placeInTwips(comboContentType, 1260, 60, 2475, 345);
    lblCategoryDesc =
        label(fraContentType, QStringLiteral("lblCategoryDesc"), QStringLiteral("Category:"), 60, 555, 1155, 255);
    comboCategory = named(new QComboBox(fraContentType), QStringLiteral("comboCategory"));
    ql::placeInTwips(comboCategory, 1260, 510, 2475, 345);
    lblEndTypeDesc =
        label(fraContentType, QStringLiteral("lblEndTypeDesc"), QStringLiteral("End Type:"), 60, 1005, 1155, 255);
    imgComboEndType = named(new QComboBox(fraContentType), QStringLiteral("imgComboEndType"));
    ql::placeInTwips(imgComboEndType, 1260, 960, 2475, 345);

    // createAudioDisplay hangs its controls on this panel, so the panel has to be made first.
    picAudioDisplay = panel(picGeneral, "picAudioDisplay", 0, 1440, 11235, 4275);
    createAudioDisplay();
}

// Two bars take turns above the audio: toolAudioEditor with the editing buttons and
// toolAudioPreview with four hover buttons and the normalise action. setEditorMode shows one of
// them at a time, and LayOutAudioArea has a single rectangle for both, so the different design
// heights of 0 and 540 are of no lasting importance.
void frmVelourEdit::createAudioToolbars()
{
    toolAudioEditor = named(new QToolBar(picAudioDisplay), QStringLiteral("toolAudioEditor"));
    fillToolbar(toolAudioEditor, audioEntries(), m_audioButtons);
    ql::placeInTwips(toolAudioEditor, 0, 0, 11055, 360);
    toolAudioPreview = named(new QToolBar(picAudioDisplay), QStringLiteral("toolAudioPreview"));
    ql::placeInTwips(toolAudioPreview, 0, 540, 11055, 360);
    hovOpenFullEditor = hover(toolAudioPreview, QStringLiteral("hovOpenFullEditor"), QStringLiteral("Open in Full Editor"),
                              0, 0, 2835, 360);
    hovRefreshWaveform = hover(toolAudioPreview, QStringLiteral("hovRefreshWaveform"),
                               QStringLiteral("Refresh Waveform"), 2880, 0, 2835, 360);
    hovWaveExportClip = hover(toolAudioPreview, QStringLiteral("hovWaveExportClip"), QStringLiteral("Export Clip"), 5760,
                              0, 1995, 360);
    hoxWaveAddClipToPad = hover(toolAudioPreview, QStringLiteral("hoxWaveAddClipToPad"), QStringLiteral("Clip to Pad"),
                                7800, 0, 1935, 360);
    auto *rms = new QAction(editorPicture(QStringLiteral("normalise")),
                            QStringLiteral("RMS Normalise the ENTIRE file to a set volume"), toolAudioPreview);
    rms->setObjectName(QStringLiteral("rmsnormalise"));
    rms->setToolTip(rms->text());
    // The hover buttons lie at their own places on the bar; the normalise
    // button follows them, past a room that holds nothing and lets every
    // click through to the buttons it lies under.
    auto *besideHovers = new QWidget(toolAudioPreview);
    besideHovers->setObjectName(QStringLiteral("besideHovers"));
    // The last hover button ends at 7800 + 1935 = 9735, so 9780 leaves 45 before the normalise
    // button. A hover button that is added, moved or widened needs this number changed too.
    besideHovers->setFixedWidth(ql::twips(toolAudioPreview, 9780));
    besideHovers->setAttribute(Qt::WA_TransparentForMouseEvents);
    toolAudioPreview->addWidget(besideHovers);
    // The spacer was made after the hover buttons and so lies in front of them; raising the
    // buttons brings them forward again.
    for (QWidget *button : {static_cast<QWidget *>(hovOpenFullEditor), static_cast<QWidget *>(hovRefreshWaveform),
                            static_cast<QWidget *>(hovWaveExportClip), static_cast<QWidget *>(hoxWaveAddClipToPad)})
        button->raise();
    toolAudioPreview->addAction(rms);
    // The key is the same as on the full editor's bar, but this is another action in another map,
    // so enabling or disabling one has no effect on the other.
    m_previewButtons.insert(QStringLiteral("rmsnormalise"), rms);
    for (QWidget *button : {static_cast<QWidget *>(hovOpenFullEditor), static_cast<QWidget *>(hovRefreshWaveform),
                            static_cast<QWidget *>(hovWaveExportClip), static_cast<QWidget *>(hoxWaveAddClipToPad)})
        m_previewButtons.insert(button->objectName(), nullptr);
    m_previewButtons.remove(QStringLiteral("hovOpenFullEditor"));
    m_previewButtons.remove(QStringLiteral("hovRefreshWaveform"));
    m_previewButtons.remove(QStringLiteral("hovWaveExportClip"));
    m_previewButtons.remove(QStringLiteral("hoxWaveAddClipToPad"));
}

// Stacks the views that share the audio area: the full editor's surface, and a cover that holds
// the waveform, the scan button and the plain progress view. The choice between them is left to
// setEditorMode, so a control added here also needs its place in that method if it belongs to one
// mode.
void frmVelourEdit::createAudioDisplay()
{
    createAudioToolbars();
    ctlEditor = named(new controls::AudioEditor2(picAudioDisplay), QStringLiteral("ctlEditor"));
    ctlEditor->setAccessibleName(QStringLiteral("Audio editor"));
    ql::placeInTwips(ctlEditor, 0, 420, 8175, 2595);
    pnlAudioEditorCover = panel(picAudioDisplay, "pnlAudioEditorCover", 0, 360, 7635, 2775);
    ctlWaveForm = named(new controls::uWaveform(pnlAudioEditorCover), QStringLiteral("ctlWaveForm"));
    ctlWaveForm->setAccessibleName(QStringLiteral("Waveform"));
    ql::placeInTwips(ctlWaveForm, 60, 60, 7395, 1935);
    // A child of the cover, so it disappears with the cover in the full editor. In preview mode
    // setEditorMode shows it if the item has a file name.
    hovScanAudio = hover(pnlAudioEditorCover, QStringLiteral("hovScanAudio"),
                         QStringLiteral("Click here to create a preview waveform "), 1830, 780, 4275, 795);
    hovScanAudio->setVisible(false);
    fraNoWaveform = panel(pnlAudioEditorCover, "fraNoWaveform", 60, 2040, 7455, 615);
    picAudioView = panel(fraNoWaveform, "picAudioView", 0, 0, 5535, 315);
    {
        // The palette is copied, changed in one role and set back, so the other colours stay as
        // they were. The black panel, the white caption and the grey strip below are coloured in
        // the same way.
        QPalette black = picAudioView->palette();
        black.setColor(QPalette::Window, Qt::black);
        picAudioView->setPalette(black);
    }
    picAudioView->setToolTip(QStringLiteral("Audio Information"));
    // Without mouse tracking a widget gets move events only while a button is held, and the event
    // filter could not follow the pointer along the view.
    picAudioView->setMouseTracking(true);
    picAudioView->installEventFilter(this);
    prgPlayProgress = named(new QProgressBar(fraNoWaveform), QStringLiteral("prgPlayProgress"));
    prgPlayProgress->setTextVisible(false);
    // A range of 1000 gives steps of a tenth of a percent: a value of 500 fills half the bar.
    prgPlayProgress->setRange(0, 1000);
    ql::placeInTwips(prgPlayProgress, 0, 360, 5535, 255);
    pnlAudioPart = panel(fraNoWaveform, "pnlAudioPart", 5340, 0, 2085, 615, true);
    {
        QPalette black = pnlAudioPart->palette();
        black.setColor(QPalette::Window, Qt::black);
        pnlAudioPart->setPalette(black);
    }
    lblAudioPart = label(pnlAudioPart, QStringLiteral("lblAudioPart"), QStringLiteral("Pre-Intro"), 60, 60, 1965, 495);
    lblAudioPart->setAlignment(Qt::AlignCenter);
    {
        QPalette white = lblAudioPart->palette();
        white.setColor(QPalette::WindowText, Qt::white);
        lblAudioPart->setPalette(white);
        QFont big = lblAudioPart->font();
        big.setBold(true);
        // The size is taken relative to the inherited font, so the window's 8 points become 11.2,
        // and another window font set in createControls would carry over.
        big.setPointSizeF(big.pointSizeF() * 1.4);
        lblAudioPart->setFont(big);
    }
    // A grey strip that LayOutAudioArea places over the right-hand part of the editing surface. It
    // is a sibling of ctlEditor and not its child, so it does not move, hide or come forward with
    // the surface unless the code does so for both.
    picEditorCrashProtector = panel(picAudioDisplay, "picEditorCrashProtector", 9420, 540, 195, 555);
    {
        QPalette grey = picEditorCrashProtector->palette();
        grey.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
        picEditorCrashProtector->setPalette(grey);
    }
    picEditorCrashProtector->installEventFilter(this);
    nctLeftVol = named(new controls::AudioAmpBar2(picAudioDisplay), QStringLiteral("nctLeftVol"));
    ql::placeInTwips(nctLeftVol, 7680, 360, 195, 2595);
    nctRightVol = named(new controls::AudioAmpBar2(picAudioDisplay), QStringLiteral("nctRightVol"));
    ql::placeInTwips(nctRightVol, 7920, 360, 195, 2595);
    picZoomControls = panel(picAudioDisplay, "picZoomControls", 10260, 360, 750, 2895);
    // Names, tips and captions run in step, and connectDetailHandlers pairs its click methods with
    // zoomButtons by the same index. A button moved here has to be moved in those four lists
    // alike, or it will carry out another button's zoom.
    const char *zoomNames[] = {"cmdZoomIn", "cmdZoomOut", "cmdZoomSelectionStart",
                               "cmdZoomSelection", "cmdZoomSelectionEnd", "cmdZoomFull"};
    const char *zoomTips[] = {"Zoom-In", "Zoom-Out", "Zoom in to Start of Selection", "Zoom To show the entire Selection",
                              "Zoom-in to End of Selection", "Show the entire audio file"};
    // The minus sign is not a Latin-1 character, so the captions are read as UTF-8, unlike the
    // names and tips.
    const char *zoomCaptions[] = {"+", "−", "|<", "<>", ">|", "All"};
    for (size_t i = 0; i < 6; ++i)
        zoomButtons[i] = hover(picZoomControls, QString::fromLatin1(zoomNames[i]),
                               QString::fromUtf8(zoomCaptions[i]), 0, int(i) * 480, 750, 450,
                               QString::fromLatin1(zoomTips[i]));
    pnlProgress = panel(picAudioDisplay, "pnlProgress", 4620, 480, 5415, 315, true);
    lblProgressDesc = label(pnlProgress, QStringLiteral("lblProgressDesc"), QStringLiteral("Progress:"), 60, 45, 1500, 225);
    prgProgress = named(new QProgressBar(pnlProgress), QStringLiteral("prgProgress"));
    // Fits the percentage that makePeakFile passes on from a scan, so no conversion is needed
    // there.
    prgProgress->setRange(0, 100);
    prgProgress->setTextVisible(false);
    ql::placeInTwips(prgProgress, 1620, 45, 3720, 225);
    // Stays hidden until there is progress to show; makePeakFile ties ShowProgress to the start of
    // a scan and HideProgress to its end.
    pnlProgress->setVisible(false);
    // Wide enough for a length in hundredths in the desktop's own font.
    pnlSelection = panel(picAudioDisplay, "pnlSelection", 8490, 2670, 1680, 315, true);
    lblSelectionDesc = label(pnlSelection, QStringLiteral("lblSelectionDesc"), QStringLiteral("Sel:"), 45, 45, 375, 225);
    lblSelectionLength = label(pnlSelection, QStringLiteral("lblSelectionLength"), QStringLiteral("00:00:00.00"), 420, 45, 1215, 225);
    pnlSelection->setVisible(false);
    createTimingPanel();
}

// Builds one column per timing point: a large set button, a time field lying on its lower half,
// and a row of nudge, play and nudge above it. The field is a sibling of the set button made after
// it, which is what puts it in front.
void frmVelourEdit::createTimingPanel()
{
    picTimingButtons = panel(picAudioDisplay, "picTimingButtons", 0, 2580, 9795, 1215);
    hovKeyboardHelp = hover(picTimingButtons, QStringLiteral("hovKeyboardHelp"), QStringLiteral("?"), 9420, 0, 375, 1215,
                            QStringLiteral("Display Keyboard Shortcuts"));
    // Places 0 and 1 are blank so that an index from 2 to 7 means the same timing point in these
    // arrays, in hovSet, hovTimingPlay and mtxtTiming, and in TimingOut::columns.
    const char *setNames[] = {"", "", "hovSetIntroStart", "hovSetIntroMid", "hovSetIntroEnd",
                              "hovSetHookStart", "hovSetHookEnd", "hovSetExtro"};
    // An ampersand marks the letter used with Alt. S, M, E, H, K and O are taken on this panel, so
    // a further caption needs another letter. The accessible name of the time field is made from
    // the same text without the ampersand.
    const char *setCaptions[] = {"", "", "Intro &Start", "Intro &Mid", "Intro &End", "&Hook Start", "Hoo&k End", "Extr&o"};
    const char *fieldNames[] = {"", "", "mtxtIntroStart", "mtxtIntroMid", "mtxtIntroEnd",
                                "mtxtHookStart", "mtxtHookEnd", "mtxtExtro"};
    for (size_t i = 2; i <= 7; ++i) {
        // Columns are 1530 wide and 1560 apart, so the sixth ends at 7800 + 1530 = 9330, short of
        // the help button at 9420.
        const int left = int(i - 2) * 1560;
        hovSet[i] = hover(picTimingButtons, QString::fromLatin1(setNames[i]), QString::fromLatin1(setCaptions[i]), left,
                          360, 1530, 855);
        // The caption keeps to the top because the time field covers the button from 780 to 1095,
        // while the button spans 360 to 1215.
        hovSet[i]->setCaptionAlignment(Qt::AlignHCenter | Qt::AlignTop);
        hovTimingNudgeLeft[i] = hover(picTimingButtons, QStringLiteral("hovTimingNudgeLeft%1").arg(i),
                                      QStringLiteral("‹"), left, 0, 200, 375);
        // Nudge, play and nudge take 200 + 1130 + 200 = 1530, the width of the set button below
        // them.
        hovTimingPlay[i] = hover(picTimingButtons, QStringLiteral("hovTimingPlay%1").arg(i), QStringLiteral("▶"),
                                 left + 200, 0, 1130, 375);
        hovTimingNudgeRight[i] = hover(picTimingButtons, QStringLiteral("hovTimingNudgeRight%1").arg(i),
                                       QStringLiteral("›"), left + 1330, 0, 200, 375);
        mtxtTiming[i] = named(new QLineEdit(picTimingButtons), QString::fromLatin1(fieldNames[i]));
        // The mask fixes the colons and the point and shows a digit not yet typed as an
        // underscore. QLineEdit::text() leaves those blanks out, so an untouched field reads "::."
        // and a test for an empty string does not find it.
        mtxtTiming[i]->setInputMask(QStringLiteral("99:99:99.99;_"));
        // The field sits inside its set button and has no label of its own.
        mtxtTiming[i]->setAccessibleName(QString::fromLatin1(setCaptions[i]).remove(QLatin1Char('&')));
        mtxtTiming[i]->setAlignment(Qt::AlignCenter);
        // The field is centred on its button: (1530 - 1095) / 2 is 217.5, taken as 217.
        ql::placeInTwips(mtxtTiming[i], left + 217, 780, 1095, 315);
    }
    // These members are second names for the buttons in hovSet, not further controls: 2, 3 and 4
    // are the start, middle and end of the intro, 5 and 6 the hook, 7 the extro. Replacing an
    // array element later would leave its named member pointing at the old button.
    hovSetIntroStart = hovSet[2];
    hovSetIntroMid = hovSet[3];
    hovSetIntroEnd = hovSet[4];
    hovSetHookStart = hovSet[5];
    hovSetHookEnd = hovSet[6];
    hovSetExtro = hovSet[7];
    hovPlayEnding = hover(picTimingButtons, QStringLiteral("hovPlayEnding"), QStringLiteral("Ending"), 0, 0, 10, 10,
                          QStringLiteral("Play the ending"));
    hovPlayEnding->setVisible(false);

    // Three strips of 385 fill the height of 1155, the same division by three that
    // LayOutPlaySections makes for other heights.
    picPlaySections = panel(picAudioDisplay, "picPlaySections", 9540, 2640, 1515, 1155);
    hovPlayIntro = hover(picPlaySections, QStringLiteral("hovPlayIntro"), QStringLiteral("Intro"), 0, 0, 1515, 385);
    hovPlayHook = hover(picPlaySections, QStringLiteral("hovPlayHook"), QStringLiteral("Hook"), 0, 385, 1515, 385);
    hovAutoExtro = hover(picPlaySections, QStringLiteral("hovAutoExtro"), QStringLiteral("A-Extro"), 0, 770, 1515, 385);
}

// Builds two tab controls, one above the other, with a line of file information under them. The
// pages are filled before the event filters are installed at the end, because picCopyrightMain is
// one of the filtered panels and does not exist until createCopyrightTab has run.
void frmVelourEdit::createOtherPage()
{
    tbsNotes = named(new QTabWidget(picOther), QStringLiteral("tbsNotes"));
    ql::placeInTwips(tbsNotes, 60, 60, 10995, 2775);
    auto *notesPage = named(new QWidget(tbsNotes), QStringLiteral("tabNotes"));
    tbsNotes->addTab(notesPage, QStringLiteral("Notes and Pictures"));
    createNotesTab(notesPage);

    tbsOther = named(new QTabWidget(picOther), QStringLiteral("tbsOther"));
    ql::placeInTwips(tbsOther, 60, 2880, 10995, 3075);
    auto *copyrightPage = named(new QWidget(tbsOther), QStringLiteral("tabCopyright"));
    tbsOther->addTab(copyrightPage, QStringLiteral("Copyright"));
    createCopyrightTab(copyrightPage);
    auto *timingPage = named(new QWidget(tbsOther), QStringLiteral("fraTiming"));
    tbsOther->addTab(timingPage, QStringLiteral("Timing"));
    auto *otherPage = named(new QWidget(tbsOther), QStringLiteral("fraOtherInfo"));
    tbsOther->addTab(otherPage, QStringLiteral("Other"));
    createOtherTabs(timingPage, otherPage);

    fraOtherAudioInfo = named(new QWidget(picOther), QStringLiteral("fraOtherAudioInfo"));
    ql::placeInTwips(fraOtherAudioInfo, 60, 6000, 10995, 315);
    lblAudioFormat = label(fraOtherAudioInfo, QStringLiteral("lblAudioFormat"), QString(), 0, 0, 5400, 255);
    lblOriginalFileName = label(fraOtherAudioInfo, QStringLiteral("lblOriginalFileName"), QString(), 5520, 0, 5400, 255);
    fraOtherAudioInfo->setVisible(false);
    // The tab pages report when their tab control has laid them out, which is
    // when the allowance of each tab control can be read.
    for (QWidget *resized : {picOther, notesPage, copyrightPage, picCopyrightMain})
        resized->installEventFilter(this);
}

// Sets two columns of text on fraNotes and the picture panel to the right of it. LayOutOtherPage
// halves the frame for the columns, so a field added to one column has to take its width from
// there to follow a resize.
void frmVelourEdit::createNotesTab(QWidget *page)
{
    fraNotes = named(new QWidget(page), QStringLiteral("fraNotes"));
    ql::placeInTwips(fraNotes, 120, 120, 8100, 2280);
    // Makes a one-line field on fraNotes, which therefore has to be set before the first call.
    const auto box = [this](const QString &name, int left, int top, int width) {
        auto *edit = named(new QLineEdit(fraNotes), name);
        ql::placeInTwips(edit, left, top, width, 300);
        return edit;
    };
    label(fraNotes, QStringLiteral("lblNotesDesc"), QStringLiteral("Studio Notes for the Presenter:"), 0, 0, 4020, 225);
    txtNotes = named(new QPlainTextEdit(fraNotes), QStringLiteral("txtNotes"));
    txtNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ql::placeInTwips(txtNotes, 0, 240, 4020, 930);
    label(fraNotes, QStringLiteral("lblDABDesc"), QStringLiteral("DAB Notes:"), 0, 1275, 1440, 225);
    txtDAB = box(QStringLiteral("txtDAB"), 1500, 1230, 2520);
    label(fraNotes, QStringLiteral("lblURLDesc"), QStringLiteral("Web page:"), 0, 1620, 1440, 225);
    txtURL = box(QStringLiteral("txtURL"), 1500, 1575, 2520);
    label(fraNotes, QStringLiteral("lblOnlineStoreRefDesc"), QStringLiteral("Online Store Ref:"), 0, 1965, 1440, 225);
    txtOnlineStoreRef = box(QStringLiteral("txtOnlineStoreRef"), 1500, 1920, 2520);

    lblWebTextDisplayDesc = label(fraNotes, QStringLiteral("lblWebTextDisplayDesc"),
                                  QStringLiteral("Information to Display on the Website:"), 4080, 0, 4020, 225);
    txtWebNotes = named(new QPlainTextEdit(fraNotes), QStringLiteral("txtWebNotes"));
    txtWebNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ql::placeInTwips(txtWebNotes, 4080, 240, 4020, 930);
    for (int i = 1; i <= 3; ++i) {
        // The rows are 1230, 1575 and 1920, level with the DAB, web page and store fields of the
        // left column.
        const int top = 1230 + (i - 1) * 345;
        lblCustomFieldDesc[size_t(i)] = label(fraNotes, QStringLiteral("lblCustomFieldDesc%1").arg(i),
                                              QStringLiteral("Custom Field %1:").arg(i), 4080, top + 45, 1440, 225);
        txtCustomField[size_t(i)] = box(QStringLiteral("txtCustomField%1").arg(i), 5580, top, 2520);
    }

    pnlPictures = panel(page, "pnlPictures", 8280, 60, 2625, 2280, true);
    imgPicture = label(pnlPictures, QStringLiteral("imgPicture"), QString(), 60, 60, 2505, 1440);
    imgPicture->setAlignment(Qt::AlignCenter);
    // This label and the picture reference after it lie within the area of imgPicture, which
    // reaches from 60 to 1500. They are made later than the picture so that they stand in front of
    // it.
    lblNoPicture = label(pnlPictures, QStringLiteral("lblNoPicture"), QStringLiteral("No Picture"), 60, 600, 2505, 255);
    lblNoPicture->setAlignment(Qt::AlignCenter);
    lblPictureReferenceDesc = label(pnlPictures, QStringLiteral("lblPictureReferenceDesc"), QString(), 60, 1290, 2505, 225);
    lblPictureReferenceDesc->setAlignment(Qt::AlignCenter);
    // Holds the address of the member pointer to fill, so that one loop can create the buttons and
    // store each in its own member.
    struct PictureButton {
        QToolButton **button;
        const char *name, *text, *tip;
    };
    const PictureButton buttons[] = {
        {&cmdPreviousPicture, "cmdPreviousPicture", "<", "Previous picture"},
        {&cmdNextPicture, "cmdNextPicture", ">", "Next picture"},
        {&cmdImportPicture, "cmdImportPicture", "Add", "Import a picture"},
        {&cmdClearPic, "cmdClearPic", "Clear", "Remove this picture"},
        {&cmdMovePicUp, "cmdMovePicUp", "Up", "Move this picture up"},
        {&cmdMovePicDown, "cmdMovePicDown", "Down", "Move this picture down"},
    };
    // Four places to a row: button 5, for example, lands at 60 + 1 * 630 = 690 across and 1560 +
    // 345 = 1905 down.
    for (int i = 0; i < 6; ++i)
        *buttons[i].button = smallButton(pnlPictures, QString::fromLatin1(buttons[i].name),
                                         QString::fromLatin1(buttons[i].text), QString::fromLatin1(buttons[i].tip),
                                         60 + (i % 4) * 630, 1560 + (i / 4) * 345, 615, 330);
    // The web search for pictures of the title or the artist belongs with
    // the pictures, in the last two places of their rows.
    cmdImageSearch = smallButton(pnlPictures, QStringLiteral("cmdImageSearch"), QStringLiteral("Search the Web"),
                                 QStringLiteral("Search the web for pictures"), 60 + 2 * 630, 1560 + 345, 1245, 330);
    cmdImageSearch->setVisible(false);
}

// Puts the text fields on a left-hand panel and the durations on a right-hand one. LayOutOtherPage
// divides the width between the two, and LayOutCopyrightMain then spreads the fields inside the
// left one.
void frmVelourEdit::createCopyrightTab(QWidget *page)
{
    fraCopyright = named(new QWidget(page), QStringLiteral("fraCopyright"));
    ql::placeInTwips(fraCopyright, 120, 60, 10725, 2640);
    picCopyrightMain = panel(fraCopyright, "picCopyrightMain", 0, 0, 6675, 2640);
    // Makes a caption and its field on one line. The caption's object name is the field's name
    // with its first three letters cut off, so "txtComposer" gives "lblComposerDesc"; a field
    // passed here needs a prefix of that length.
    const auto row = [this](const char *caption, const char *name, int top, int width) {
        label(picCopyrightMain, QStringLiteral("lbl%1Desc").arg(QString::fromLatin1(name).mid(3)),
              QString::fromLatin1(caption), 0, top + 45, 1680, 225);
        auto *edit = named(new QLineEdit(picCopyrightMain), QString::fromLatin1(name));
        ql::placeInTwips(edit, 1740, top, width, 300);
        return edit;
    };
    chkCopyrightCode = named(new QCheckBox(QStringLiteral("Copyright Code:"), picCopyrightMain),
                             QStringLiteral("chkCopyrightCode"));
    ql::placeInTwips(chkCopyrightCode, 0, 30, 1700, 255);
    listCopyrightCode = named(new QComboBox(picCopyrightMain), QStringLiteral("listCopyrightCode"));
    ql::placeInTwips(listCopyrightCode, 1740, 0, 2400, 300);
    txtProductTitle = row("Product Title:", "txtProductTitle", 330, 4500);
    txtMusicTitle = row("Music Title:", "txtMusicTitle", 660, 4500);
    txtPerformer = row("Performer:", "txtPerformer", 990, 4500);
    // Rows with a copy button have a field of 4500 that ends at 6240, 60 before the button at
    // 6300. Rows without one use 4935 and end at 6675 with the panel. The top passed here has to
    // be that of the row the button serves.
    const auto copy = [this](const char *name, int top, const char *tip) {
        return smallButton(picCopyrightMain, QString::fromLatin1(name), QStringLiteral("«"), QString::fromLatin1(tip),
                           6300, top, 375, 300);
    };
    cmdCopyProductTitle = copy("cmdCopyProductTitle", 330, "Copy the item's title");
    cmdCopyMusicTitle = copy("cmdCopyMusicTitle", 660, "Copy the item's title");
    cmdCopyPerformer = copy("cmdCopyPerformer", 990, "Copy the item's artists");
    txtComposer = row("Composer/Arr:", "txtComposer", 1320, 4935);
    txtPublisher = row("Publisher", "txtPublisher", 1650, 4935);
    txtRecordLabel = row("Record Label:", "txtRecordLabel", 1980, 4935);
    // Shares its line with the ISRC: this field ends at 3785, followed by the label at 3905, the
    // ISRC field at 4415 and the look-up button at 5975. The ISRC label and field are made by hand
    // because row() starts its captions at the left edge.
    txtRecordNumber = row("Record(ing) No:", "txtRecordNumber", 2310, 2045);
    lblISRCDesc = label(picCopyrightMain, QStringLiteral("lblISRCDesc"), QStringLiteral("ISRC:"), 3905, 2355, 450, 225);
    txtISRC = named(new QLineEdit(picCopyrightMain), QStringLiteral("txtISRC"));
    ql::placeInTwips(txtISRC, 4415, 2310, 1500, 300);
    cmdISRCLookup = smallButton(picCopyrightMain, QStringLiteral("cmdISRCLookup"), QStringLiteral("ISRC"),
                                QStringLiteral("Look up the ISRC"), 5975, 2310, 700, 300);
    // Hidden and disabled are two separate states, and both have to be lifted before the button
    // can be used.
    cmdISRCLookup->setVisible(false);
    cmdISRCLookup->setEnabled(false);

    picCopyrightTiming = panel(fraCopyright, "picCopyrightTiming", 7530, 0, 3195, 2640);
    // Makes a tick box and a time field on one line and hands back both pointers, which std::tie
    // stores in the two members at once.
    const auto duration = [this](const char *box, const char *field, const char *caption, int top) {
        auto *check = named(new QCheckBox(QString::fromLatin1(caption), picCopyrightTiming), QString::fromLatin1(box));
        ql::placeInTwips(check, 0, top + 30, 1800, 255);
        auto *edit = named(new QLineEdit(picCopyrightTiming), QString::fromLatin1(field));
        // Whole seconds here, unlike the loop and timing fields, whose masks have hundredths. A
        // text taken from one kind of field does not fit the other as it stands.
        edit->setInputMask(QStringLiteral("99:99:99;_"));
        ql::placeInTwips(edit, 1860, top, 1095, 300);
        return std::pair{check, edit};
    };
    std::tie(chkCopyrightTotalDuration, mtxtCopyrightTotalDuration) =
        duration("chkCopyrightTotalDuration", "mtxtCopyrightTotalDuration", "Total Duration:", 0);
    std::tie(chkCopyrightMusicDuration, mtxtCopyrightMusicDuration) =
        duration("chkCopyrightMusicDuration", "mtxtCopyrightMusicDuration", "Music Duration:", 330);
    label(picCopyrightTiming, QStringLiteral("lblRightsManagementRefDesc"), QStringLiteral("Rights Manage Ref:"), 0, 750,
          3195, 225);
    txtRightsManagementRef = named(new QLineEdit(picCopyrightTiming), QStringLiteral("txtRightsManagementRef"));
    ql::placeInTwips(txtRightsManagementRef, 0, 990, 3135, 300);

}

// Fills the Timing page with the loop and a table of hardware lines and commands, and the Other
// page with the deletion date and the loop count. The cover over the commands has to be made after
// the command boxes, or it would lie behind them.
void frmVelourEdit::createOtherTabs(QWidget *timingPage, QWidget *otherPage)
{
    chkLoop = named(new QCheckBox(QStringLiteral("Loop"), timingPage), QStringLiteral("chkLoop"));
    ql::placeInTwips(chkLoop, 120, 150, 900, 255);
    // The label's name is the field's name without its first four letters, so "mtxtLoopStart"
    // gives "lblLoopStartDesc". The pair holds the field and its Set button in the order that the
    // std::tie calls below expect.
    const auto loopPoint = [&](const char *caption, const char *field, const char *button, const char *tip, int top) {
        label(timingPage, QStringLiteral("lbl%1Desc").arg(QString::fromLatin1(field).mid(4)),
              QString::fromLatin1(caption), 1140, top + 45, 1000, 225);
        auto *edit = named(new QLineEdit(timingPage), QString::fromLatin1(field));
        edit->setInputMask(QStringLiteral("99:99:99.99;_"));
        edit->setAlignment(Qt::AlignCenter);
        ql::placeInTwips(edit, 2160, top, 1095, 300);
        return std::pair{edit, smallButton(timingPage, QString::fromLatin1(button), QStringLiteral("Set"),
                                           QString::fromLatin1(tip), 3315, top, 600, 300)};
    };
    std::tie(mtxtLoopStart, cmdSetLoopStart) = loopPoint("Loop Start:", "mtxtLoopStart", "cmdSetLoopStart", "Loop start", 120);
    std::tie(mtxtLoopEnd, cmdSetLoopEnd) = loopPoint("Loop End:", "mtxtLoopEnd", "cmdSetLoopEnd", "Loop end", 480);
    cmdPlayLoop = smallButton(timingPage, QStringLiteral("cmdPlayLoop"), QStringLiteral("Play Loop"),
                              QStringLiteral("Play the loop"), 3975, 120, 1100, 300);
    chkLoopJump = named(new QCheckBox(QStringLiteral("Jump out of the loop at once"), timingPage),
                        QStringLiteral("chkLoopJump"));
    ql::placeInTwips(chkLoopJump, 1140, 900, 3600, 255);
    // One row per timing point that carries an action: its studio hardware
    // line and type, then the playout command run there. The audio start
    // has a command only.
    constexpr int kCaptionLeft = 5220, kLineLeft = 6180, kTypeLeft = 8640, kCommandLeft = 9840;
    // Row i starts at 390 + i * 330, so six rows run from 390 to 2040. The cover further down is
    // worked out from the same constants and moves with them.
    constexpr int kLineWidth = 2400, kTypeWidth = 1140, kCommandWidth = 1920, kFirstRow = 390, kRowHeight = 330;
    label(timingPage, QStringLiteral("lblHardwareDesc"), QStringLiteral("Hardware:"), kLineLeft, 150, kLineWidth, 225);
    label(timingPage, QStringLiteral("lblCommandsDesc"), QStringLiteral("Commands:"), kCommandLeft, 150, kCommandWidth,
          225);
    // Place 0 is blank because the audio start has no hardware line; the loop goes on to the next
    // row before that name would be used.
    const char *points[] = {"", "IntroStart", "IntroEnd", "HookStart", "HookEnd", "Extro"};
    const char *captions[] = {"&At Start:", "Intro &Start:", "&Intro End:", "Hook Start:", "Hook End:", "E&xtro:"};
    const char *commandNames[] = {"comboASCommand", "comboISCommand", "comboIECommand",
                                  "comboHSCommand", "comboHECommand", "comboEXCommand"};
    // Collected locally so that one loop can make the boxes; the named members at the end receive
    // them in this order.
    std::array<QComboBox *, 6> commands{};
    for (size_t i = 0; i < 6; ++i) {
        const int top = kFirstRow + int(i) * kRowHeight;
        // The caption's name is built from the box's name without "combo", so "comboISCommand"
        // gives "lblISCommandDesc".
        auto *caption = label(timingPage, QStringLiteral("lbl%1Desc").arg(QString::fromLatin1(commandNames[i]).mid(5)),
                              QString::fromLatin1(captions[i]), kCaptionLeft, top + 45, kLineLeft - kCaptionLeft, 225);
        commands[i] = named(new QComboBox(timingPage), QString::fromLatin1(commandNames[i]));
        // Editable together with NoInsert: a command that is not in the list can be typed, and
        // pressing Enter does not add it to the list.
        commands[i]->setEditable(true);
        commands[i]->setInsertPolicy(QComboBox::NoInsert);
        ql::placeInTwips(commands[i], kCommandLeft, top, kCommandWidth, 300);
        // Where a caption has a letter marked by an ampersand, Alt with that letter moves the
        // focus to the row's command box and not to its hardware line.
        caption->setBuddy(commands[i]);
        if (i == 0) {
            label(timingPage, QStringLiteral("lblASHardwareDesc"), QStringLiteral("(Not Applicable)"), kLineLeft,
                  top + 45, kLineWidth, 225);
            continue;
        }
        const QString point = QString::fromLatin1(points[i]);
        auto *line = named(new QComboBox(timingPage), QStringLiteral("combo%1HWLine").arg(point));
        // A line number this workstation does not list can still be typed.
        line->setEditable(true);
        line->setInsertPolicy(QComboBox::NoInsert);
        // The first item added to an empty box becomes the current one, so a row starts without a
        // hardware line.
        line->addItem(QStringLiteral("<N/A>"));
        ql::placeInTwips(line, kLineLeft, top, kLineWidth, 300);
        auto *type = named(new QComboBox(timingPage), QStringLiteral("combo%1HWType").arg(point));
        // Starts disabled because the line beside it starts at <N/A>, where there is no type to
        // choose.
        type->setEnabled(false);
        ql::placeInTwips(type, kTypeLeft, top, kTypeWidth, 300);
        // Six rows but five hardware lines: these arrays run one behind the command array, so the
        // intro start is row 1 here and element 0 there.
        comboHWLine[i - 1] = line;
        comboHWType[i - 1] = type;
    }
    // The named members point at the boxes held in the arrays and are not further controls. The
    // order is that of the rows, with the audio start left out.
    comboIntroStartHWLine = comboHWLine[0];
    comboIntroEndHWLine = comboHWLine[1];
    comboHookStartHWLine = comboHWLine[2];
    comboHookEndHWLine = comboHWLine[3];
    comboExtroHWLine = comboHWLine[4];
    comboIntroStartHWType = comboHWType[0];
    comboIntroEndHWType = comboHWType[1];
    comboHookStartHWType = comboHWType[2];
    comboHookEndHWType = comboHWType[3];
    comboExtroHWType = comboHWType[4];
    comboASCommand = commands[0];
    comboISCommand = commands[1];
    comboIECommand = commands[2];
    comboHSCommand = commands[3];
    comboHECommand = commands[4];
    comboEXCommand = commands[5];
    // Without individual list files the wall runs only the audio start's
    // command: a cover hides the other five.
    fraCommandCover = panel(timingPage, "fraCommandCover", kCommandLeft - 15, kFirstRow + kRowHeight - 15,
                            kCommandWidth + 30, 4 * kRowHeight + 330, true);
    // The cover reaches from 705 to 2355, 15 beyond the command boxes it hides, which span 720 to
    // 2340. The audio start's box at 390 stays in the open.
    fraCommandCover->setVisible(false);
    auto *coverText = label(fraCommandCover, QStringLiteral("lblCommandCover"),
                            QStringLiteral("Additional Command options for Intro, Hook and Extro are only available if "
                                           "you are using an DarirArer configured to use 'Individual List Files'"),
                            60, 45, kCommandWidth - 90, 4 * kRowHeight + 240);
    coverText->setWordWrap(true);
    coverText->setAlignment(Qt::AlignCenter);

    chkKillDate = named(new QCheckBox(QStringLiteral("Mark the Cart for deletion ('Kill') after :"), otherPage),
                        QStringLiteral("chkKillDate"));
    ql::placeInTwips(chkKillDate, 120, 150, 3600, 255);
    txtKillDate = named(new QLineEdit(otherPage), QStringLiteral("txtKillDate"));
    ql::placeInTwips(txtKillDate, 3780, 120, 2100, 300);
    // Starts disabled to match the unticked box in front of it; txtMaxLoop below is disabled for
    // the same reason.
    txtKillDate->setEnabled(false);
    lblKillDay = label(otherPage, QStringLiteral("lblKillDay"), QString(), 5940, 165, 1200, 225);
    lblKillDateNotes = label(otherPage, QStringLiteral("lblKillDateNotes"),
                             QStringLiteral("Note: This feature requires extra software"), 3780, 480, 4000, 225);
    chkMaxLoop = named(new QCheckBox(QStringLiteral("Play Loop"), otherPage), QStringLiteral("chkMaxLoop"));
    chkMaxLoop->setToolTip(QStringLiteral("Turning this off causes the Loop to play forever."));
    ql::placeInTwips(chkMaxLoop, 120, 900, 1200, 255);
    txtMaxLoop = named(new QLineEdit(otherPage), QStringLiteral("txtMaxLoop"));
    // Three characters allow counts up to 999.
    txtMaxLoop->setMaxLength(3);
    txtMaxLoop->setEnabled(false);
    ql::placeInTwips(txtMaxLoop, 1380, 870, 495, 300);
    label(otherPage, QStringLiteral("lblMaxLoopTimes"), QStringLiteral("times."), 1935, 915, 800, 225);
}

// Builds the bar at the foot of the window, with the buttons from the left and the position panel
// at the right. LayOutTransport keeps that panel at the right edge when the bar changes width,
// while the buttons have no rule of their own there.
void frmVelourEdit::createTransport()
{
    picTransport = panel(this, "picTransport", 120, 7020, 11175, 675);
    // Names, pictures and tips run in step, and the member assignments after the loop follow the
    // same order. The index alone links a button's picture to its member, so a button inserted in
    // the middle shifts the assignments behind it.
    const char *names[] = {"hovSeekStart", "hovRewind", "hovPlayPause", "hovFastForward", "hovSeekEnd", "hovStop", "hovRecord"};
    const char *pictures[] = {"seekstart", "rewind", "play", "fastforward", "seekend", "stop", "record"};
    const char *tips[] = {"Go to the start", "Rewind", "Play", "Fast forward", "Go to the end", "Stop", "Record"};
    std::array<controls::uHoverButton *, 7> buttons{};
    for (int i = 0; i < 7; ++i) {
        // Steps of 1260 with buttons of 1215 end at 8775, before the position panel at 8880, which
        // in turn ends with the bar at 11175.
        buttons[size_t(i)] = hover(picTransport, QString::fromLatin1(names[i]), QString(), i * 1260, 0, 1215, 660,
                                   QString::fromLatin1(tips[i]));
        buttons[size_t(i)]->setIcon(editorPicture(QString::fromLatin1(pictures[i])));
        buttons[size_t(i)]->setIconSize(QSize(24, 24));
    }
    hovSeekStart = buttons[0];
    hovRewind = buttons[1];
    hovPlayPause = buttons[2];
    hovFastForward = buttons[3];
    hovSeekEnd = buttons[4];
    hovStop = buttons[5];
    hovRecord = buttons[6];
    pnlPosition = panel(picTransport, "pnlPosition", 8880, 0, 2295, 660, true);
    label(pnlPosition, QStringLiteral("lblPositionDesc"), QStringLiteral("Current:"), 60, 60, 800, 255);
    lblPosition = label(pnlPosition, QStringLiteral("lblPosition"), QStringLiteral("00:00:00.00"), 900, 60, 1335, 255);
    label(pnlPosition, QStringLiteral("lblLengthDesc"), QStringLiteral("Length:"), 60, 345, 800, 255);
    lblLength = label(pnlPosition, QStringLiteral("lblLength"), QStringLiteral("00:00:00.00"), 900, 345, 1335, 255);
    QFont bold = lblPosition->font();
    bold.setBold(true);
    lblPosition->setFont(bold);
    lblLength->setFont(bold);
}

// Builds the control tree once, from the constructor. The order counts: a panel has to exist
// before the controls on it, and a widget made later lies in front of its earlier siblings until
// something is raised.
void frmVelourEdit::createControls()
{
    // Set before the first child is made, so that code copying a control's font, as for the bold
    // cart number or the enlarged part caption, starts from this one.
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    createMainToolbar();
    // The tabs are added before currentChanged is connected below. The first tab added to an empty
    // QTabBar becomes the current one and emits that signal, which would run tbsDetails_Click
    // before the pages exist.
    tbsDetails = named(new QTabBar(this), QStringLiteral("tbsDetails"));
    tbsDetails->addTab(QStringLiteral("General"));
    tbsDetails->addTab(QStringLiteral("Other"));
    tbsDetails->setExpanding(false);
    tbsDetails->setDrawBase(true);
    ql::placeInTwips(tbsDetails, 60, 420, 11295, 7155);
    // The pages lie on the window below the tab row, not inside the tab bar,
    // whose accessible side shows its tabs alone: a screen reader (and the
    // journeys) reach every control of a page.
    picGeneral = panel(this, "picGeneral", 60 + 60, 420 + 360, 11115, 5775);
    // Starts at the same corner as picGeneral and would cover it, so the two pages cannot be in
    // view together; the current tab of tbsDetails tells which one is wanted.
    picOther = panel(this, "picOther", 60 + 60, 420 + 360, 11115, 6375);
    connect(tbsDetails, &QTabBar::currentChanged, this, [this] { tbsDetails_Click(); });
    createGeneralPage();
    createOtherPage();
    createTransport();
    // Made after the pages so that it lies in front of them when shown. LayOutWindow gives its
    // running rectangle the whole client area, which makes the notice cover the window's controls.
    pnlAudioEditorRunning = panel(this, "pnlAudioEditorRunning", 0, 0, 5715, 3075);
    pnlAudioEditorRunningDesc = panel(pnlAudioEditorRunning, "pnlAudioEditorRunningDesc", 180, 120, 5055, 2715, true);
    auto *running = label(pnlAudioEditorRunningDesc, QStringLiteral("lblAudioEditorRunning"),
                          QStringLiteral("The External Audio Editor is Running -- Hold down the ALT key and press the "
                                         "TAB key to switch to it."),
                          120, 120, 4815, 2475);
    running->setWordWrap(true);
    running->setAlignment(Qt::AlignCenter);
    pnlAudioEditorRunning->setVisible(false);
    // Owned by the window through its parent. ReleaseCart closes the file it holds before the
    // cart's audio is replaced.
    ctlVelourPlayer = new playout::uVelourPlayer4(this);
    ctlVelourPlayer->setObjectName(QStringLiteral("ctlVelourPlayer"));
    tmrSeekRepeat = new QTimer(this);
    tmrSeekRepeat->setObjectName(QStringLiteral("tmrSeekRepeat"));
    // Four ticks a second once it runs; it is set up here but not started.
    tmrSeekRepeat->setInterval(250);

    // Installed at the end, so the placing done above for these panels does not pass through the
    // filter. From here on their resize events do, and a panel missing from this list would not
    // have its contents laid out again that way. The cast gives the list a single element type.
    for (QWidget *resized : {picTransport, static_cast<QWidget *>(picGeneral), picAudioDisplay, picTimingButtons,
                             picPlaySections, picZoomControls})
        resized->installEventFilter(this);
}

void frmVelourEdit::fillCopyrightCodes()
{
    // Item data are content type numbers; -1 for a type the store lacks.
    listCopyrightCode->clear();
    // Copes with a missing store and with a store that has no settings: in both cases settings is
    // null and number() gives -1. The list then still has its six lines, four of them with -1 as
    // data.
    const auto &store = programObjects().DuzoRazAudio;
    const auto settings = store ? store->DarirarerSettings() : nullptr;
    const auto number = [&](const char *name) {
        return settings ? settings->GetContentTypeNumber(QString::fromLatin1(name), -1) : -1;
    };
    listCopyrightCode->addItem(QStringLiteral("<Not Specified>"), 0);
    listCopyrightCode->addItem(QStringLiteral("C - Commercial"), number("Commercial"));
    // The name looked up differs from the text shown: "D - Disc" carries the number of the type
    // "Music", and "S - Station Ident" that of "Station ID". A changed caption alters the display,
    // a changed name alters which type the line stands for.
    listCopyrightCode->addItem(QStringLiteral("D - Disc"), number("Music"));
    // Has the same data as the first line, so a search by data cannot tell the two apart, and
    // findData(0) gives "<Not Specified>".
    listCopyrightCode->addItem(QStringLiteral("L - Live/Local"), 0);
    listCopyrightCode->addItem(QStringLiteral("P - Promo"), number("Promo"));
    listCopyrightCode->addItem(QStringLiteral("S - Station Ident"), number("Station ID"));
}

void frmVelourEdit::fillEndTypes()
{
    // The number is the end type's own value and does not follow the order of the list, where 8
    // comes before 4. A list index must therefore not be used as an end type.
    struct EndType {
        int number;
        const char *text;
        const char *picture;
    };
    static constexpr EndType kEndTypes[] = {{0, "Not Specified", "audioendnotspecified"},
                                            {1, "Ends", "audioenddead"},
                                            {2, "Fades", "audioendfade"},
                                            {8, "Slow Fade", "audioendslowfade"},
                                            {4, "Sustain Ending", "audioendslowfade"}};
    imgComboEndType->clear();
    // The item data is a text key made from the number, such as "e8" for Slow Fade, and not the
    // number itself. Code that looks up an end type has to build the same form.
    for (const EndType &type : kEndTypes)
        imgComboEndType->addItem(editorPicture(QString::fromLatin1(type.picture)), QString::fromLatin1(type.text),
                            QStringLiteral("e%1").arg(type.number));
    imgComboEndType->setCurrentIndex(0);
}

// Runs after fillEndTypes, so filling and resetting imgComboEndType there does not call its
// handler. The lambdas drop the index that the signal carries, since the handlers take no
// argument.
void frmVelourEdit::connectDetailHandlers()
{
    connect(comboContentType, &QComboBox::currentIndexChanged, this, [this] { comboContentType_Click(); });
    connect(comboCategory, &QComboBox::currentIndexChanged, this, [this] { comboCategory_Click(); });
    connect(imgComboEndType, &QComboBox::currentIndexChanged, this, [this] { imgComboEndType_Click(); });
    // Has the order of zoomNames in createAudioDisplay. The member pointer is copied into each
    // lambda, because a reference into this local array would be dangling by the time a button is
    // clicked.
    const std::array<void (frmVelourEdit::*)(), 6> zooms = {
        &frmVelourEdit::cmdZoomIn_Click,        &frmVelourEdit::cmdZoomOut_Click,
        &frmVelourEdit::cmdZoomSelectionStart_Click, &frmVelourEdit::cmdZoomSelection_Click,
        &frmVelourEdit::cmdZoomSelectionEnd_Click,   &frmVelourEdit::cmdZoomFull_Click};
    for (size_t i = 0; i < zooms.size(); ++i)
        connect(zoomButtons[i], &QAbstractButton::clicked, this, [this, zoom = zooms[i]] { (this->*zoom)(); });
    connect(hovOpenFullEditor, &QAbstractButton::clicked, this, [this] { hovOpenFullEditor_Click(); });
    connect(hovRefreshWaveform, &QAbstractButton::clicked, this, [this] { hovRefreshWaveform_Click(); });
    connect(hovScanAudio, &QAbstractButton::clicked, this, [this] { hovScanAudio_Click(); });
    connect(ctlWaveForm, &controls::uWaveform::HighlightChanged, this, [this] { ctlWaveForm_HighlightChanged(); });
    connect(ctlWaveForm, &controls::uWaveform::MouseDown, this,
            [this](int16_t button, int16_t shift, float x, float y) { ctlWaveForm_MouseDown(button, shift, x, y); });
    connect(ctlWaveForm, &controls::uWaveform::MouseMove, this,
            [this](int16_t button, int16_t shift, float x, float y) { ctlWaveForm_MouseMove(button, shift, x, y); });
    connect(ctlWaveForm, &controls::uWaveform::MouseUp, this, [this] { ctlWaveForm_MouseUp(); });
    connect(ctlWaveForm, &controls::uWaveform::ZoomChanged, this, [this] { ctlWaveForm_ZoomChanged(); });
    // The wheel over the waveform zooms it.
    ctlWaveForm->installEventFilter(this);
}

// Brings the freshly built window into its starting state. The steps depend on one another: the
// item and the peak file come before the waveform that is given both, the fixed lists before the
// handlers that watch them, and the handlers before the first ClearDetails. The main window, its
// render services and a logged-on user may each be absent and are tested for.
void frmVelourEdit::Form_Load()
{
    qlGeneral::WriteTrace(QStringLiteral("VelourEdit Form Load"), -1);
    ql::SetControlsToSysCharSet(this);
    // The design checks (a close box, no maximise button) hold by construction.
    mclsAudioInformation = std::make_shared<audiostore::HDItem>();
    // Has to come before the two attach calls. The item made just above is needed beyond them as
    // well, since setEditorMode reads its file name without a test for null.
    makePeakFile();
    ctlWaveForm->AttachItem(mclsAudioInformation, false);
    ctlWaveForm->AttachPeakFile(clsPeakFile, false);

    frmMain *main = MainWindow();
    // With a main window the two windows share one renderer, so a change of its factors reaches
    // both. Without one a renderer of the window's own stands in, and the connection below needs
    // no test for null.
    clsRenderer = main ? main->GraphicsRenderer() : nullptr;
    if (!clsRenderer)
        clsRenderer = std::make_shared<controls::ColourRenderer>();
    const auto services = main ? main->GraphicsRenderServices() : nullptr;
    m_coverRenderer = services ? services->CreateRenderer() : std::make_shared<controls::ColourRenderer>();
    // The handle is kept in a member so that the destructor can end the connection before the
    // members go.
    m_rendererConnection = connect(clsRenderer.get(), &controls::ColourRenderer::FactorsChanged, this,
                                   [this] { clsRenderer_FactorsChanged(); });
    // Called once by hand, because the signal reports later changes and not the factors already in
    // force.
    clsRenderer_FactorsChanged();

    // The nudge buttons of every timing point look like the intro start's.
    for (size_t i = 3; i <= 7; ++i) {
        hovTimingNudgeLeft[i]->setText(hovTimingNudgeLeft[2]->text());
        hovTimingNudgeRight[i]->setText(hovTimingNudgeRight[2]->text());
    }
    ctlEditor->TimeScale().setDivisions(0);
    ctlEditor->LevelScale().setDivisions(0);

    qlGeneral::WriteTrace(QStringLiteral("Informing Application of Window Creation"), -1);
    LoadSettings();

    {
        // Filling a box changes its current item. The flag is up while that happens, so code that
        // tests it can tell this from a change made by the user.
        bLoadingInfo = true;
        fillCopyrightCodes();
        fillEndTypes();
        bLoadingInfo = false;
    }
    // From here on the controls are live: the calls that follow, from setAllowEditInformation to
    // the first setEditorMode, can set off handlers connected in this block.
    connectDetailHandlers();
    connectTransportHandlers();
    connectSeekHandlers();
    connectSurfaceHandlers();
    connectToolbarHandlers();
    connectMainToolbarHandlers();
    installKeyPreview();
    connectTimingFieldHandlers();
    connectNudgeHandlers();
    connectFieldHandlers();
    setAllowEditInformation(true);
    setStandaloneMode(false);
    ClearDetails(0);

    // With nobody logged on the block is skipped, and the scale mode and the two display settings
    // keep the values they had. With a user, a preference not yet stored counts as true, so
    // descriptions and timings are on for a new user.
    if (const auto user = loggedOnUser()) {
        qlGeneral::WriteTrace(QStringLiteral("Setting Display Scale"));
        SetDisplayScaleMode(2);
        setDisplayDescriptions(
            user->Preferences().GetValue(QStringLiteral("EditorDisplayDescriptions"), true).toBool());
        setDisplayTimings(user->Preferences().GetValue(QStringLiteral("EditorDisplayTimings"), true).toBool());
    }
    // Controls of the three modes have been made side by side, and this call settles which of them
    // are shown first.
    setEditorMode(emPreviewPlayer);
    // The signal reports changes of tab, so the page for the tab in front at the start has to be
    // set by a direct call.
    tbsDetails_Click();
    // Set after the other steps, so code that tests it can tell the calls made during loading from
    // later ones.
    m_loaded = true;
    qlGeneral::WriteTrace(QStringLiteral("VelourEdit Form Load(End)"), -1);
}

// Sets both scales together so that time and level cannot end up in different modes.
void frmVelourEdit::SetDisplayScaleMode(int32_t mode)
{
    ctlEditor->TimeScale().setMode(mode);
    ctlEditor->LevelScale().setMode(mode);
}

// Makes a new peak file and ties its scan signals to the progress panel. The connections belong to
// that one object, so a peak file made in another way would scan without showing progress. This
// method does not touch the waveform, so a caller has to attach the new file to it, as Form_Load
// does.
void frmVelourEdit::makePeakFile()
{
    clsPeakFile = std::make_shared<audiostore::PeakFile>();
    connect(clsPeakFile.get(), &audiostore::PeakFile::ScanAudioStart, this,
            [this](const QString &) { ShowProgress(QStringLiteral("Scanning File...")); });
    // Events are let through between two steps of a scan, so other handlers of the window can run
    // while it is under way and have to cope with a peak file that is not finished.
    connect(clsPeakFile.get(), &audiostore::PeakFile::ScanAudioProgress, this, [this](int16_t percent) {
        prgProgress->setValue(percent);
        letEventsRun();
    });
    connect(clsPeakFile.get(), &audiostore::PeakFile::ScanAudioEnd, this, [this] { HideProgress(); });
}

// Shows one of three faces. The preview player has the cover with the progress view, the waveform
// view has the cover with the waveform and the refresh button, and the full editor has its own
// toolbar, the surface and the grey strip in place of the cover. Visibility and stacking are both
// set here, because the faces overlap.
void frmVelourEdit::setEditorMode(int32_t mode)
{
    mlngEditorMode = mode;
    const bool full = mode == emFullEditor;
    toolAudioPreview->setVisible(!full);
    toolAudioEditor->setVisible(full);
    pnlAudioEditorCover->setVisible(!full);
    fraNoWaveform->setVisible(mode == emPreviewPlayer);
    // The file name is read at this moment, so when the item gains or loses its file the mode has
    // to be set again, or the button set directly, for the display to follow.
    hovScanAudio->setVisible(mode == emPreviewPlayer && !mclsAudioInformation->FileName().isEmpty());
    hovRefreshWaveform->setVisible(mode == emWaveformView);
    ctlWaveForm->setVisible(mode == emWaveformView);
    ctlEditor->setVisible(full);
    picEditorCrashProtector->setVisible(full);
    // The strip is raised after the surface because it lies on part of it; in the other order the
    // surface would cover it.
    if (full) {
        ctlEditor->raise();
        picEditorCrashProtector->raise();
    } else {
        pnlAudioEditorCover->raise();
        // The waveform and the progress view overlap inside the cover, so the one in use is
        // brought forward there. raise() works among the children of one parent, so the cover
        // needs its own call to come before ctlEditor.
        if (mode == emWaveformView)
            ctlWaveForm->raise();
        else
            fraNoWaveform->raise();
    }
    // Raised last, because the surface or the cover has just been put in front of them and they
    // lie within its area. Without this a running scan would show no progress.
    for (QWidget *over : {static_cast<QWidget *>(pnlProgress), pnlSelection})
        over->raise();
}

} // namespace desk
