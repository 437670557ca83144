/*
 * Shows the edit history of news items in a window of its own: the constructor builds the
 * controls, then loads the filter choices, the headers, the icons and a span starting seven days
 * back. A search turns the filters into one SQL statement and reads the result into HistoryRow
 * items, which answer the list from their own fields. Each row composes a tag from a letter and a
 * number, and a double click takes that tag apart to open the story, audio item or bulletin.
 * Printing and exporting work from the list itself, so a search switches their buttons off first
 * and on again when it has found rows.
 */
#include "frmEditHistory.h"

#include "EditHistoryQuery.h"
#include "HistoryColumns.h"
#include "HistoryCommands.h"
#include "HistoryFormParts.h"

#include "dispatch/Desk4_FN.h"
#include "startup/NewsProgram.h"

#include "database/Connection.h"
#include "database/Query.h"
#include "newscore/controls/HandlerError.h"
#include "newscore/database/NewsSchema.h"
#include "newscore/items/NewsItemTypes.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/CopyCategoryIcons.h"
#include "newscore/newsdb/cNewsDB.h"
#include "services/Clock.h"
#include "services/Interaction.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"
#include "widgets/lists/ListControls.h"
#include "widgets/localisation/ControlCharset.h"
#include "widgets/ui/UserInterfaceUtility.h"
#include "widgets/windows/MainWindowServices.h"
#include "widgets/windows/WindowPlacement.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QSqlRecord>
#include <QStyle>
#include <QTimeZone>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <iterator>
#include <limits>

namespace desk {

namespace {

namespace E = newscore::schema::EditHistory;
using database::Connection;

struct ColumnSpec {
    const char *key;
    const char *header;
    int width; // twips
};
// The position of an entry is its column number in the list. ColumnKey, the headers, the widths
// and HistoryRow::texts all go by it, so the order must agree with the col constants of the form;
// a column added or moved here has to be added or moved there too.
constexpr ColumnSpec kColumns[] = {
    {"TIME", "Time", 2000},          {"ITEMTYPE", "Type", 800},          {"TITLE", "Title", 2000},
    {"LOGINNAME", "Login Name", 1200}, {"COMPUTERNAME", "Computer", 1000}, {"NOTES", "Notes", 2050},
};

// Both captions stand at index 0 of their boxes. SearchHistory tells them from a real name by that
// index, not by the text, so the wording is free to change but the place is not.
constexpr const char *kAllLogins = "<All Login Names>";
constexpr const char *kAllComputers = "<All Computers>";

constexpr int kMargin = 120; // twips
// The filter columns: captions at 120 and kRightLabelLeft, their boxes after
// them, wide enough for the captions in the system's font.
constexpr int kLeftFieldLeft = 1140;
constexpr int kRightLabelLeft = 3540;
constexpr int kRightFieldLeft = 4620;
constexpr int kListTop = 1620;
constexpr int kMinimumWidth = 8580; // outer size floor, twips
constexpr int kMinimumHeight = 6000;
constexpr int kFrameBorders = 120;  // the window frame's share of the floor
constexpr int kCaptionAndBorders = 405;

// What a row shows and keeps for its item type.
struct ItemKind {
    // Lower case, because lvwResults_DblClick lowers the first character of the tag before
    // comparing it.
    QString tagLetter; // empty: the row opens nothing
    QString iconKey;
    QString typeName;
};

// Ties an item type to its letter, icon key and shown name. A type that is to open on a double
// click needs a letter here and a branch for that letter in lvwResults_DblClick; adverts and
// unknown types have no letter, so their rows stay closed.
ItemKind kindOf(int32_t itemType)
{
    switch (itemType) {
    case newscore::nitStory:
        return {QStringLiteral("s"), QStringLiteral("Page"), QStringLiteral("Story")};
    case newscore::nitAudio:
        return {QStringLiteral("a"), QStringLiteral("Waveform"), QStringLiteral("Audio")};
    case newscore::nitBulletin:
        return {QStringLiteral("b"), QStringLiteral("ClipboardClock"), QStringLiteral("Bulletin")};
    case newscore::nitAdvert:
        return {{}, {}, QStringLiteral("Advert")};
    default:
        return {{}, {}, QStringLiteral("<Other>")};
    }
}

// A local time as the time column shows it: the day's text (shared by the
// rows of the day) and the seconds since its midnight.
struct LocalTime {
    QString day; // empty: no time
    int seconds = 0;

