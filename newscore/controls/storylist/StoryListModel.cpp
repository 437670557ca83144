/*
 * Keeps the formatted rows and answers the view's requests for text, icon, font and colours by
 * role and column. Methods that change rows announce it themselves, with a begin/end pair when the
 * number of rows changes and dataChanged otherwise, so the rows must not be altered around them.
 * Row numbers are 0-based here.
 */
#include "StoryListModel.h"

#include "vb/OleColour.h"

namespace newscore {

namespace {
// The set high bit makes this an OLE system colour index, not an RGB value; the literal does not
// fit a signed 32-bit number, hence the cast.
constexpr int32_t kWindowTextColour = static_cast<int32_t>(0x80000008);
// Indexed by StoryListColumn, so the order must follow the enum. A text left out at the end would
// become a null pointer.
const char *const kHeaders[kStoryListColumns] = {"Reference", "", "Date", "Cut", "Title", "Cart", "DateSerial"};
} // namespace

StoryListModel::StoryListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

int StoryListModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int StoryListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kStoryListColumns;
}

QVariant StoryListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const StoryListRow &r = m_rows[static_cast<size_t>(index.row())];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        if (column == colIcon)
            return {};
        // The hidden reference column's text, made only when asked.
        if (column == colReference)
            return QString::number(r.reference);
        // A double-height title keeps its carriage return; Qt breaks lines
        // only at a line separator.
        if (column == colTitle && r.doubleHeight)
            return QString(r.texts[colTitle]).replace(QLatin1Char('\r'), QChar::LineSeparator);
        return r.texts[static_cast<size_t>(column)];
    case Qt::DecorationRole:
        if (column == colIcon && !r.icon.isNull())
            return r.icon;
        return {};
    case Qt::FontRole: {
        // Columns 0 to 2 follow boldDate, 3 and 4 follow boldTitle, 5 and 6 are never bold. With
        // only boldTitle set, the title is bold while date and cart stay plain.
        const bool bold = column <= colDate ? r.boldDate : (column <= colTitle ? r.boldTitle : false);
        if (!bold)
            return m_font;
        QFont f = m_font;
        f.setBold(true);
        return f;
    }
    case Qt::BackgroundRole:
        // The cart column has its own background and a fixed text colour; the other columns,
        // DateSerial included, share the row's colours.
        return ql::oleColourToQColor(column == colCart ? r.cartBackColour : r.backColour);
    case Qt::ForegroundRole:
        return ql::oleColourToQColor(column == colCart ? kWindowTextColour : r.textColour);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    case MomentRole:
        return r.moment;
    case ReferenceRole:
        return r.reference;
    default:
        return {};
    }
}

QVariant StoryListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kStoryListColumns)
        return QString::fromLatin1(kHeaders[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void StoryListModel::clear()
{
    if (m_rows.empty())
        return;
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void StoryListModel::appendRow(StoryListRow row)
{
    const int at = rowCount();
    beginInsertRows({}, at, at);
    m_rows.push_back(std::move(row));
    endInsertRows();
}

void StoryListModel::appendRows(std::vector<StoryListRow> &rows)
{
    if (rows.empty())
        return;
    // The last row number is inclusive: adding 3 rows to 5 announces 5 to 7. An empty vector would
    // give a last row before the first, so it returns early above.
    const int at = rowCount();
    beginInsertRows({}, at, at + static_cast<int>(rows.size()) - 1);
    std::move(rows.begin(), rows.end(), std::back_inserter(m_rows));
    endInsertRows();
    // The moved-from rows hold nothing useful, so the caller gets its vector back empty and ready
    // to refill.
    rows.clear();
}

void StoryListModel::setRow(int row, StoryListRow value)
{
    if (row < 0 || row >= rowCount())
        return;
    m_rows[static_cast<size_t>(row)] = std::move(value);
    emit dataChanged(index(row, 0), index(row, kStoryListColumns - 1));
}

void StoryListModel::cutTitles(const std::function<bool(StoryListRow &)> &cut)
{
    bool changed = false;
    // The call stands before the "or" on purpose: the other way round, the first changed title
    // would keep all later rows from being cut.
    for (StoryListRow &row : m_rows)
        changed = cut(row) || changed;
    // One signal spans all title cells even if few changed. A change implies at least one row, so
    // the last row number is valid.
    if (changed)
        emit dataChanged(index(0, colTitle), index(rowCount() - 1, colTitle), {Qt::DisplayRole});
}

void StoryListModel::setTitleBold(int row, bool bold)
{
    // An unchanged flag sends no signal, which spares the view a repaint.
    if (row < 0 || row >= rowCount() || m_rows[static_cast<size_t>(row)].boldTitle == bold)
        return;
    m_rows[static_cast<size_t>(row)].boldTitle = bold;
    emit dataChanged(index(row, colCut), index(row, colTitle), {Qt::FontRole});
}

} // namespace newscore
