// The list printer on a recording surface: where the caption, the header
// row, the rows and the rules go, page breaks, the column events, and
// failures that abort the document.

#include "RecordingSurface.h"

#include "reports/cPrinting.h"

#include <QTreeWidget>
#include <QHash>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using desk::cPrinting;

namespace {

// A list of three columns, "Time", "Login Name" and "Notes", and `rows` rows
// "t<n>", "user<n>", "note <n>".
std::unique_ptr<QTreeWidget> makeList(int rows, int columns = 3)
{
    // The caller owns the list, and through it the items, so raw pointers taken from it hold only
    // as long as the returned pointer does.
    auto list = std::make_unique<QTreeWidget>();
    QStringList headers{"Time", "Login Name", "Notes"};
    // Beyond three columns the headers go on as "C4", "C5" and so on, while each row keeps at most
    // its three cells. A list of 120 columns thus ends with the header "C120" over cells that
    // don't exist.
    while (headers.size() < columns)
        headers << QStringLiteral("C%1").arg(headers.size() + 1);
    list->setHeaderLabels(headers.mid(0, columns));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (int c = 0; c < columns; ++c)
        list->setColumnWidth(c, 100 + 20 * c);
    QList<QTreeWidgetItem *> items;
    for (int r = 1; r <= rows; ++r) {
        QStringList cells{QStringLiteral("t%1").arg(r), QStringLiteral("user%1").arg(r), QStringLiteral("note %1").arg(r)};
        items << new QTreeWidgetItem(cells.mid(0, columns));
    }
    list->addTopLevelItems(items);
    return list;
}

// Records the widths the printer works with, and lets a test change them.
struct Widths {
    // One entry per CheckColWidth call, in call order. It is appended after any replacement, so it
    // holds the width the printer goes on with, and a 0 for a column that a test leaves out.
    QList<int32_t> seen;
    // Keyed by the column number the printer reports, which counts from 1: key 2 is "Login Name".
    QHash<int32_t, int32_t> replace;
    void attach(cPrinting &printer)
    {
        // The connection captures this object's address and has no receiver to end it, so a Widths
        // must stay where it is for as long as the printer may still print.
        QObject::connect(&printer, &cPrinting::CheckColWidth, [this](QTreeWidget *, int32_t column, int32_t &width) {
            if (replace.contains(column))
                width = replace.value(column);
            seen << width;
        });
    }
};

constexpr double kLeftMargin = 200;  // 20 pixels of 10 twips
constexpr double kTextLeft = 320;    // and 10 pixels of 12 twips down
constexpr double kRightEdge = 10800; // 11,000 less 20 pixels
constexpr double kHeaderTop = 1000;  // caption at 120, 280 high, then 50 pixels of 12

} // namespace

TEST(cPrinting, CaptionHeaderRowsAndRulesStandWhereTheyShould)
{
    RecordingSurface surface;
    cPrinting printer(surface);
    Widths widths;
    widths.attach(printer);
    auto list = makeList(2);
    // Bold is set on the one cell "user2", so the checks at the end can tell a cell's own font
    // from the bold of the header row.
    list->topLevelItem(1)->setFont(1, [] { QFont f; f.setBold(true); return f; }());
    ASSERT_TRUE(printer.PrintListView(list.get(), "Quenlow Directory - History", false)) << printer.GetLastError().toStdString();

    EXPECT_EQ(surface.mode, desk::PrintSurface::kMillimetres) << "the caller's mode comes back";
    EXPECT_EQ(surface.penWidth, 10);
    const auto caption = surface.texts("Quenlow Directory - History");
    ASSERT_EQ(caption.size(), 1);
    EXPECT_EQ(caption[0].x, kTextLeft);
    EXPECT_EQ(caption[0].y, 120);
    EXPECT_TRUE(caption[0].bold && caption[0].underline);
    EXPECT_EQ(caption[0].size, 14);

    // The columns share the table's width in proportion, each followed by
    // its scaled spacing.
    ASSERT_EQ(widths.seen.size(), 3);
    // Three widths plus a spacing of 60 after each column, the last included. The space from 320
    // to 10,800, which is 10,480, is divided by this sum to get the scale.
    const double total = widths.seen[0] + widths.seen[1] + widths.seen[2] + 3 * 60;
    const float scale = float(kRightEdge - kTextLeft) / float(total);
    const auto header = surface.texts("Login Name");
    ASSERT_EQ(header.size(), 1);
    EXPECT_EQ(header[0].y, kHeaderTop);
    EXPECT_TRUE(header[0].bold);
    EXPECT_FALSE(header[0].underline);
    EXPECT_EQ(header[0].size, 12);
    // The second column starts after the first width and its spacing, both scaled. The tolerance
    // of 1 leaves room for the float arithmetic.
    EXPECT_NEAR(header[0].x, kTextLeft + scale * (widths.seen[0] + 60), 1);
    // The rule under the header row, the only drawing with both settings off.
    const auto lines = surface.of("line");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].x, kLeftMargin);
    EXPECT_EQ(lines[0].x2, kRightEdge);
    // A header line of 240 and a spacing of 60 put the rule at 1000 + 240 + 60 = 1300. The first
    // row follows another 60 down at 1360, and the second at 1660.
    EXPECT_EQ(lines[0].y, kHeaderTop + 240 + 60);
    // Each row ColumnSpacing below the line before it, in the header's columns.
    const auto first = surface.texts("user1");
    const auto second = surface.texts("user2");
    ASSERT_EQ(first.size(), 1);
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(first[0].y, kHeaderTop + 240 + 60 + 60);
    EXPECT_EQ(second[0].y, first[0].y + 240 + 60);
    // Rows print at whole positions while the header keeps its fraction, so the header's x is
    // rounded before the two are compared exactly.
    EXPECT_EQ(first[0].x, std::round(header[0].x));
    EXPECT_FALSE(first[0].bold);
    EXPECT_TRUE(second[0].bold);
    EXPECT_EQ(surface.of("end").size(), 1);
    EXPECT_TRUE(surface.of("abort").isEmpty());
}

