/*
 * Lays out the top-level items of a tree widget as a printed table. PrintListView settles margins,
 * column widths and one scale factor, printHeaderRow then fixes the left position of each included
 * column, and the row loop prints at those positions. The header row also sets the top of the
 * grid, so a page's vertical lines have to be drawn before the next header row replaces it. An
 * error thrown during the print ends in one place that aborts the document and restores the
 * surface's scale mode.
 */
#include "cPrinting.h"

#include "newscore/general/CoreTextRoutines.h"
#include "vb/Twips.h"
#include "vb/VbMath.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <algorithm>

namespace desk {

namespace {

using ql::vbRoundToInt;

constexpr int kPenWidth = 10;         // device pixels
constexpr double kFootReserve = 600;  // twips kept free at the foot of a page

// Whether the text is empty once its spaces are trimmed (other blanks count
// as text, as they print).
bool onlySpaces(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == QLatin1Char(' '); });
}

} // namespace

cPrinting::cPrinting(PrintSurface &printer, QObject *parent) : QObject(parent), m_printer(printer)
{
    HeaderFont.setPointSize(14);
    HeaderFont.setBold(true);
    HeaderFont.setUnderline(true);
    MainFont.setPointSize(12);
    MainFont.setBold(false);
    MainFont.setUnderline(false);
}

// Cuts the text to the column's scaled width, measured in the font the printer has at that moment,
// so the caller must set bold before calling. The column spacing is not part of the width, which
// keeps a gap between neighbouring cells. A 1500 twip column at scale 2 gives 3000 twips, or 200
// pixels at 15 twips per pixel.
QString cPrinting::fitted(const QString &text, int column) const
{
    const int32_t twips = vbRoundToInt(m_scale * m_colWidth[column]);
    return newscore::FitTextToWidth(m_printer.FontMetrics(), text, vbRoundToInt(twips / m_printer.TwipsPerPixelX()));
}

bool cPrinting::PrintListView(QTreeWidget *lvwItems, const QString &Caption, bool SelectedOnly)
{
    if (!lvwItems)
        return false;
    m_list = lvwItems;
    m_lastError.clear();
    PrintSurface &p = m_printer;
    const int previousMode = p.ScaleMode();
    try {
        p.SetScaleMode(PrintSurface::kTwips);
        const int32_t total = lvwItems->topLevelItemCount();

        p.SetFontBold(HeaderFont.bold());
        p.SetPenWidth(kPenWidth);
        const double px = p.TwipsPerPixelX();
        const double py = p.TwipsPerPixelY();
        m_leftMargin = vbRoundToInt(20 * px);
        m_textLeft = vbRoundToInt(m_leftMargin + 10 * py);
        m_rightEdge = vbRoundToInt(p.ScaleWidth() - 20 * px);

        p.SetCurrentX(m_textLeft);
        p.SetCurrentY(10 * py);
        p.SetFontSize(HeaderFont.pointSizeF());
        p.SetFontUnderline(HeaderFont.underline());
        p.Print(Caption, true);

        p.SetFontUnderline(MainFont.underline());
        p.SetFontBold(MainFont.bold());
        p.SetFontSize(MainFont.pointSizeF());
        p.SetCurrentY(p.CurrentY() + 20 * py);
        p.SetCurrentY(p.CurrentY() + 30 * py);

        const int columns = lvwItems->columnCount();
        // Two entries more than columns: index 0 stays unused, and index columns + 1 takes the
        // position past the last column.
        m_colLeft = QVector<int32_t>(columns + 2, 0);
        m_colWidth = QVector<int32_t>(columns + 2, 0);
        const double dpi = lvwItems->logicalDpiX();
        int64_t tableWidth = 0;
        for (int i = 1; i <= columns; ++i) {
            int32_t width = vbRoundToInt(ql::pixelsToTwips(lvwItems->columnWidth(i - 1), dpi));
            // The handler's width is what counts from here on, for the scale as well as for
            // included().
            emit CheckColWidth(lvwItems, i, width);
            m_colWidth[i] = width;
            if (width >= 1)
                tableWidth += int64_t(width) + ColumnSpacing;
        }
        // With each column left out the scale below would divide by zero.
        if (tableWidth <= 0)
            throw PrintError(QStringLiteral("The list has no column to print"));
        // The spacing is scaled together with the widths. Widths of 1500, 0 and 2340 with a
        // spacing of 60 add up to 1560 + 2400 = 3960; over 7920 printable twips the scale is 2,
        // and the two columns advance by 3120 and 4800.
        m_scale = float(m_rightEdge - m_textLeft) / float(tableWidth);

        printHeaderRow();

        int32_t linesPrinted = 0;
        for (int32_t row = 1; row <= total; ++row) {
            QTreeWidgetItem *item = lvwItems->topLevelItem(row - 1);
            bool printIt = !SelectedOnly || item->isSelected();
            // The handler has the last word in both directions: it can drop a selected row or
            // bring in one that is not selected.
            emit CheckPrintRow(lvwItems, row, printIt, linesPrinted);
            if (!printIt)
                continue;
            // The percentage compares rows already printed with all rows of the list, so printing
            // 3 selected rows of 10 reports 0, 10 and 20 before the final 100.
            emit PrintProgress(lvwItems, int16_t(vbRoundToInt(double(linesPrinted) / total * 100)), linesPrinted);
            p.SetCurrentY(p.CurrentY() + ColumnSpacing);
            p.SetCurrentX(m_textLeft);
            for (int c = 1; c <= columns; ++c) {
                if (!included(c))
                    continue;
                p.SetCurrentX(m_colLeft[c]);
                // A row may carry fewer cells than the list has columns.
                const bool hasCell = c - 1 < item->columnCount();
                QString text = hasCell ? item->text(c - 1) : QString();
                const bool bold = hasCell && item->font(c - 1).bold();
                // Raised for a missing cell too, so a handler can supply text for it.
                emit CheckPrintCell(lvwItems, row, c, text, linesPrinted);
                if (onlySpaces(text))
                    continue;
                p.SetFontBold(bold);
                // A line break inside a cell would break the one line per row; a CR LF pair
                // becomes two spaces.
                text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
                p.Print(fitted(text, c), false);
            }
            p.Print(QString(), true);
            if (DrawHorizontalLines)
                p.Line(m_leftMargin, p.CurrentY(), m_rightEdge, p.CurrentY(), false);
            // Tested after the row is printed, so the reserve must hold a whole row that starts
            // just above it.
            if (p.ScaleHeight() < p.CurrentY() + kFootReserve) {
                // NewPage prints the next header row, which overwrites m_gridTop, so this page's
                // lines come first.
                if (DrawVerticalLines)
                    drawColumnLines();
                NewPage();
            }
            ++linesPrinted;
        }
        if (DrawVerticalLines)
            drawColumnLines();
        p.EndDoc();
        emit PrintProgress(lvwItems, 100, linesPrinted);
        // From here on NewPage only ends a page, as there is no list to take a header row from.
        m_list = nullptr;
        m_lastError.clear();
        p.SetScaleMode(previousMode);
        return true;
    } catch (const PrintError &error) {
        m_lastError = error.text();
    } catch (const std::exception &error) {
        m_lastError = QString::fromLocal8Bit(error.what());
    }
    // Nothing half-made reaches the printer.
    p.AbortDoc();
    // Restoring the mode can fail as well; that error is dropped so that m_lastError keeps the
    // reason the print failed.
    try {
        p.SetScaleMode(previousMode);
    } catch (const PrintError &) {
    }
    return false;
}

