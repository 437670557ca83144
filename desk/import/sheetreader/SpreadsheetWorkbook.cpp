#include "SpreadsheetWorkbook.h"

#include <QFile>
#include <cmath>
#include <freexl.h>
#include <limits>

namespace desk::importwizard {

namespace {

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

} // namespace

bool ReadWorkbook(const QString &path, std::vector<SpreadsheetSheet> &sheets, int &error)
{
    sheets.clear();
    Workbook book;
    if (const int result = book.open(path); result != FREEXL_OK) {
        error = result;
        return false;
    }
    unsigned int count = 0;
    if (freexl_get_info(book.handle(), FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) {
        error = -1;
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

} // namespace desk::importwizard