TEST(cPrinting, LongListsBreakPagesKeepingTheFootFreeAndRepeatTheHeaderAtTheTop)
{
    RecordingSurface surface;
    // With the first row at 1360 and 300 from row to row, the 14th row stands at 5260. 5260 + 240
    // + 600 = 6100 passes 6000, so the first page ends there; the 13th, at 4960, gives 5800 and
    // still leaves room.
    surface.height = 6000;
    cPrinting printer(surface);
    auto list = makeList(60);
    ASSERT_TRUE(printer.PrintListView(list.get(), "Caption", false));

    // The surface records a "page" operation for a break, not for the first page, hence the 1
    // added.
    const int pages = surface.of("page").size() + 1;
    ASSERT_GE(pages, 3);
    EXPECT_EQ(surface.texts("Caption").size(), 1);
    const auto headers = surface.texts("Login Name");
    ASSERT_EQ(headers.size(), pages);
    // The caption prints once, so from the second page on the header row takes the very top, at 0.
    for (int page = 2; page <= pages; ++page) {
        EXPECT_EQ(headers[page - 1].page, page);
        EXPECT_EQ(headers[page - 1].y, 0) << "page " << page;
    }
    // A page ends after the first row whose line leaves less than 600 twips.
    QList<double> rowTops;
    int page = 1;
    // Rows are gathered page by page. When a row turns up on a new page, the tops gathered so far
    // belong to a finished page: its last row must have called for the break and no earlier row
    // may have done so.
    for (int r = 1; r <= 60; ++r) {
        const auto row = surface.texts(QStringLiteral("user%1").arg(r));
        ASSERT_EQ(row.size(), 1);
        if (row[0].page != page) {
            ASSERT_FALSE(rowTops.isEmpty());
            EXPECT_LT(surface.height, rowTops.last() + 240 + 600) << "break before row " << r;
            for (int i = 0; i + 1 < rowTops.size(); ++i)
                EXPECT_GE(surface.height, rowTops[i] + 240 + 600);
            rowTops.clear();
            page = row[0].page;
        }
        rowTops << row[0].y;
    }
}

TEST(cPrinting, ALeftOutColumnWidensTheOthersAndTheGridFollowsTheIncludedOnes)
{
    RecordingSurface surface;
    cPrinting printer(surface);
    printer.DrawVerticalLines = true;
    printer.DrawHorizontalLines = true;
    Widths widths;
    // Two equal widths make the expected positions independent of the list's own column widths.
    // Each column gets half of 10,480, so "Notes" starts at 320 + 5240 = 5560.
    widths.replace = {{2, 0}, {1, 1500}, {3, 1500}};
    widths.attach(printer);
    auto list = makeList(1);
    ASSERT_TRUE(printer.PrintListView(list.get(), "Caption", false));

    EXPECT_TRUE(surface.texts("Login Name").isEmpty());
    EXPECT_TRUE(surface.texts("user1").isEmpty());
    const auto notes = surface.texts("Notes");
    ASSERT_EQ(notes.size(), 1);
    // Two equal columns: the second starts half-way across the table.
    EXPECT_NEAR(notes[0].x, kTextLeft + (kRightEdge - kTextLeft) / 2, 1);
    EXPECT_EQ(surface.texts("note 1")[0].x, std::round(notes[0].x));
    // The header boxed, a rule under the row, and column lines left of the
    // two columns and at the right edge.
    ASSERT_EQ(surface.of("box").size(), 1);
    EXPECT_EQ(surface.of("box")[0].y, kHeaderTop);
    QList<double> verticals;
    for (const SurfaceOp &op : surface.of("line"))
        if (op.x == op.x2)
            verticals << op.x;
    // Column lines stand half a spacing, 30, left of their text: 290 and 5530 here, then the
    // table's right edge. A line for the left-out column would make a fourth entry.
    EXPECT_EQ(verticals, (QList<double>{kTextLeft - 30, std::round(notes[0].x) - 30, kRightEdge}));
}

