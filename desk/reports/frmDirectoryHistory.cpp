/*
 * Searches the directory's event log and lists the matching events, with the selected one spelled
 * out in a panel below and the list ready to print or export. The constructor builds the controls,
 * then Form_Load fills the filters, which needs those controls to exist. Choosing an application
 * reloads the actions on offer, but the list changes only when SearchHistory runs. That method has
 * the log select by date and application and applies the remaining filters itself. The list rows
 * then hold the results: the panel, printing and export all work from them, not from the log.
 */
#include "frmDirectoryHistory.h"

#include "ApplicationTable.h"
#include "HistoryColumns.h"
#include "HistoryCommands.h"
#include "HistoryFormParts.h"

#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "widgets/localisation/ControlCharset.h"
#include "services/Clock.h"
#include "services/Interaction.h"
#include "trace/Trace.h"
#include "widgets/ui/UserInterfaceUtility.h"
#include "utility/DateUtility.h"
#include "utility/DayAndTime.h"
#include "utility/UtilityObjects.h"
#include "widgets/windows/MainWindowServices.h"
#include "widgets/windows/WindowPlacement.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <iterator>

namespace desk {

namespace {

// The columns: key, header, width in twips.
struct ColumnSpec {
    const char *key;
    const char *header;
    // Set when the form loads and passed again to WidenHistoryColumn after a search, except for
    // the notes.
    int width;
};
// A row's position here is its column number in the list. SearchHistory fills cells through the
// col constants while headers and widths go by position, so the order must agree with those
// constants.
constexpr ColumnSpec kColumns[] = {
    {"TIME", "Time", 2000},         {"APPLICATION", "Application", 1100}, {"ACTION", "Action", 2000},
    {"CURRENTUSERLOGIN", "Login Name", 1200}, {"NOTES", "Notes", 2050},         {"COMPUTERNAME", "Computer", 1200},
    {"WINDOWSLOGIN", "PC Login", 900},  {"SUCCESS", "OK", 650},
};

// This entry and the separator below it carry -1 as item data, which SearchHistory reads as no
// action filter.
constexpr const char *kAllActions = "<All Actions>";
constexpr const char *kActionSeparator = "--------------------";
// Recognised by its place as the first entry, not by its text.
constexpr const char *kAllLogins = "<All Login Names>";
// The leading '<' matters: SearchHistory takes a computer text that starts with it as no filter.
constexpr const char *kAllComputers = "<All Computers>";
// These three are positions in comboEventType, so they must follow the order in which Form_Load
// adds the entries.
constexpr int kAllEvents = 0;
constexpr int kNormalEvents = 1;
constexpr int kSystemEvents = 2;
// The last instant of a day as the directory's records hold it: the
// largest single-precision number of seconds below 86400.
constexpr float kEndOfDay = 86399.9921875f;

constexpr int kMargin = 120;           // twips
// The filter columns: captions at 120 and at kRightLabelLeft, their boxes
// after them, wide enough for the captions in the system's font.
constexpr int kLeftFieldLeft = 1380;
constexpr int kRightLabelLeft = 3735;
constexpr int kRightFieldLeft = 4890;
constexpr int kMinimumWidth = 8580;    // outer size floor, twips
constexpr int kMinimumHeight = 6000;
constexpr int kFrameBorders = 120;     // the window frame's share of the floor
constexpr int kCaptionAndBorders = 405;

// Spaces only count as empty, as a trimmed filter box.
bool blank(const QString &text)
{
    // An empty text gives true as well, since all_of holds for an empty range. A tab or other
    // white space counts as content.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == QLatin1Char(' '); });
}

} // namespace

// The column is not checked, so it must be a valid position in kColumns, 0 to 7.
QString frmDirectoryHistory::ColumnKey(int column)
{
    return QString::fromLatin1(kColumns[column].key);
}

frmDirectoryHistory::frmDirectoryHistory(QWidget *parent)
    : QWidget(parent, Qt::Window), Form(static_cast<QWidget &>(*this))
{
    setObjectName(QStringLiteral("frmDirectoryHistory"));
    setWindowTitle(QStringLiteral("Directory History"));
    createControls();
    // The floor is meant for the outer window, while Qt's minimum size excludes the frame, so the
    // frame's share is taken off: 8580 - 120 = 8460 wide and 6000 - 405 = 5595 high, in twips.
    setMinimumSize(ql::twips(this, kMinimumWidth - kFrameBorders), ql::twips(this, kMinimumHeight - kCaptionAndBorders));
    resize(ql::twips(this, 13200), ql::twips(this, 7500));
    Form_Load();
}

void frmDirectoryHistory::createControls()
{
    const HistoryFilterColumns columns{kLeftFieldLeft, kRightLabelLeft, kRightFieldLeft};
    auto label = [this, &columns](const char *name, const char *caption, int left, int top) {
        return MakeHistoryLabel(this, columns, name, caption, left, top);
    };
    auto combo = [this](const char *name, int left, int top, int width) {
        return MakeHistoryCombo(this, name, left, top, width);
    };
    auto dateBox = [this, &columns](const char *name, int top) { return MakeHistoryDateBox(this, columns, name, top); };
    auto textBox = [this](const char *name, int top) {
        auto *t = new QLineEdit(this);
        t->setObjectName(QString::fromLatin1(name));
        ql::placeInTwips(t, kRightFieldLeft, top, 2835, 315);
        // Sends the box's focus changes to eventFilter, which selects the text on entry and
        // refills an empty computer box on exit.
        t->installEventFilter(this);
        return t;
    };
    lblApplicationDesc = label("lblApplicationDesc", "Application:", 120, 120);
    comboApplication = combo("comboApplication", kLeftFieldLeft, 120, 2295);
    lblActionDesc = label("lblActionDesc", "Action:", kRightLabelLeft, 120);
    comboAction = combo("comboAction", kRightFieldLeft, 120, 2835);
    lblStartDateDesc = label("lblStartDateDesc", "From:", 120, 480);
    dtStart = dateBox("dtStart", 480);
    lblLoginNameDesc = label("lblLoginNameDesc", "Login:", kRightLabelLeft, 480);
    comboLoginName = combo("comboLoginName", kRightFieldLeft, 480, 2835);
    lblToDesc = label("lblToDesc", "To:", 120, 840);
    dtEnd = dateBox("dtEnd", 840);
    lblComputerDesc = label("lblComputerDesc", "Computer:", kRightLabelLeft, 840);
    txtComputer = textBox("txtComputer", 840);
    txtComputer->setText(QString::fromLatin1(kAllComputers));
    lblEventTypeDesc = label("lblEventTypeDesc", "Event Types:", 120, 1200);
    comboEventType = combo("comboEventType", kLeftFieldLeft, 1200, 2295);
    lblNotesDesc = label("lblNotesDesc", "Notes:", kRightLabelLeft, 1200);
    txtNotes = textBox("txtNotes", 1200);

    cmdSearch = MakeHistorySearchButton(this, 7335);
    cmdPrint = MakeHistoryPrintButton(this);
    cmdSave = MakeHistorySaveButton(this);
    lvwResults = MakeHistoryResultsList(this);

    fraInformation = new QGroupBox(QStringLiteral("Item Information:"), this);
    fraInformation->setObjectName(QStringLiteral("fraInformation"));
    // A starting place only; layoutControls moves and sizes the frame to suit the window.
    ql::placeInTwips(fraInformation, 120, 4000, 8115, 1995);
    // These captions are not kept in members, because nothing changes them later; the group box
    // owns them as their parent.
    auto caption = [this](const char *text, int left, int top) {
        auto *l = new QLabel(QString::fromLatin1(text), fraInformation);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        ql::placeInTwips(l, left, top, 1380, 255);
    };
    auto value = [this](const char *name, int left, int top, int width, int height) {
        auto *l = new QLabel(fraInformation);
        l->setObjectName(QString::fromLatin1(name));
        QFont bold = l->font();
        bold.setBold(true);
        l->setFont(bold);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Only a label taller than one line of 255 wraps, which here means the notes at 435.
        l->setWordWrap(height > 255);
        ql::placeInTwips(l, left, top, width, height);
        return l;
    };
    caption("Date/Time:", 120, 300);
    lblItemDateTime = value("lblItemDateTime", 1440, 300, 2295, 255);
    caption("Application:", 3900, 300);
    lblItemApplication = value("lblItemApplication", 5340, 300, 2295, 255);
    caption("Action:", 120, 660);
    lblItemAction = value("lblItemAction", 1440, 660, 2295, 255);
    caption("Login Name:", 3900, 660);
    lblItemLoginName = value("lblItemLoginName", 5340, 660, 2295, 255);
    caption("Computer:", 120, 1020);
    lblItemComputer = value("lblItemComputer", 1440, 1020, 2295, 255);
    caption("Computer's Login Name:", 3900, 1020);
    lblItemWindowsLogin = value("lblItemWindowsLogin", 5340, 1020, 2295, 255);
    caption("Notes:", 120, 1440);
    lblItemNotes = value("lblItemNotes", 1440, 1440, 5835, 435);

    // Icons are made once and stored by key, so that each result row can fetch its own from the
    // map. The application with code 0 gets none.
    for (const HistoryApplication &application : HistoryApplications())
        if (application.code != 0)
            imgListSmall.insert(QString::fromLatin1(application.iconKey),
                                HistoryApplicationIcon(QString::fromLatin1(application.iconKey)));

    connect(cmdSearch, &QPushButton::clicked, this, &frmDirectoryHistory::cmdSearch_Click);
    // activated fires for a choice by the user, not for setCurrentIndex, which is why Form_Load
    // calls the handler itself.
    connect(comboApplication, &QComboBox::activated, this, &frmDirectoryHistory::comboApplication_Click);
    // dateChanged also fires for dates set in code, so the range is kept in order when the contact
    // window sets the start date.
    connect(dtStart, &QDateEdit::dateChanged, this, &frmDirectoryHistory::dtStart_Change);
    connect(dtEnd, &QDateEdit::dateChanged, this, &frmDirectoryHistory::dtEnd_Change);
    // Both signals are needed: currentItemChanged follows the arrow keys, and itemClicked covers a
    // click on the row that is already current. A click on another row fills the panel twice with
    // the same text.
    connect(lvwResults, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { lvwResults_ItemClick(item); });
    connect(lvwResults, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item) { lvwResults_ItemClick(item); });
    connect(cmdPrint, &QToolButton::clicked, this, &frmDirectoryHistory::cmdPrint_Click);
    connect(cmdSave, &QToolButton::clicked, this, &frmDirectoryHistory::cmdSave_Click);
}