void cPrinting::NewPage()
{
    m_printer.NewPage();
    if (m_list)
        printHeaderRow();
}

// Needs m_colWidth and m_scale, and leaves behind the column positions and grid top that the rows
// and drawColumnLines use. It starts at the current vertical position, which on the first page is
// below the caption.
void cPrinting::printHeaderRow()
{
    PrintSurface &p = m_printer;
    p.SetFontBold(true);
    p.SetCurrentX(m_textLeft);
    m_gridTop = p.CurrentY();
    const int columns = m_list->columnCount();
    QTreeWidgetItem *header = m_list->headerItem();
    for (int i = 1; i <= columns; ++i) {
        const double start = p.CurrentX();
        if (!included(i))
            continue;
        m_colLeft[i] = vbRoundToInt(start);
        p.Print(fitted(header ? header->text(i - 1) : QString(), i), false);
        m_lastColumn = i;
        // Advances from the unrounded start, whatever the printed text's length, so rounding does
        // not add up over the columns.
        p.SetCurrentX(start + m_scale * (m_colWidth[i] + ColumnSpacing));
    }
    m_colLeft[columns + 1] = vbRoundToInt(p.CurrentX());
    p.Print(QString(), true);
    m_gridBottom = vbRoundToInt(p.CurrentY() + ColumnSpacing);
    // With both kinds of line the header gets a full box; otherwise a single rule below it.
    if (DrawHorizontalLines && DrawVerticalLines)
        p.Line(m_leftMargin, m_gridTop, m_rightEdge, m_gridBottom, true);
    else
        p.Line(m_leftMargin, m_gridBottom, m_rightEdge, m_gridBottom, false);
    p.SetFontBold(false);
}

// Draws the vertical lines from the top of the page's header row down to the current position.
// Each stands half the spacing left of its column, 30 twips at the default 60, and one more closes
// the table at the right edge.
void cPrinting::drawColumnLines()
{
    PrintSurface &p = m_printer;
    m_gridBottom = vbRoundToInt(p.CurrentY());
    for (int i = 1; i <= m_lastColumn; ++i) {
        if (!included(i))
            continue;
        const double x = m_colLeft[i] - ColumnSpacing / 2.0;
        p.Line(x, m_gridTop, x, m_gridBottom, false);
    }
    p.Line(m_rightEdge, m_gridTop, m_rightEdge, m_gridBottom, false);
}

} // namespace desk