    // The length text() would have, without building it: the day's text with its trailing blank
    // plus the eight characters of HH:mm:ss. Has to follow any change to the format in text().
    qsizetype textSize() const { return day.isEmpty() ? 0 : day.size() + 8; }
    QString text() const
    {
        if (day.isEmpty())
            return {};
        const auto digit = [](int value) { return char16_t(u'0' + value); };
        // Each digit is taken straight from the seconds since midnight. 49530 gives 1 and 3 for
        // the hours, 82 % 6 = 4 and 825 % 10 = 5 for the minutes, and 30 % 60 split into 3 and 0:
        // 13:45:30.
        const char16_t clock[] = {digit(seconds / 36000),   digit(seconds / 3600 % 10), u':',
                                  digit(seconds / 600 % 6), digit(seconds / 60 % 10),   u':',
                                  digit(seconds % 60 / 10), digit(seconds % 10)};
        // Allocated once at the final size and left unfilled, so the two copies below must
        // together write exactly that many characters.
        QString text(day.size() + qsizetype(std::size(clock)), Qt::Uninitialized);
        QChar *out = std::copy(day.cbegin(), day.cend(), text.data());
        std::copy(std::begin(clock), std::end(clock), out);
        return text;
    }
};

// The time column's local times of stored UTC moments, the way DateUtility's
// style 2 shows them (the locale's short date, then HH:mm:ss). A search lists
// thousands of rows in time order over a few days, so the zone's offset is
// kept until its next transition and the day's text until the day ends: a
// row costs a little arithmetic.
class LocalTimeText
{
public:
    // Looks up only what the last moment can't answer for. The offset has to be settled before the
    // day, since the day is judged in local time. An invalid moment gives an empty day, which
    // text() shows as an empty cell.
    LocalTime operator()(const QDateTime &when)
    {
        if (!when.isValid())
            return {};
        const qint64 utcMs = when.toMSecsSinceEpoch();
        if (utcMs < m_validFromMs || utcMs >= m_validUntilMs)
            lookUpOffset(when);
        // The local clock's reading counted in milliseconds as if it were UTC, so that days are
        // plain multiples of kDayMs even where the zone changes its offset.
        const qint64 wallMs = utcMs + m_offsetMs;
        if (wallMs < m_dayStartMs || wallMs >= m_dayStartMs + kDayMs)
            startDay(wallMs);
        // The difference is less than one day, so the seconds run from 0 to 86399 and fit an int;
        // the milliseconds are dropped.
        return {m_dayText, int((wallMs - m_dayStartMs) / 1000)};
    }

private:
    static constexpr qint64 kDayMs = 86400000;
    static constexpr qint64 kJulianDayOfEpoch = 2440588; // 1970-01-01

    // Keeps the zone's offset for the stretch from this moment up to, but not including, the next
    // transition. The stretch starts at the moment asked for, not at the previous transition, so
    // an earlier moment makes a new lookup. A zone with no further transition keeps its offset
    // without an end.
    void lookUpOffset(const QDateTime &when)
    {
        m_offsetMs = qint64(m_zone.offsetFromUtc(when)) * 1000;
        m_validFromMs = when.toMSecsSinceEpoch();
        m_validUntilMs = std::numeric_limits<qint64>::max();
        if (m_zone.hasTransitions()) {
            const QTimeZone::OffsetData next = m_zone.nextTransition(when);
            if (next.atUtc.isValid())
                m_validUntilMs = next.atUtc.toMSecsSinceEpoch();
        }
    }

    // Finds the local day holding the moment and writes its date once for the rows that share it.
    // One millisecond before the epoch, -1, gives day -1 and a start of -86400000; plain division
    // would round to day 0 and leave the seconds negative.
    void startDay(qint64 wallMs)
    {
        // Whole days since the epoch, rounded down for moments before it.
        const qint64 day = wallMs >= 0 ? wallMs / kDayMs : -((-wallMs + kDayMs - 1) / kDayMs);
        m_dayStartMs = day * kDayMs;
        // The blank at the end parts the date from the clock, and textSize() counts it as part of
        // the day.
        m_dayText = m_locale.toString(QDate::fromJulianDay(kJulianDayOfEpoch + day), QLocale::ShortFormat) + u' ';
    }

