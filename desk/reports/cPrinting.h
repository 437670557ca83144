#pragma once
// Prints the rows of a report-style list as a paged table: the caption at
// the top of the first page, a bold row of column headers (ruled below) at
// the top of every page, one line per row with each cell's text cut to its
// column, optional grid lines, and page breaks that keep 600 twips free at
// the foot of each page. Columns fill the printable width in proportion to
// their widths in the list.
//
// One object per print command, over the printer's surface. Its events are
// raised synchronously; a handler may change the by-reference arguments, so
// connect them directly. Lists of any number of rows and columns print.

#include "PrintSurface.h"

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>
#include <cstdint>

class QTreeWidget;

namespace desk {

class cPrinting : public QObject {
    Q_OBJECT
public:
    explicit cPrinting(PrintSurface &printer, QObject *parent = nullptr);

    // Read at the start of each print. Only the fonts' sizes, bold and
    // underline are applied: all text is printed in the printer's face.
    QFont HeaderFont;     // the caption: 14 points, bold, underlined
    QFont MainFont;       // the header row and the rows: 12 points
    int32_t ColumnSpacing = 60; // twips after each column, above each row
    bool DrawVerticalLines = false;
    bool DrawHorizontalLines = false;

    // The reason the last print failed, or "".
    QString GetLastError() const { return m_lastError; }
    // Prints the list under the caption, only its selected rows when
    // `SelectedOnly`. True when the whole document went to the printer; a
    // failed print is aborted, so nothing of it is printed. False at once,
    // the last error kept, for no list.
    bool PrintListView(QTreeWidget *lvwItems, const QString &Caption, bool SelectedOnly);
    // Ends the page; during a print the next page begins with the header row.
    void NewPage();

signals:
    // Once per column before the layout; a width below 1 leaves it out.
    void CheckColWidth(QTreeWidget *lvw, int32_t ColNumber, int32_t &ColWidth);
    // Before every printed row, and at the end with 100.
    void PrintProgress(QTreeWidget *lvw, int16_t ProgressPercent, int32_t LinesPrinted);
    void CheckPrintRow(QTreeWidget *lvw, int32_t RowNumber, bool &PrintIt, int32_t LinesPrinted);
    void CheckPrintCell(QTreeWidget *lvw, int32_t RowNumber, int32_t ColNumber, QString &strPrint,
                        int32_t LinesPrinted);

private:
    void printHeaderRow();
    void drawColumnLines();
    bool included(int column) const { return m_colWidth[column] >= 1; }
    QString fitted(const QString &text, int column) const;

    PrintSurface &m_printer;
    QPointer<QTreeWidget> m_list;
    QString m_lastError;
    // Index i is column i of the list (from 1); the entry after the last
    // column holds the position just past it.
    QVector<int32_t> m_colLeft;
    QVector<int32_t> m_colWidth;
    float m_scale = 0;
    int32_t m_leftMargin = 0;
    int32_t m_textLeft = 0;
    int32_t m_rightEdge = 0;
    double m_gridTop = 0;
    int32_t m_gridBottom = 0;
    int m_lastColumn = 0;
};

} // namespace desk