TEST(cPrinting, CellsPrintOnOneLineAndBlankOrMissingCellsPrintNothing)
{
    struct Case {
        QStringList cells;
        QStringList printed;
    };
    // Each carriage return and line feed becomes one space, so the pair "\r\n" gives two. A cell
    // of nothing but blanks is dropped, yet blanks around a text are kept, as " lead" and the
    // trailing tab show.
    const Case cases[] = {
        {{"a\rb", "c\nd", "e\r\nf"}, {"a b", "c d", "e  f"}},
        {{"x", "   ", ""}, {"x"}},
        {{"only"}, {"only"}},
        {{" lead", "tab\t", "z"}, {" lead", "tab\t", "z"}},
    };
    for (const Case &c : cases) {
        RecordingSurface surface;
        cPrinting printer(surface);
        auto list = makeList(0);
        // An item built from one string has one cell, so the case "only" asks the printer for
        // cells the row doesn't have.
        list->addTopLevelItem(new QTreeWidgetItem(c.cells));
        ASSERT_TRUE(printer.PrintListView(list.get(), "", false));
        QStringList printed;
        // The comparison is strict, which leaves out the header names standing at kHeaderTop and
        // keeps the cells below them.
        for (const SurfaceOp &op : surface.of("text"))
            if (op.y > kHeaderTop)
                printed << op.text;
        EXPECT_EQ(printed, c.printed) << c.cells.join('|').toStdString();
    }
}

TEST(cPrinting, ProgressAndTheSelectedRows)
{
    struct Case {
        int rows;
        QList<int> selected;
        bool selectedOnly;
        QList<std::pair<int, int>> progress;
        QStringList printed;
    };
    // A report carries the lines printed so far and their share of the rows in the whole list, not
    // of the selected ones. With rows 1 and 3 of four selected, one line done gives 25, and the
    // closing report jumps to 100 with 2 lines. When nothing prints, the closing report is the
    // only one.
    const Case cases[] = {
        {0, {}, false, {{100, 0}}, {}},
        {0, {}, true, {{100, 0}}, {}},
        {4, {}, true, {{100, 0}}, {}},
        {4, {1, 3}, true, {{0, 0}, {25, 1}, {100, 2}}, {"user2", "user4"}},
        {4, {1, 3}, false, {{0, 0}, {25, 1}, {50, 2}, {75, 3}, {100, 4}}, {"user1", "user2", "user3", "user4"}},
    };
    for (const Case &c : cases) {
        RecordingSurface surface;
        cPrinting printer(surface);
        // Column lines are switched on for the check at the end of the loop, which looks at how
        // far down they reach when no row prints.
        printer.DrawVerticalLines = true;
        QList<std::pair<int, int>> progress;
        QObject::connect(&printer, &cPrinting::PrintProgress,
                         [&](QTreeWidget *, int16_t percent, int32_t lines) { progress.append({percent, lines}); });
        auto list = makeList(c.rows);
        for (int row : c.selected)
            list->topLevelItem(row)->setSelected(true);
        ASSERT_TRUE(printer.PrintListView(list.get(), "Caption", c.selectedOnly));
        EXPECT_EQ(progress, c.progress) << c.rows << " rows";
        QStringList printed;
        for (const SurfaceOp &op : surface.of("text"))
            if (op.text.startsWith("user"))
                printed << op.text;
        EXPECT_EQ(printed, c.printed);
        // The header row and its rule print whatever the rows.
        EXPECT_EQ(surface.texts("Login Name").size(), 1);
        if (printed.isEmpty()) {
            // Column lines over the header only.
            for (const SurfaceOp &op : surface.of("line")) {
                if (op.x == op.x2) {
                    // With no rows the lines stop at the rule under the header, at 1300.
                    EXPECT_EQ(op.y2, kHeaderTop + 240 + 60);
                }
            }
        }
    }
}