    QTimeZone m_zone = services::localZone();
    QLocale m_locale;
    qint64 m_offsetMs = 0;
    qint64 m_validFromMs = 0;
    // Ends before it starts, so no moment falls inside and the first valid one looks up the
    // offset.
    qint64 m_validUntilMs = -1;
    // Half the lowest value lies far before any stored moment, yet leaves room to add kDayMs, so
    // the first row starts a day.
    qint64 m_dayStartMs = std::numeric_limits<qint64>::min() / 2; // no day yet
    QString m_dayText;
};

// A letter and a number ("l123").
QString lettered(QChar letter, qint64 number)
{
    return letter + QString::number(number);
}

// One row of the list, holding what it shows and keeps itself and answering
// the list from that; the key, the tag and the time's text are made when
// asked for. A plain item keeps every value in lists of its own, several
// allocations a cell, which a search of thousands of rows makes and the next
// search frees again.
class HistoryRow final : public QTreeWidgetItem {
public:
    static constexpr int kCells = int(std::size(kColumns));

    HistoryRow()
    {
        // An item counts its cells by the values it stores itself (the
        // printing asks for that count): one in the last cell makes them all.
        QTreeWidgetItem::setData(kCells - 1, kCellsRole, true);
    }

    // Answers from the fields and passes the remaining roles and cells to the base item. Setting a
    // cell's text through the base would therefore not show: change the fields instead, and do so
    // before the row joins the list, as writing them doesn't tell the view.
    QVariant data(int column, int role) const override
    {
        if (column >= 0 && column < kCells) {
            const bool first = column == frmEditHistory::colTime;
            switch (role) {
            case Qt::DisplayRole:
            case Qt::EditRole:
                return first ? time.text() : texts[column];
            case Qt::DecorationRole:
                if (first && !icon.isNull())
                    return icon;
                break;
            case frmEditHistory::kKeyRole:
                if (first)
                    return lettered(u'l', reference);
                break;
            case frmEditHistory::kTagRole:
                // Without a letter the base answers with an empty value, which lvwResults_DblClick
                // reads as a row that opens nothing.
                if (first && !tagLetter.isNull())
                    return lettered(tagLetter, itemReference);
                break;
            default:
                break;
            }
        }
        return QTreeWidgetItem::data(column, role);
    }