// Null without a main window, so callers test the result before use.
std::shared_ptr<directory::Directory> frmDirectoryHistory::directory() const
{
    ql::MainWindowServices *services = ql::mainWindowServices();
    return services ? services->Directory() : nullptr;
}

void frmDirectoryHistory::Form_Load()
{
    services::BusyPointer busy;
    ql::SetControlsToSysCharSet(this);

    comboApplication->clear();
    // The application code goes in as item data; the action list and the search use that code, not
    // the text shown.
    for (const HistoryApplication &application : HistoryApplications())
        comboApplication->addItem(QString::fromLatin1(application.entry), application.code);
    comboApplication->setCurrentIndex(0);
    comboApplication_Click();

    comboLoginName->clear();
    // Must stay first, since SearchHistory filters by login only for positions above 0.
    comboLoginName->addItem(QString::fromLatin1(kAllLogins), QString());
    if (const auto dir = directory()) {
        // The login is the entry's item data, so a login with a hyphen in
        // it is compared whole.
        for (const auto &user : dir->Users())
            comboLoginName->addItem(user->LoginName() + QStringLiteral(" - ") + user->FullName().trimmed(),
                                    user->LoginName());
    }
    comboLoginName->setCurrentIndex(0);

    comboEventType->clear();
    comboEventType->addItems({QStringLiteral("All Events"), QStringLiteral("Normal Events"), QStringLiteral("System Events")});
    // System events are left out until the user asks for them.
    comboEventType->setCurrentIndex(kNormalEvents);

    lvwResults->clear();
    QStringList headers;
    for (const ColumnSpec &column : kColumns)
        headers << QString::fromLatin1(column.header);
    lvwResults->setHeaderLabels(headers);
    for (int c = 0; c < int(std::size(kColumns)); ++c) {
        // Puts the column's key on the header item, where code that is given just the list can
        // find it.
        lvwResults->headerItem()->setData(c, Qt::UserRole, QString::fromLatin1(kColumns[c].key));
        lvwResults->setColumnWidth(c, ql::twips(this, kColumns[c].width));
    }

    // Both ends on the same day cover that whole day, because SearchHistory runs from its first to
    // its last instant.
    const QDate today = services::nowLocal().date();
    dtStart->setDate(today);
    dtEnd->setDate(today);
}