TEST(cPrinting, RowAndCellEventsMayLeaveOutRowsAndChangeTexts)
{
    RecordingSurface surface;
    cPrinting printer(surface);
    // Row numbers in the events count from 1, so this leaves out "user2".
    QObject::connect(&printer, &cPrinting::CheckPrintRow,
                     [](QTreeWidget *, int32_t row, bool &printIt, int32_t) { printIt = row != 2; });
    QList<std::pair<int32_t, int32_t>> cells;
    QObject::connect(&printer, &cPrinting::CheckPrintCell,
                     [&](QTreeWidget *, int32_t row, int32_t column, QString &text, int32_t lines) {
                         cells.append({row, lines});
                         if (column == 3)
                             text = QStringLiteral("changed %1").arg(row);
                     });
    auto list = makeList(3);
    ASSERT_TRUE(printer.PrintListView(list.get(), "Caption", false));
    EXPECT_TRUE(surface.texts("user2").isEmpty());
    EXPECT_EQ(surface.texts("changed 3").size(), 1);
    EXPECT_TRUE(surface.texts("note 1").isEmpty());
    // Three cells for each printed row and none for row 2. The line count given with row 3 is 1,
    // because a row left out doesn't count as a line.
    EXPECT_EQ(cells, (QList<std::pair<int32_t, int32_t>>{{1, 0}, {1, 0}, {1, 0}, {3, 1}, {3, 1}, {3, 1}}));
}

TEST(cPrinting, FailuresEndThePrintWithAReasonAndAbortTheDocument)
{
    {
        // No column left to print.
        RecordingSurface surface;
        cPrinting printer(surface);
        // A width of 0 leaves a column out, so this leaves out all three.
        QObject::connect(&printer, &cPrinting::CheckColWidth,
                         [](QTreeWidget *, int32_t, int32_t &width) { width = 0; });
        auto list = makeList(3);
        EXPECT_FALSE(printer.PrintListView(list.get(), "Caption", false));
        EXPECT_FALSE(printer.GetLastError().isEmpty());
        EXPECT_EQ(surface.of("abort").size(), 1);
        EXPECT_TRUE(surface.of("end").isEmpty());
        EXPECT_EQ(surface.mode, desk::PrintSurface::kMillimetres);
    }
    {
        // The printer fails at a page break.
        RecordingSurface surface;
        // Forty rows at 300 each can't fit in 3000, so the print is sure to ask for the second
        // page, where the surface is told to fail.
        surface.height = 3000;
        surface.failAtPage = 2;
        cPrinting printer(surface);
        auto list = makeList(40);
        EXPECT_FALSE(printer.PrintListView(list.get(), "Caption", false));
        EXPECT_EQ(printer.GetLastError(), "The printer ran out of paper");
        EXPECT_EQ(surface.of("abort").size(), 1);
        EXPECT_TRUE(surface.of("end").isEmpty());
        // The next print of the same object starts clean.
        surface.failAtPage = 0;
        // Surface and printer are both used again, so an error kept from the failed run would show
        // here.
        EXPECT_TRUE(printer.PrintListView(list.get(), "Caption", false));
        EXPECT_TRUE(printer.GetLastError().isEmpty());
    }
    {
        // No list: false at once, the last error kept.
        RecordingSurface surface;
        cPrinting printer(surface);
        EXPECT_FALSE(printer.PrintListView(nullptr, "Caption", false));
        // An empty record means that the document was not even started, so there is nothing to
        // abort either.
        EXPECT_TRUE(surface.ops.isEmpty());
    }
}

TEST(cPrinting, ListsOfAnySizePrint)
{
    {
        RecordingSurface surface;
        cPrinting printer(surface);
        // A start of -1 tells a closing report that never came from one that counted no lines.
        int32_t lastLines = -1;
        QObject::connect(&printer, &cPrinting::PrintProgress,
                         [&](QTreeWidget *, int16_t percent, int32_t lines) {
                             if (percent == 100)
                                 lastLines = lines;
                         });
        // 40,000 rows exceed 32,767, the largest signed 16-bit number. Looking for "t32768" as
        // well as the last row catches a count that wraps on the way.
        auto list = makeList(40000, 1);
        ASSERT_TRUE(printer.PrintListView(list.get(), "Caption", false)) << printer.GetLastError().toStdString();
        EXPECT_EQ(lastLines, 40000);
        EXPECT_EQ(surface.texts("t40000").size(), 1);
        EXPECT_EQ(surface.texts("t32768").size(), 1);
    }
    {
        RecordingSurface surface;
        // The wide surface gives 120 columns some 3,300 twips each on average.
        surface.width = 400000;
        cPrinting printer(surface);
        auto list = makeList(2, 120);
        ASSERT_TRUE(printer.PrintListView(list.get(), "Caption", false)) << printer.GetLastError().toStdString();
        EXPECT_EQ(surface.texts("C120").size(), 1);
    }
}