    QString texts[kCells]; // the time column's is `time`
    LocalTime time;
    qint64 reference = 0;
    QChar tagLetter; // none: the row opens nothing
    qint64 itemReference = 0;
    QIcon icon;

private:
    static constexpr int kCellsRole = Qt::UserRole + 2;
};

// The word in what has to complete "could not be", as it goes into the message as well as the
// trace: "searched" gives "The edit history could not be searched:" with the database's error on
// the next line.
void reportFailure(const QString &what, const QString &error)
{
    qlGeneral::WriteTrace(QStringLiteral("Edit history: ") + what + QStringLiteral(": ") + error, 5);
    services::msgBox(QStringLiteral("The edit history could not be ") + what + QStringLiteral(":\n") + error,
                     services::vbExclamation);
}

} // namespace

// Expects an index of kColumns, 0 to 5.
QString frmEditHistory::ColumnKey(int column)
{
    return QString::fromLatin1(kColumns[column].key);
}

frmEditHistory::frmEditHistory(QWidget *parent)
    : QWidget(parent, Qt::Window), Form(static_cast<QWidget &>(*this))
{
    setObjectName(QStringLiteral("frmEditHistory"));
    setWindowTitle(QStringLiteral("Display News Items Edit History"));
    // Comes before the sizing and Form_Load, because layoutControls moves these controls on a
    // resize and Form_Load fills them.
    createControls();
    // The floor is given as an outer size while Qt sets the inner one, so the frame's share comes
    // off: 8580 - 120 = 8460 twips wide and 6000 - 405 = 5595 high.
    setMinimumSize(ql::twips(this, kMinimumWidth - kFrameBorders),
                   ql::twips(this, kMinimumHeight - kCaptionAndBorders));
    resize(ql::twips(this, 12600), ql::twips(this, 7140));
    Form_Load();
}

// Places the filters in two columns on three rows, 360 twips apart at 120, 480 and 840, and
// connects the signals last. From then on setting a date in code runs the date handlers too, which
// Form_Load does.
void frmEditHistory::createControls()
{
    const HistoryFilterColumns columns{kLeftFieldLeft, kRightLabelLeft, kRightFieldLeft};
    auto label = [this, &columns](const char *name, const char *caption, int left, int top) {
        return MakeHistoryLabel(this, columns, name, caption, left, top);
    };
    auto combo = [this](const char *name, int left, int top, int width) {
        return MakeHistoryCombo(this, name, left, top, width);
    };
    auto dateBox = [this, &columns](const char *name, int top) { return MakeHistoryDateBox(this, columns, name, top); };
    lblItemTypeDesc = label("lblItemTypeDesc", "Item Type:", 120, 120);
    comboItemType = combo("comboItemType", kLeftFieldLeft, 120, 2295);
    lblNotesDesc = label("lblNotesDesc", "Notes:", kRightLabelLeft, 120);
    txtNotes = new QLineEdit(this);
    txtNotes->setObjectName(QStringLiteral("txtNotes"));
    ql::placeInTwips(txtNotes, kRightFieldLeft, 120, 2835, 315);
    // Lets eventFilter see the box gain the focus, where its text gets selected.
    txtNotes->installEventFilter(this);
    lblStartDateDesc = label("lblStartDateDesc", "From:", 120, 480);
    dtStart = dateBox("dtStart", 480);
    lblLoginNameDesc = label("lblLoginNameDesc", "Login:", kRightLabelLeft, 480);
    comboLoginName = combo("comboLoginName", kRightFieldLeft, 480, 2835);
    lblToDesc = label("lblToDesc", "To:", 120, 840);
    dtEnd = dateBox("dtEnd", 840);
    lblComputerDesc = label("lblComputerDesc", "Computer:", kRightLabelLeft, 840);
    comboComputer = combo("comboComputer", kRightFieldLeft, 840, 2835);

    cmdSearch = MakeHistorySearchButton(this, 7245);
    cmdPrint = MakeHistoryPrintButton(this);
    cmdSave = MakeHistorySaveButton(this);
    lvwResults = MakeHistoryResultsList(this);

    connect(cmdSearch, &QPushButton::clicked, this, &frmEditHistory::cmdSearch_Click);
    connect(dtStart, &QDateEdit::dateChanged, this, &frmEditHistory::dtStart_Change);
    connect(dtEnd, &QDateEdit::dateChanged, this, &frmEditHistory::dtEnd_Change);
    connect(lvwResults, &QTreeWidget::itemDoubleClicked, this, &frmEditHistory::lvwResults_DblClick);
    connect(cmdPrint, &QToolButton::clicked, this, &frmEditHistory::cmdPrint_Click);
    connect(cmdSave, &QToolButton::clicked, this, &frmEditHistory::cmdSave_Click);
}

// Asked for at each use instead of being kept, so the window works with the database the program
// has at that moment. It can be null: the searching, the name boxes and the double click test for
// that first.
std::shared_ptr<newscore::cNewsDB> frmEditHistory::newsDB() const
{
    return newsProgram().NewsDB;
}

void frmEditHistory::Form_Load()
{
    services::BusyPointer busy;
    ql::SetControlsToSysCharSet(this);

    comboItemType->clear();
    // The number beside each caption is the item type that SearchHistory filters by. The 0 here is
    // not used as a type, because the first entry sets no filter. Adverts have no entry, so they
    // can't be picked on their own.
    comboItemType->addItem(QStringLiteral("All Items"), 0);
    comboItemType->addItem(QStringLiteral("Stories"), int(newscore::nitStory));
    comboItemType->addItem(QStringLiteral("Audio Items"), int(newscore::nitAudio));
    comboItemType->addItem(QStringLiteral("Bulletins"), int(newscore::nitBulletin));
    comboItemType->setCurrentIndex(0);

    fillNames(comboLoginName, kAllLogins, E::LoginName);
    fillNames(comboComputer, kAllComputers, E::ComputerName);

    imgListSmall.Clear();
    try {
        // May leave the list of images short of some keys; SearchHistory asks whether a key is
        // there before it takes the image.
        newscore::CopyCategoryIcons(newsDB().get(), &imgListSmall);
    } catch (...) {
        // Without its icon a row still shows its type.
    }

    lvwResults->clear();
    QStringList headers;
    for (const ColumnSpec &column : kColumns)
        headers << QString::fromLatin1(column.header);
    lvwResults->setHeaderLabels(headers);
    for (int c = 0; c < int(std::size(kColumns)); ++c) {
        // The key travels with the header, so code that is handed just the list can still tell the
        // columns apart.
        lvwResults->headerItem()->setData(c, Qt::UserRole, QString::fromLatin1(kColumns[c].key));
        lvwResults->setColumnWidth(c, ql::twips(this, kColumns[c].width));
    }

    const QDate today = services::nowLocal().date();
    // The end is set before the start, as each change runs its handler and compares the two boxes.
    // Once the end is today, the start seven days earlier falls in order: on the 15th the span
    // runs from the 8th to the 15th.
    dtEnd->setDate(today);
    dtStart->setDate(today.addDays(-7));
}

// Fills a box with the distinct names found in one column of the history table. The entry for all
// names goes in first and stays selected, so with no open connection or a failed read the box
// still works and simply offers no names.
void frmEditHistory::fillNames(QComboBox *combo, const char *allEntry, database::Identifier column)
{
    combo->clear();
    combo->addItem(QString::fromLatin1(allEntry));
    combo->setCurrentIndex(0);
    const auto db = newsDB();
    const std::shared_ptr<Connection> connection = db ? db->ADOConnection() : nullptr;
    if (!connection || !connection->isOpen())
        return;
    const QString name = Connection::quote(column);
    // The column name fills both places of %1, the selected column and the sort. It is quoted into
    // the text because an identifier can't be passed as a bound value.
    database::Query names = connection->query(QStringLiteral("SELECT DISTINCT %1 FROM %2 ORDER BY %1 ASC")
                                                  .arg(name, Connection::quote(E::Table)));
    if (!names.isOk()) {
        reportFailure(QStringLiteral("read"), names.error());
        return;
    }
    while (names.next()) {
        const QVariant value = names.value(0);
        // Rows without a name can yield both a null and an empty text here. Neither becomes an
        // entry, as it would show as a blank line in the box.
        if (!value.isNull() && !value.toString().isEmpty())
            combo->addItem(value.toString());
    }
}

void frmEditHistory::dtStart_Change()
{
    KeepHistoryStartBeforeEnd(dtStart, dtEnd);
}

void frmEditHistory::dtEnd_Change()
{
    KeepHistoryEndAfterStart(dtStart, dtEnd);
}

// Replaces the list with the rows that match the current filters. The rows are built apart from
// the list, noting the longest text of each column on the way, then added in one go before the
// columns are widened.
void frmEditHistory::SearchHistory()
{
    services::BusyPointer busy;
    // Switched off before anything can fail: each early return below leaves an empty list with
    // nothing to print or export.
    cmdPrint->setEnabled(false);
    cmdSave->setEnabled(false);
    lvwResults->clear();

    const auto db = newsDB();
    const std::shared_ptr<Connection> connection = db ? db->ADOConnection() : nullptr;
    if (!connection || !connection->isOpen())
        return;

    EditHistoryFilter filter;
    // A filter is set only when an entry past the first is chosen; otherwise the field keeps its
    // default.
    if (comboItemType->currentIndex() > 0)
        filter.itemType = comboItemType->currentData().toInt();
    if (comboComputer->currentIndex() > 0)
        filter.computerName = comboComputer->currentText();
    if (comboLoginName->currentIndex() > 0)
        filter.loginName = comboLoginName->currentText();
    filter.notes = txtNotes->text();
    filter.firstDay = dtStart->date();
    filter.lastDay = dtEnd->date();
    const EditHistoryStatement statement = EditHistoryQuery(filter);

    // The values go beside the SQL instead of inside it, so a quote typed in the notes box doesn't
    // end up in the statement's text.
    database::Query rows = connection->query(statement.sql, statement.values);
    if (!rows.isOk()) {
        reportFailure(QStringLiteral("searched"), rows.error());
        return;
    }
    const QSqlRecord record = rows.record();
    // Positions are looked up by name, once for the whole search, so the order in which the
    // statement selects its columns doesn't matter to the loop.
    const int reference = record.indexOf(E::Reference.latin1());
    const int itemType = record.indexOf(E::ItemType.latin1());
    const int itemReference = record.indexOf(E::ItemReference.latin1());
    const int actionDate = record.indexOf(E::ActionDate.latin1());
    const int login = record.indexOf(E::LoginName.latin1());
    const int computer = record.indexOf(E::ComputerName.latin1());
    const int notesColumn = record.indexOf(E::Notes.latin1());
    // Stories and audio items bring their titles in separate columns; the type of the row decides
    // which one is read.
    const int storyTitle = record.indexOf(QLatin1String(kStoryTitleColumn));
    const int audioTitle = record.indexOf(QLatin1String(kAudioTitleColumn));

    // What a row shows for its type, worked out once per type of the search.
    struct TypeLook {
        ItemKind kind;
        QIcon icon; // null: none
    };
    QHash<int32_t, TypeLook> looks;
    // Makes the look at the first row of a type and finds it again for the others, so a thousand
    // stories convert their picture once. A later insert may move the entries, so the reference
    // holds until the next call; the loop is done with it within the same row.
    const auto lookOf = [&](int32_t type) -> const TypeLook & {
        auto look = looks.constFind(type);
        if (look == looks.constEnd()) {
            TypeLook made{kindOf(type), {}};
            if (!made.kind.iconKey.isEmpty() && imgListSmall.Contains(made.kind.iconKey))
                made.icon = QIcon(QPixmap::fromImage(imgListSmall.Item(made.kind.iconKey)));
            look = looks.insert(type, made);
        }
        return *look;
    };
    LocalTimeText timeText;
    QList<QTreeWidgetItem *> found;
    // The widening looks at the longest texts, noted here as they are made.
    LongestColumnTexts longest[std::size(kColumns)];
    // Stores a text and notes its length under the row's coming index, which is found.size()
    // because the row is appended at the end of the loop: 2 for the third row. The length must be
    // read before the text is moved away.
    const auto put = [&](HistoryRow *row, int c, QString text) {
        longest[c].note(int(found.size()), text.size(), false);
        row->texts[c] = std::move(text);
    };
    while (rows.next()) {
        auto *row = new HistoryRow;
        const int32_t type = rows.value(itemType).toInt();
        const TypeLook &look = lookOf(type);
        const ItemKind &kind = look.kind;
        row->reference = rows.value(reference).toLongLong();
        // The item's number is kept just for rows that can open, as the tag is its only use.
        if (!kind.tagLetter.isEmpty()) {
            row->tagLetter = kind.tagLetter.at(0);
            row->itemReference = rows.value(itemReference).toLongLong();
        }
        row->icon = look.icon;
        row->time = timeText(rows.dateValue(actionDate));
        // Takes the length from textSize() so that the time's text need not be made for rows that
        // are never shown. The flag says that an icon shares the cell. A day's text of 11
        // characters gives 19.
        longest[colTime].note(int(found.size()), row->time.textSize(), !look.icon.isNull());
        put(row, colItemType, kind.typeName);
        // Other types, bulletins among them, have no title to read and keep an empty cell.
        if (type == newscore::nitStory)
            put(row, colTitle, rows.value(storyTitle).toString());
        else if (type == newscore::nitAudio)
            put(row, colTitle, rows.value(audioTitle).toString());
        put(row, colLoginName, rows.value(login).toString());
        put(row, colComputerName, rows.value(computer).toString());
        put(row, colNotes, rows.value(notesColumn).toString());
        // Has to stay last in the loop: appending earlier would shift the index noted for the
        // cells that follow.
        found << row;
    }
    // The noted indexes count from the start of found; this is where that start lands in the list.
    const int firstRow = lvwResults->topLevelItemCount();
    // From here the list owns the rows and deletes them at its next clear; found just keeps
    // pointers to them.
    lvwResults->addTopLevelItems(found);
    // The notes take what the other columns leave.
    for (int c = 0; c < int(std::size(kColumns)); ++c) {
        if (c != colNotes)
            WidenHistoryColumn(lvwResults, firstRow, longest[c], c, ql::twips(this, kColumns[c].width));
    }
    // Follows the widening, since it works from the widths the other columns have just been given.
    sizeNotesColumn();
    cmdPrint->setEnabled(!found.isEmpty());
    cmdSave->setEnabled(!found.isEmpty());
}

// Opens the item behind the current row by its tag. If the item can no longer be fetched, a
// message names its type instead.
void frmEditHistory::lvwResults_DblClick()
{
    QTreeWidgetItem *row = lvwResults->currentItem();
    // The current row can be one that is no longer selected, so being current is not enough to
    // open it.
    if (!row || !row->isSelected())
        return;
    const QString tag = row->data(colTime, kTagRole).toString();
    if (tag.isEmpty())
        return;
    // Undoes what HistoryRow put together: "s45" becomes the kind s and the reference 45.
    const QChar kind = tag.at(0).toLower();
    const int32_t reference = tag.mid(1).toInt();
    const auto db = newsDB();
    if (!db)
        return;
    const auto missing = [](const char *what) {
        services::msgBox(QStringLiteral("That %1 could not be found in the Database").arg(QString::fromLatin1(what)),
                         services::vbExclamation);
    };
    newscore::runReporting(QStringLiteral("opening the item of the history line"), [&] {
        if (kind == u's') {
            if (const auto story = db->GetStory(reference))
                Desk4_FN::OpenStory(story);
            else
                missing("Story");
        } else if (kind == u'a') {
            if (const auto audio = db->GetAudio(reference))
                Desk4_FN::OpenAudio(audio);
            else
                missing("Audio");
        } else if (kind == u'b') {
            if (const auto bulletin = db->GetBulletin(reference))
                Desk4_FN::OpenBulletinEditor(bulletin);
            else
                missing("Bulletin");
        }
    });
}

bool frmEditHistory::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched == txtNotes)
        ql::userInterfaceUtility().SelectAllText(txtNotes);
    // The event is only watched, not taken: the base's answer lets it go on to the box, which
    // needs it to show its cursor.
    return QWidget::eventFilter(watched, event);
}

