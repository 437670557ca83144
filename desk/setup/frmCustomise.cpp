// The preferences dialog's controls, its loading from the current user's
// preferences, the number boxes' key and focus rules, Cancel and the close
// box. Saving is in frmCustomiseSave.cpp, the ticker tree in
// frmCustomiseTicker.cpp.
#include "frmCustomise.h"

#include "uAudioPreferences.h"

#include "run/ProgramObjects.h"
#include "startup/NewsProgram.h"

#include "newscore/newsdb/CopyCategoryIcons.h"
#include "newscore/newsdb/cNewsDB.h"

#include "widgets/controls/uComboImageBox.h"
#include "directory/DirectoryUser.h"
#include "listsettings/uListSettings.h"
#include "trace/Trace.h"
#include "utility/GlobalUtility.h"
#include "utility/UtilityObjects.h"
#include "vb/VbMath.h"
#include "widgets/ui/UserInterfaceUtility.h"
#include "widgets/windows/CategoryTreeList.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace setup {

namespace {

// A row of the News page's settings list: its group (a new group starts with
// a key), its key and caption, and where its value lives.
struct NewsOption {
    // A row with a key opens a new group, and a row with null joins the group of the rows above
    // it, so the first row must have one.
    const char *groupKey;
    const char *groupCaption;
    const char *key;
    const char *caption;
    // When this getter is set it supplies the value, default included, and name and defaultValue
    // are not consulted.
    bool (directory::UserPreferences::*typed)() const; // null: by name
    const char *name;                                   // the name of a by-name value
    // Used only by rows read by name. UpdatePreferencesObject passes its own copy of these
    // defaults when it writes, so a change here has to be made there as well.
    bool defaultValue;
};

using P = directory::UserPreferences;
// The key of each row is what UpdatePreferencesObject asks the list for when saving. A row added
// here shows up in the dialog at once but is stored only when it is also handled there. Key and
// stored name may differ: the row "AudioFlashOnCapture" lives under "AudioFlashOnCapture4".
const NewsOption kNewsOptions[] = {
    {"ITEMLIST", "Item List Options:", "StoriesListSortCategories", "Sort Categories by Name",
     &P::StoriesListSortCategories, nullptr, false},
    {nullptr, nullptr, "DisplayItemPreview", "Display Preview of selected Item", &P::DisplayItemPreview, nullptr,
     false},
    {nullptr, nullptr, "StoriesListCategoryColours", "Use Category Colours for 'Normal' priority stories",
     &P::StoriesListCategoryColours, nullptr, false},
    {nullptr, nullptr, "UseSoundEx", "Use 'SoundEx' searching to help when searching stories with misspelt words",
     &P::UseSoundEx, nullptr, false},
    {nullptr, nullptr, "AudioFlashOnCapture", "Flash the 'New Audio' area when Capture records new audio cuts",
     nullptr, "AudioFlashOnCapture4", false},
    {"STORY", "Story Options:", "StoryUseCartBrowser",
     "Use the Cart Browser to select carts (instead of the Database Browser)", nullptr, "StoryUseCartBrowser", false},
    {"AUDIO", "Audio Options:", "AudioRecorderDisplay", "Show a full Audio Recorder at the bottom of the main window",
     nullptr, "AudioRecorderDisplay", true},
    {nullptr, nullptr, "AudioAlwaysUseExternalEditor", "Always use the external Audio Editor (when available)",
     nullptr, "AudioAlwaysUseExternalEditor", false},
    {"TICKER", "Story Ticker Options:", "StoryTickerShowMinimised",
     "Display a floating ticker when Orvella News is minimised", &P::StoryTickerShowMinimised, nullptr, false},
    {"WINDOW", "Window Options:", "OpenWindowsTiled", "Open new items side by side", nullptr, "OpenWindowsTiled",
     false},
};

// The hours of one unit of a date filter, as its combo's item data.
struct Period {
    const char *caption;
    int hours;
};
// The order counts: fillDateFilters uses 0, 1 and 2 both as an index into this array and as the
// combo's current index.
const Period kPeriods[] = {{"Hours", 1}, {"Days", 24}, {"Weeks", 168}};

// The digits set the width only, as room for two more zeros plus 12 pixels of frame. They do not
// limit how much can be typed; the ranges are applied when the value is saved.
QLineEdit *numberBox(const QString &name, int digits)
{
    auto *box = new QLineEdit;
    box->setObjectName(name);
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QString(digits + 2, QLatin1Char('0'))) + 12);
    return box;
}

} // namespace

