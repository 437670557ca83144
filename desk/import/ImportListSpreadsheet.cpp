#include "ImportListSpreadsheet.h"

#include "errors/ErrorReporting.h"
#include "services/Interaction.h"
#include "vb/VbMath.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <freexl.h>
#include <initializer_list>
#include <limits>

namespace desk::importwizard {

namespace {

constexpr int32_t kFileNotFound = 53;
constexpr int32_t kInvalidFileFormat = 321;

// Closes the workbook however the reading ends.
class Workbook {
public:
    ~Workbook()
    {
        if (m_handle)
            freexl_close(m_handle);
    }
    int open(const QString &path) { return freexl_open(QFile::encodeName(path).constData(), &m_handle); }
    const void *handle() const { return m_handle; }

private:
    const void *m_handle = nullptr;
};

QString cellText(const FreeXL_CellValue &cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return QString::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE: {
        const double value = cell.value.double_value;
        // A whole number reads as its digits, without a fraction.
        if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
            return QString::number(static_cast<long long>(value));
        return QString::number(value, 'g', 15);
    }
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return cell.value.text_value ? QString::fromUtf8(cell.value.text_value) : QString();
    default:
        return {};
    }
}

bool readSheet(const void *handle, unsigned short index, SpreadsheetSheet &sheet)
{
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(handle, index) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
        return false;
    sheet.rows.reserve(rows);
    for (unsigned int r = 0; r < rows; ++r) {
        QStringList cells;
        cells.reserve(columns);
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell{};
            if (freexl_get_cell_value(handle, r, c, &cell) != FREEXL_OK)
                return false;
            cells << cellText(cell);
        }
        sheet.rows.push_back(std::move(cells));
    }
    return true;
}

class SheetRow {
public:
    SheetRow(const QStringList &columns, const QStringList &cells)
        : m_columns(columns)
        , m_cells(cells)
    {
    }

    // The cell of the first column of that name; "" for a missing column or
    // an empty cell.
    QString cell(const char *name) const
    {
        const QString wanted = QString::fromLatin1(name);
        for (qsizetype i = 0; i < m_columns.size(); ++i)
            if (m_columns[i].trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
                return m_cells.value(i);
        return {};
    }
    QString first(std::initializer_list<const char *> names) const
    {
        for (const char *name : names)
            if (QString value = cell(name); !value.isEmpty())
                return value;
        return {};
    }
    // The seconds column, else the milliseconds one divided by 1000; -1 when
    // neither is there.
    double time(const char *seconds, const char *milliseconds) const
    {
        if (const QString value = cell(seconds); !value.isEmpty())
            return ql::vbVal(value);
        if (const QString value = cell(milliseconds); !value.isEmpty())
            return ql::vbVal(value) / 1000.0;
        return -1;
    }

private:
    const QStringList &m_columns;
    const QStringList &m_cells;
};

} // namespace

bool ReadSpreadsheetSheets(const QString &path, std::vector<SpreadsheetSheet> &sheets, QString &error)
{
    sheets.clear();
    Workbook book;
    if (const int result = book.open(path); result != FREEXL_OK) {
        error = QString::number(result);
        return false;
    }
    unsigned int count = 0;
    if (freexl_get_info(book.handle(), FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) {
        error = QStringLiteral("no worksheets");
        return false;
    }
    for (unsigned int i = 0; i < count && i <= std::numeric_limits<unsigned short>::max(); ++i) {
        SpreadsheetSheet sheet;
        const char *name = nullptr;
        if (freexl_get_worksheet_name(book.handle(), static_cast<unsigned short>(i), &name) == FREEXL_OK && name)
            sheet.name = QString::fromUtf8(name);
        sheet.readable = readSheet(book.handle(), static_cast<unsigned short>(i), sheet);
        if (!sheet.readable)
            sheet.rows.clear();
        sheets.push_back(std::move(sheet));
    }
    return true;
}

ImportRowRequest SpreadsheetRowRequest(const QStringList &columns, const QStringList &cells)
{
    const SheetRow row(columns, cells);
    ImportRowRequest request;
    request.CutID = row.first({"CartNumber", "Cart", "Cut", "id"});
    request.Title = row.cell("Title");
    request.Artist = row.first({"Artist", "ArtistName", "ArtistID"});
    request.Description = row.first({"Description", "Desc"});
    request.AudioStart = row.time("AudioStart", "AudioStartMS");
    request.AudioEnd = row.time("AudioEnd", "AudioEndMS");
    request.IntroStart = row.time("IntroStart", "IntroStartMS");
    request.IntroEnd = row.time("IntroEnd", "IntroEndMS");
    request.HookStart = row.time("HookStart", "HookStartMS");
    request.HookEnd = row.time("HookEnd", "HookEndMS");
    request.Extro = row.time("Extro", "ExtroMS");
    request.FileName = row.cell("Filename");
    return request;
}

ListRead ReadSpreadsheetList(ImportListLoad &load)
{
    std::vector<SpreadsheetSheet> sheets;
    QString reason;
    if (!ReadSpreadsheetSheets(load.listPath, sheets, reason)) {
        const int32_t number = QFileInfo(load.listPath).isFile() ? kInvalidFileFormat : kFileNotFound;
        qlGeneral::ErrorMessage(QStringLiteral("opening the Excel file '") + load.listPath + QLatin1Char('\''), number,
                                false);
        return ListRead::Ended;
    }
    for (const SpreadsheetSheet &sheet : sheets) {
        // Tables are named as the sheet followed by "$"; the question shows
        // the name without it.
        const QString table = sheet.name + QLatin1Char('$');
        if (AskWithNormalPointer(
                QStringLiteral("Do you want to import from ") + QString(table).remove(QLatin1Char('$')) +
                    QStringLiteral(" table in the spreadsheet?"),
                services::vbYesNo | services::vbQuestion | services::vbDefaultButton2) != services::vbYes)
            continue;
        if (sheet.rows.empty())
            continue;
        const QStringList &columns = sheet.rows.front();
        for (std::size_t r = 1; r < sheet.rows.size(); ++r) {
            ImportRowRequest row = SpreadsheetRowRequest(columns, sheet.rows[r]);
            if (row.FileName.isEmpty())
                continue;
            const std::optional<QString> path = CompleteListPath(load, row.FileName, ExtensionSearch::AnyType);
            if (!path)
                return ListRead::Ended;
            if (!QFileInfo(*path).isFile())
                continue;
            row.FileName = *path;
            load.add(row);
            if (load.stopped())
                return ListRead::Completed;
        }
    }
    return ListRead::Completed;
}

} // namespace desk::importwizard