void frmDirectoryHistory::comboApplication_Click()
{
    // Disabled and emptied first, so if the directory is absent or the list cannot be read, the
    // box is left disabled with its two fixed entries.
    comboAction->setEnabled(false);
    comboAction->clear();
    comboAction->addItem(QString::fromLatin1(kAllActions), -1);
    // Choosing this line has the same effect as <All Actions>, because its data is -1 too.
    comboAction->addItem(QString::fromLatin1(kActionSeparator), -1);
    int added = 0;
    if (const auto dir = directory(); dir && comboApplication->currentIndex() >= 0) {
        QList<directory::DirectoryAction> actions;
        if (dir->EventLog().ReadActionList(comboApplication->currentData().toInt(), &actions))
            for (const directory::DirectoryAction &action : actions) {
                comboAction->addItem(action.Text, action.Number);
                ++added;
            }
    }
    // Counts the real actions alone; the two fixed entries do not make the box worth enabling.
    comboAction->setEnabled(added > 0);
    comboAction->setCurrentIndex(0);
    // The window colour while it can be used, the button face while not.
    QPalette palette = comboAction->palette();
    // Colours come from the application's palette, not from the box's own, which still holds the
    // colour set by the previous call.
    const QPalette standard = QApplication::palette(comboAction);
    palette.setColor(QPalette::Base, standard.color(comboAction->isEnabled() ? QPalette::Base : QPalette::Button));
    comboAction->setPalette(palette);
    lblActionDesc->setEnabled(comboAction->isEnabled());
}

