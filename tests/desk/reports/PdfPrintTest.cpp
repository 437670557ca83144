// The list printer on a real PDF printer, read back with pdftotext: the
// header row on every page, the caption once, every row printed.

#include "reports/QtPrintSurface.h"
#include "reports/cPrinting.h"

#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

// Prints a 120-row list through the real Qt surface into a temporary PDF, then has pdftotext turn
// the file back into text for checking. The text is cut into pages, so the header can be looked
// for page by page while the caption and rows are counted over the whole document.
TEST(cPrintingOnPdf, EveryPageRepeatsTheHeaderRowAndTheCaptionPrintsOnce)
{
    QTemporaryDir folder;
    const QString pdf = folder.filePath("history.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    desk::QtPrintSurface surface(printer);
    desk::cPrinting printing(surface);

    QTreeWidget list;
    list.setHeaderLabels({"Time", "Login Name", "Notes"});
    for (int c = 0; c < 3; ++c)
        list.setColumnWidth(c, 120);
    // The minute is r % 60, padded to two digits, so rows 1 and 61 both read 09:01:00. The user
    // number is what tells rows apart.
    for (int r = 1; r <= 120; ++r)
        list.addTopLevelItem(new QTreeWidgetItem(
            {QStringLiteral("05/03/2026 09:%1:00").arg(r % 60, 2, 10, QLatin1Char('0')), QStringLiteral("user%1").arg(r),
             QStringLiteral("note %1").arg(r)}));
    ASSERT_TRUE(printing.PrintListView(&list, "Quenlow Directory - History", false))
        << printing.GetLastError().toStdString();
    EXPECT_EQ(surface.DeviceName(), pdf);

    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext is missing: scripts/install-deps installs poppler-utils";
    QProcess reader;
    reader.start(pdftotext, {"-layout", pdf, "-"});
    ASSERT_TRUE(reader.waitForFinished(60000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    // pdftotext ends a page with a form feed, so the empty piece after the last one is dropped and
    // does not count as a page without a header.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 3) << text.toStdString();
    for (int page = 0; page < pages.size(); ++page)
        EXPECT_TRUE(pages[page].contains("Login Name")) << "page " << page + 1;
    EXPECT_EQ(text.count("Quenlow Directory - History"), 1);
    EXPECT_TRUE(pages.first().contains("Quenlow Directory - History"));
    // The space after the number keeps "user1 " from being satisfied by "user12" or "user100".
    for (int r = 1; r <= 120; ++r)
        EXPECT_TRUE(text.contains(QStringLiteral("user%1 ").arg(r))) << "row " << r;
}