// QDialog comes first among the bases, so the widget part already exists when Form receives its
// reference to this same object.
frmCustomise::frmCustomise(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), Form(static_cast<QWidget &>(*this))
{
    setObjectName(QStringLiteral("frmCustomise"));
    setWindowTitle(tr("Customise Orvella News"));
    // Closing the dialog does not delete it; its lifetime stays with whoever created it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    tbsSettings = new QTabWidget;
    tbsSettings->setObjectName(QStringLiteral("tbsSettings"));
    auto *news = new QWidget;
    auto *ticker = new QWidget;
    auto *audio = new QWidget;
    buildNewsPage(news);
    buildTickerPage(ticker);
    buildAudioPage(audio);
    tbsSettings->addTab(news, tr("News"));
    tbsSettings->addTab(ticker, tr("Story Ticker"));
    tbsSettings->addTab(audio, tr("Audio"));

    cmdOK = new QPushButton(tr("OK"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Enter in one of the text boxes presses this button. The other two have auto-default switched
    // off so that they do not take over that role when they get the focus.
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(tr("Cancel"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    cmdResetPreferences = new QPushButton(tr("Reset All"));
    cmdResetPreferences->setObjectName(QStringLiteral("cmdResetPreferences"));
    cmdResetPreferences->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdResetPreferences);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tbsSettings, 1);
    layout->addLayout(buttons);
    resize(600, 720);

    connect(cmdOK, &QPushButton::clicked, this, &frmCustomise::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCustomise::cmdCancel_Click);
    connect(cmdResetPreferences, &QPushButton::clicked, this, &frmCustomise::cmdResetPreferences_Click);
    // QTreeWidget sends itemChanged for changes made by code as well as by the user, so ticks set
    // while the tree is being filled arrive here too. m_loading is true during that time.
    connect(treeStoryCats, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem *node, int column) {
                if (column == 0)
                    treeStoryCats_NodeCheck(node);
            });
    // Has to come last: it fills controls whose pointers have no value until the three build
    // functions have run.
    Form_Load();
}

frmCustomise::~frmCustomise() = default;

// Everything sits in one grid of five columns, and row is advanced by the last widget of each
// line, so a new line can be inserted without renumbering those below it.
void frmCustomise::buildNewsPage(QWidget *page)
{
    fraItemListOptions = new QGroupBox(tr("Item List Options:"));
    fraItemListOptions->setObjectName(QStringLiteral("fraItemListOptions"));
    auto *grid = new QGridLayout(fraItemListOptions);
    // The table holds the addresses of the member pointers, because the combos themselves are only
    // created in the loop below.
    const struct {
        ql::uComboImageBox **combo;
        const char *name;
        const char *caption;
    } combos[] = {{&comboDefStoryCategory, "comboDefStoryCategory", "Default Story Category:"},
                  {&comboDefAudioCat, "comboDefAudioCat", "Default Audio Category:"},
                  {&comboDefBulletinCat, "comboDefBulletinCat", "Default Bulletin Category:"}};
    int row = 0;
    // The combos are given the image list while it is still empty; Form_Load puts the category
    // icons into it before it adds the entries.
    for (const auto &entry : combos) {
        *entry.combo = new ql::uComboImageBox;
        (*entry.combo)->setObjectName(QLatin1String(entry.name));
        (*entry.combo)->setImageList(&imgCats);
        (*entry.combo)->setMaxVisibleItems(20);
        grid->addWidget(new QLabel(tr(entry.caption)), row, 0);
        grid->addWidget(*entry.combo, row++, 1, 1, 4);
    }

    ctlNewsOptions = new controls::uListSettings;
    ctlNewsOptions->setObjectName(QStringLiteral("ctlNewsOptions"));
    grid->addWidget(ctlNewsOptions, row++, 0, 1, 5);
    // row has already moved on, so row - 1 is the options list, which takes the spare height of
    // the page.
    grid->setRowStretch(row - 1, 1);

    comboItemListSortOrder = new QComboBox;
    comboItemListSortOrder->setObjectName(QStringLiteral("comboItemListSortOrder"));
    grid->addWidget(new QLabel(tr("Sort the list by:")), row, 0);
    grid->addWidget(comboItemListSortOrder, row++, 1, 1, 2);

    grid->addWidget(new QLabel(tr("No.")), row, 1);
    grid->addWidget(new QLabel(tr("Period")), row, 2);
    grid->addWidget(new QLabel(tr("Caption")), row++, 3, 1, 2);
    // The null at index 0 keeps the captions in step with the control arrays, which are used from
    // 1 to 3.
    const char *filters[] = {nullptr, "Top Item Date Filter:", "Middle Item Date Filter:", "Bottom Item Date Filter:"};
    for (int n = 1; n <= 3; ++n) {
        lblStoryIndexTabNo[n] = new QLabel(tr(filters[n]));
        lblStoryIndexTabNo[n]->setObjectName(QStringLiteral("lblStoryIndexTabNo%1").arg(n));
        txtStoryIndexNumber[n] = numberBox(QStringLiteral("txtStoryIndexNumber%1").arg(n), 4);
        comboItemIndexPeriod[n] = new QComboBox;
        comboItemIndexPeriod[n]->setObjectName(QStringLiteral("comboItemIndexPeriod%1").arg(n));
        // The item data is the number of hours in one unit, which UpdatePreferencesObject
        // multiplies by the number box: 3 with "Days" gives 3 * 24 = 72 hours.
        for (const Period &period : kPeriods)
            comboItemIndexPeriod[n]->addItem(tr(period.caption), period.hours);
        txtStoryIndexCaption[n] = new QLineEdit;
        txtStoryIndexCaption[n]->setObjectName(QStringLiteral("txtStoryIndexCaption%1").arg(n));
        grid->addWidget(lblStoryIndexTabNo[n], row, 0);
        grid->addWidget(txtStoryIndexNumber[n], row, 1);
        grid->addWidget(comboItemIndexPeriod[n], row, 2);
        grid->addWidget(txtStoryIndexCaption[n], row++, 3, 1, 2);
        // Both boxes get the filter for selecting their text on focus. The digit rule reaches only
        // the number box, since isNumberBox does not list the captions.
        txtStoryIndexNumber[n]->installEventFilter(this);
        txtStoryIndexCaption[n]->installEventFilter(this);
    }

    txtUpdateInterval = numberBox(QStringLiteral("txtUpdateInterval"), 3);
    txtUpdateInterval->installEventFilter(this);
    grid->addWidget(new QLabel(tr("Refresh the List every:")), row, 0);
    auto *interval = new QHBoxLayout;
    interval->addWidget(txtUpdateInterval);
    interval->addWidget(new QLabel(tr("seconds.")));
    interval->addStretch();
    grid->addLayout(interval, row++, 1, 1, 4);
    grid->setColumnStretch(3, 1);

    (new QVBoxLayout(page))->addWidget(fraItemListOptions);
}

void frmCustomise::buildTickerPage(QWidget *page)
{
    fraStoryTicker = new QGroupBox(tr("Story Ticker and Unread Item Options:"));
    fraStoryTicker->setObjectName(QStringLiteral("fraStoryTicker"));
    auto *layout = new QVBoxLayout(fraStoryTicker);
    layout->addWidget(new QLabel(tr("Ticker Categories:")));
    treeStoryCats = new QTreeWidget;
    treeStoryCats->setObjectName(QStringLiteral("treeStoryCats"));
    treeStoryCats->setHeaderHidden(true);
    // With a single column, the test for column 0 in the itemChanged handler lets every change of
    // a node's own cell through.
    treeStoryCats->setColumnCount(1);
    layout->addWidget(treeStoryCats, 1);
    auto *unread = new QHBoxLayout;
    unread->addWidget(new QLabel(tr("Number of minutes stories and audio will show as unread for:")));
    // Two digits fit the 1 to 99 minutes that unreadMinutes allows.
    txtRecentUnreadItemsDuration = numberBox(QStringLiteral("txtRecentUnreadItemsDuration"), 2);
    txtRecentUnreadItemsDuration->installEventFilter(this);
    unread->addWidget(txtRecentUnreadItemsDuration);
    unread->addStretch();
    layout->addLayout(unread);
    (new QVBoxLayout(page))->addWidget(fraStoryTicker);
}

void frmCustomise::buildAudioPage(QWidget *page)
{
    picAudioPreferences = new QWidget;
    picAudioPreferences->setObjectName(QStringLiteral("picAudioPreferences"));
    // This control handles its own values: Form_Load hands it the loaded set, and ValidateAndSave
    // has it store them through Apply.
    ctlDorededad3Preferences = new uAudioPreferences(picAudioPreferences);
    (new QVBoxLayout(picAudioPreferences))->addWidget(ctlDorededad3Preferences);
    (new QVBoxLayout(page))->addWidget(picAudioPreferences);
}

// Called once, from the constructor. With nobody logged on, the category combos are still filled
// but nothing is selected, and the text boxes, the options list and the ticker tree stay empty.
void frmCustomise::Form_Load()
{
    qlGeneral::TraceScope trace("frmCustomise", "Form_Load");
    m_loading = true;
    // The database can be absent. Each category tree is then passed on as a null pointer instead
    // of being read through a null database.
    const std::shared_ptr<newscore::cNewsDB> db = desk::newsProgram().NewsDB;
    imgCats.Clear();
    try {
        newscore::CopyCategoryIcons(db.get(), &imgCats);
    } catch (...) {
        // Without its icons a category still shows its name.
    }
    const struct {
        ql::uComboImageBox *combo;
        const char *suffix;
        directory::DirectoryTree::Ptr tree;
    } combos[] = {{comboDefStoryCategory, "scat", db ? db->StoryCategories() : nullptr},
                  {comboDefAudioCat, "acat", db ? db->AudioCategories() : nullptr},
                  {comboDefBulletinCat, "bcat", db ? db->BulletinCategories() : nullptr}};
    for (const auto &entry : combos) {
        entry.combo->Clear();
        ql::AddCategoryTreeToList(entry.combo, QLatin1String(entry.suffix), entry.tree, 0);
        // Starts without a choice, so that the entries just added do not look like a selection.
        // Saving relies on this: warnNoSelection and UpdatePreferencesObject both test for a
        // chosen index below 0.
        entry.combo->setCurrentIndex(-1);
    }

    const std::shared_ptr<directory::DirectoryUser> user = desk::loggedOnUser();
    comboItemListSortOrder->clear();
    // The stored order is the item data, not the position: 1 stands first and 0 second. Lookup and
    // saving both go by the data, so the entries can be rearranged.
    comboItemListSortOrder->addItem(tr("Story Created"), 1);
    comboItemListSortOrder->addItem(tr("Last Modified"), 0);
    // A QComboBox makes its first entry current when it is added to an empty list. Without this
    // reset, a dialog with no user would show "Story Created" as if it had been chosen.
    comboItemListSortOrder->setCurrentIndex(-1);
    if (user) {
        const directory::UserPreferences &preferences = user->Preferences();
        comboDefStoryCategory->SelectItemNumber(preferences.DefaultStoryCategory());
        // The preference is read as text and passed through vbVal, so a value stored as a string
        // works as well as a number.
        comboDefAudioCat->SelectItemNumber(
            int(ql::vbVal(preferences.GetPreference(QStringLiteral("AudioDefaultCategory"), 100).toString())));
        comboDefBulletinCat->SelectItemNumber(
            int(ql::vbVal(preferences.GetPreference(QStringLiteral("BulletinDefaultCategory"), 1).toString())));
        fillNewsOptions(*user);
        // Whole minutes only: 150 seconds shows as 2. Less than a minute shows as 0, which becomes
        // 1 as soon as the box loses the focus or OK is pressed.
        txtRecentUnreadItemsDuration->setText(QString::number(preferences.RecentUnreadItemsSeconds() / 60));
        fillTicker(*user);
        // Searches by item data for the entry that carries the stored order, since positions and
        // stored numbers run in opposite directions.
        comboItemListSortOrder->setCurrentIndex(
            ql::userInterfaceUtility().FindItemData(comboItemListSortOrder, preferences.ItemListSortOrder()));
        txtUpdateInterval->setText(QString::number(preferences.ListUpdateInterval()));
        fillDateFilters(*user);
        ctlDorededad3Preferences->setUserPreferences(UserAudioPreferences::Load());
    }
    tbsSettings->setCurrentIndex(0);
    m_loading = false;
}

// Rebuilds the list from kNewsOptions in table order. The current group is carried from row to
// row, so rows of one group must stay next to each other in the table.
void frmCustomise::fillNewsOptions(const directory::DirectoryUser &user)
{
    const directory::UserPreferences &preferences = user.Preferences();
    ctlNewsOptions->Clear();
    QTreeWidgetItem *group = nullptr;
    for (const NewsOption &option : kNewsOptions) {
        if (option.groupKey)
            group = ctlNewsOptions->AddGroup(QLatin1String(option.groupKey), tr(option.groupCaption));
        // A typed row calls its getter through the member pointer; the others look the value up by
        // name with the default of the table.
        const bool on = option.typed
                            ? (preferences.*option.typed)()
                            : preferences.GetPreference(QLatin1String(option.name), option.defaultValue).toBool();
        ctlNewsOptions->AddItem(group, QLatin1String(option.key), tr(option.caption), on ? 1 : 0);
    }
}

// The inverse of the multiplication done on saving. 336 hours shows as 2 weeks, 48 as 2 days and
// 30 as 30 hours, because 30 divides by neither 168 nor 24. The unit is not remembered: 7 days
// typed by the user comes back as 1 week, which is the same 168 hours.
void frmCustomise::fillDateFilters(const directory::DirectoryUser &user)
{
    const directory::UserPreferences &preferences = user.Preferences();
    for (int n = 1; n <= 3; ++n) {
        txtStoryIndexCaption[n]->setText(preferences.StoryIndexCaption(n));
        const int32_t hours = preferences.StoryIndexHours(n);
        // The largest unit that divides the hours; 0 hours shows as 0 weeks.
        const int unit = hours % 168 == 0 ? 2 : hours % 24 == 0 ? 1 : 0;
        comboItemIndexPeriod[n]->setCurrentIndex(unit);
        // The division leaves no remainder, because the unit was chosen as one that divides the
        // hours.
        txtStoryIndexNumber[n]->setText(QString::number(hours / kPeriods[unit].hours));
    }
}

// Tells the boxes that take digits only from the caption boxes, which share the same event filter.
// A new number box has to be added here to get the key rule.
bool frmCustomise::isNumberBox(QObject *watched) const
{
    for (int n = 1; n <= 3; ++n)
        if (watched == txtStoryIndexNumber[n])
            return true;
    return watched == txtRecentUnreadItemsDuration || watched == txtUpdateInterval;
}

// Only a refused key press is swallowed by returning true. Every other event goes on to QDialog,
// so the boxes keep their normal behaviour.
bool frmCustomise::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (!box)
        return QDialog::eventFilter(watched, event);
    // The queued call made on FocusIn has the box as its context object, so Qt drops it if the box
    // is destroyed before it runs.
    switch (event->type()) {
    case QEvent::FocusIn:
        // After the focus change itself, which would undo the selection.
        QMetaObject::invokeMethod(
            box, [box] { ql::userInterfaceUtility().SelectAllText(box); }, Qt::QueuedConnection);
        break;
    // Only the unread duration is corrected when the user leaves it; the other number boxes are
    // evaluated when OK saves them.
    case QEvent::FocusOut:
        if (box == txtRecentUnreadItemsDuration)
            txtRecentUnreadItemsDuration_LostFocus();
        break;
    case QEvent::KeyPress:
        if (isNumberBox(watched)) {
            const QString text = static_cast<QKeyEvent *>(event)->text();
            // Keys without text, such as the arrows, and control characters below 32, such as
            // Backspace, pass unchecked so that editing still works. Pasted text does not arrive
            // here as a typed character, so saving cannot assume that a box holds only digits.
            if (text.size() == 1 && text.at(0).unicode() >= 32 &&
                ql::globalUtility().FilterKeyAscii(text.at(0).unicode(), ql::ccDigit) == 0)
                return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void frmCustomise::cmdCancel_Click()
{
    // Nothing was written before OK, so there is nothing to undo.
    done(Rejected);
    // The mode given here differs from the vbFormControlMenu that Form_QueryUnload reacts to, so
    // that handler does not end the dialog a second time.
    Unload(desk::vbFormCode);
}

// Qt calls this for the Escape key. Going through Cancel makes sure the form is unloaded as well,
// which QDialog's own reject would not do.
void frmCustomise::reject()
{
    cmdCancel_Click();
}

// The cancel argument is left unused, so closing is never refused here. done hides the dialog, and
// the visibility test therefore keeps a dialog that has already finished from having its result
// overwritten with Rejected.
void frmCustomise::Form_QueryUnload(bool &, int UnloadMode)
{
    // The close box is Cancel.
    if (UnloadMode == desk::vbFormControlMenu && isVisible())
        done(Rejected);
}

} // namespace setup