void frmDirectoryHistory::dtStart_Change()
{
    KeepHistoryStartBeforeEnd(dtStart, dtEnd);
}

void frmDirectoryHistory::dtEnd_Change()
{
    KeepHistoryEndAfterStart(dtStart, dtEnd);
}

void frmDirectoryHistory::SearchHistory()
{
    services::BusyPointer busy;
    // The panel, both buttons and the list are reset before anything can fail, so an early return
    // leaves an empty result and no old rows to print or save.
    lvwResults_ItemClick(nullptr);
    cmdPrint->setEnabled(false);
    cmdSave->setEnabled(false);
    lvwResults->clear();

    const int32_t application = comboApplication->currentIndex() >= 0 ? comboApplication->currentData().toInt() : 0;
    const int32_t action = comboAction->currentIndex() >= 0 ? comboAction->currentData().toInt() : -1;
    const QString computerText = txtComputer->text();
    // An empty box and "<All Computers>" both mean no filter. Other text must match the whole
    // computer name, ignoring case: "pc7" finds "PC7" but not "PC70".
    const bool byComputer = !computerText.isEmpty() && !computerText.startsWith(QLatin1Char('<'));
    const QString computer = computerText.toUpper();
    const int eventClass = comboEventType->currentIndex();
    const bool showSystem = eventClass == kAllEvents || eventClass == kSystemEvents;
    const bool showNormal = eventClass == kAllEvents || eventClass == kNormalEvents;
    const bool byLogin = comboLoginName->currentIndex() > 0;
    const QString login = comboLoginName->currentData().toString().toUpper();
    // Searched for as typed, with its spaces; only a box of nothing but spaces is ignored.
    const QString notes = txtNotes->text();
    const bool byNotes = !blank(notes);

    const auto dir = directory();
    if (!dir)
        return;
    QList<directory::DirectoryEvent> events;
    const directory::DateTimeRecord from{ql::dayNumberOf(dtStart->date()), 0.0f};
    // Single-precision values just below 86400 are 1/128 second apart, so this end lies 0.0078125
    // seconds before midnight and includes the end day without reaching into the next.
    const directory::DateTimeRecord to{ql::dayNumberOf(dtEnd->date()), kEndOfDay};
    // The log narrows by date and application; the loop below does the rest. A failed read goes to
    // the trace and the user sees an empty list.
    if (!dir->EventLog().ReadEvents(from, to, application, &events)) {
        qlGeneral::WriteTrace(QStringLiteral("Directory history: the event log could not be read: ") +
                                  dir->EventLog().LastError(),
                              5);
        return;
    }

    const QColor failed(255, 0, 0);
    QList<QTreeWidgetItem *> rows;
    for (const directory::DirectoryEvent &event : events) {
        // Any value from 0 up is a real action number to match; -1 lets every action through.
        if (action >= 0 && action != event.ActionNumber)
            continue;
        // Each event is tested against the flag for its own kind: with Normal Events chosen, a
        // system event is skipped and a normal one goes on.
        if (event.SystemEvent ? !showSystem : !showNormal)
            continue;
        if (byLogin && event.LoginName.toUpper() != login)
            continue;
        if (byComputer && event.ComputerName.toUpper() != computer)
            continue;
        if (byNotes && !event.Notes.contains(notes, Qt::CaseInsensitive))
            continue;
        // Created after the last filter, so a skipped event leaves no row behind. The row has no
        // owner until addTopLevelItems hands it to the list.
        auto *row = new QTreeWidgetItem;
        // The entry number is kept with a letter in front, so entry 57 becomes "l57".
        row->setData(colTime, Qt::UserRole, QStringLiteral("l%1").arg(event.EntryNumber));
        row->setText(colTime, ql::dateUtility().FormatDateTime(ql::dateTimeToLocalOle(event.Time), 2));
        const QString iconKey = HistoryApplicationIconKey(event.ApplicationCode);
        // An application without an icon key keeps its row and simply shows no picture.
        if (!iconKey.isEmpty())
            row->setIcon(colTime, imgListSmall.value(iconKey));
        row->setText(colApplication, HistoryApplicationName(event.ApplicationCode));
        row->setText(colAction, event.ActionText);
        row->setText(colLogin, event.LoginName);
        row->setText(colNotes, event.Notes);
        row->setText(colComputer, event.ComputerName);
        row->setText(colWindowsLogin, event.SystemLogin);
        // Only a result of 1 counts as success; every other value is shown as a failure, in bold
        // red.
        if (event.Result == 1) {
            row->setText(colSuccess, QStringLiteral("OK"));
        } else {
            row->setText(colSuccess, QStringLiteral("FAIL!"));
            row->setForeground(colSuccess, failed);
            // Starts from the list's own font, so the cell differs in weight alone.
            QFont bold = lvwResults->font();
            bold.setBold(true);
            row->setFont(colSuccess, bold);
        }
        rows << row;
    }
    // Adding the rows in one call spares the list an update for each row, and the list takes
    // ownership of them.
    lvwResults->addTopLevelItems(rows);
    // The notes, free text, keep their design width.
    for (int c = 0; c < int(std::size(kColumns)); ++c) {
        if (c != colNotes)
            WidenHistoryColumn(lvwResults, rows, c, ql::twips(this, kColumns[c].width));
    }
    // No rows leaves both commands disabled, as there would be nothing to print or export.
    cmdPrint->setEnabled(!rows.isEmpty());
    cmdSave->setEnabled(!rows.isEmpty());
}