// Prints the rows as the last search left them; filters changed since then have no effect until
// the next search.
void frmEditHistory::cmdPrint_Click()
{
    PrintHistoryList(lvwResults, this,
                     {QStringLiteral("Print News Items Edit History"), QStringLiteral("Orvella News - Edit History"),
                      QStringLiteral("There was a problem printing your News Items Edit History on "),
                      QStringLiteral("Your News Items Edit History has been printed on ")});
}

void frmEditHistory::cmdSave_Click()
{
    ExportHistoryList(lvwResults, m_lastExportFile);
}

void frmEditHistory::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

void frmEditHistory::layoutControls()
{
    if (HistoryLayoutSuspended(this))
        return;
    const auto [width, height] = PlaceHistoryButtons(this, kMargin, kRightFieldLeft, cmdSearch, cmdPrint, cmdSave,
                                                     {comboLoginName, comboComputer, txtNotes});
    // The list takes what lies below the filters, less a margin on each free side. In twips, a
    // width of 8460 and a height of 5595 give a list 8220 wide and 5595 - 120 - 1620 = 3855 high;
    // in a very low window it keeps 300.
    ql::placeInTwips(lvwResults, kMargin, kListTop, width - 2 * kMargin, std::max(300, height - kMargin - kListTop));
    // The list's width may have changed, and the notes column is fitted to it.
    sizeNotesColumn();
}

void frmEditHistory::sizeNotesColumn()
{
    // The notes fill the list's width less its border and scroll bar.
    const int rest = lvwResults->width() - ql::twips(this, 225 + 90) -
                     qlGeneral::SumColumnWidths(lvwResults, int16_t(colNotes + 1));
    // When the other columns leave less than 600 twips, or even a negative rest, the notes keep
    // 600 and the columns together become wider than the list.
    lvwResults->setColumnWidth(colNotes, std::max(ql::twips(this, 600), rest));
}

} // namespace desk