void frmDirectoryHistory::lvwResults_ItemClick(QTreeWidgetItem *item)
{
    // Pairs each label with the column it repeats. The success column has no label in the panel.
    const QList<std::pair<QLabel *, int>> values = {
        {lblItemDateTime, colTime},    {lblItemApplication, colApplication}, {lblItemAction, colAction},
        {lblItemLoginName, colLogin},  {lblItemComputer, colComputer},       {lblItemWindowsLogin, colWindowsLogin},
        {lblItemNotes, colNotes},
    };
    // A null item empties the labels; SearchHistory relies on this, and the list's signal also
    // passes null when no row is current.
    for (const auto &[label, column] : values)
        label->setText(item ? QLatin1Char(' ') + item->text(column) : QString());
}

void frmDirectoryHistory::txtComputer_LostFocus()
{
    // Puts the hint back for the user to read; for the search, an empty box means the same.
    if (blank(txtComputer->text()))
        txtComputer->setText(QString::fromLatin1(kAllComputers));
}

bool frmDirectoryHistory::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == txtComputer || watched == txtNotes))
        ql::userInterfaceUtility().SelectAllText(static_cast<QWidget *>(watched));
    else if (event->type() == QEvent::FocusOut && watched == txtComputer)
        txtComputer_LostFocus();
    // The event is watched, not consumed: the base class returns false, so the box still handles
    // its own focus change.
    return QWidget::eventFilter(watched, event);
}

void frmDirectoryHistory::cmdPrint_Click()
{
    PrintHistoryList(lvwResults, this,
                     {QStringLiteral("Print Directory History"), QStringLiteral("Quenlow Directory - History"),
                      QStringLiteral("There was a problem printing your Directory History on "),
                      QStringLiteral("Your Directory History has been printed on ")});
}

void frmDirectoryHistory::cmdSave_Click()
{
    ExportHistoryList(lvwResults, m_lastExportFile);
}

void frmDirectoryHistory::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

void frmDirectoryHistory::layoutControls()
{
    if (HistoryLayoutSuspended(this))
        return;
    // The width and height come back in twips, as the placing below expects.
    const auto [width, height] = PlaceHistoryButtons(this, kMargin, kRightFieldLeft, cmdSearch, cmdPrint, cmdSave,
                                                     {comboAction, comboLoginName, txtComputer, txtNotes});
    const int frameWidth = width - 2 * kMargin;
    // The panel keeps its height of 1995 and sits at the bottom margin. For a height of 7500 its
    // top is 7500 - 120 - 1995 = 5385.
    const int frameTop = height - kMargin - 1995;
    ql::placeInTwips(fraInformation, kMargin, frameTop, frameWidth, 1995);
    // The list takes what lies between the filters and the panel: with a panel top of 5385 that is
    // 5385 - 60 - 1620 = 3705. The floor of 300 keeps the height from going negative in a very low
    // window.
    ql::placeInTwips(lvwResults, kMargin, 1620, frameWidth, std::max(300, frameTop - 60 - 1620));
}

} // namespace desk
