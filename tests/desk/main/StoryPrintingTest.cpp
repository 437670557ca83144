// Printing through the main window's hidden printer, pointed at a PDF file
// by the printers seam: empty pages print nothing, the print dialog may be
// cancelled, the story print needs a printer and a filled template, and the
// print command needs a story selected.

#include "frmMain/StoryPrinting.h"
#include "frmMain/HTMLPrinter.h"

#include "TestEnvironment.h"

#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/publisher/cNewsWKX.h"
#include "services/ScriptedInteraction.h"

#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using namespace desk;

class StoryPrinting : public ::testing::Test {
protected:
    void SetUp() override
    {
        answerer = &testsupport::freshAnswerer();
        pdf = dir.path() + "/printed.pdf";
        printerSeams().printerCount = [this] { return printers; };
        printerSeams().preparePrinter = [this](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
        };
        printerSeams().printDialog = [this](QPrintDialog &) {
            ++dialogs;
            return int(printInDialog ? QDialog::Accepted : QDialog::Rejected);
        };
    }
    void TearDown() override { resetPrinterSeams(); }

    bool printed() const { return QFile(pdf).size() > 0; }

    QTemporaryDir dir;
    QString pdf;
    int printers = 1;
    int dialogs = 0;
    bool printInDialog = true;
    services::ScriptedInteraction *answerer = nullptr;
    HTMLPrinter printer;
};

TEST_F(StoryPrinting, AnHTMLPagePrintsToThePrinterWithOrWithoutTheDialog)
{
    // Empty: nothing at all happens.
    EXPECT_FALSE(PrintHTMLPage(printer, QString(), true, nullptr));
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(answerer->shown().isEmpty());
    EXPECT_FALSE(printed());

    // No printer installed is not this routine's concern.
    printers = 0;
    ASSERT_TRUE(PrintHTMLPage(printer, "<p>Flood warning for the <b>river valley</b></p>", false, nullptr));
    EXPECT_EQ(dialogs, 0);
    ASSERT_TRUE(printed());
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
    EXPECT_EQ(printer.Document().toPlainText(), "Flood warning for the river valley");
    file.close();
    QFile::remove(pdf);

    // The dialog cancelled prints nothing and reports nothing.
    printInDialog = false;
    EXPECT_TRUE(PrintHTMLPage(printer, "<p>Second page</p>", true, nullptr));
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(printed());
    EXPECT_TRUE(answerer->shown("msgbox").isEmpty());
}

// The window the print dialog belongs to goes while the dialog waits,
// taking it along: nothing is printed and the dialog is not freed twice
// (which the sanitizers check).
TEST_F(StoryPrinting, AnOwnerGoneWhileThePrintDialogWaitsPrintsNothing)
{
    auto *owner = new QWidget;
    printerSeams().printDialog = [&](QPrintDialog &dialog) {
        ++dialogs;
        EXPECT_EQ(dialog.parentWidget(), owner);
        delete owner;
        return int(QDialog::Accepted);
    };
    EXPECT_TRUE(PrintHTMLPage(printer, "<p>Flood warning</p>", true, owner));
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(printed());
}

TEST_F(StoryPrinting, AFailingPrinterIsReportedAndAnswersFalse)
{
    pdf = dir.path() + "/no-such-folder/printed.pdf";
    EXPECT_FALSE(PrintHTMLPage(printer, "<p>Text</p>", false, nullptr));
    const auto boxes = answerer->shown("msgbox");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].prompt.startsWith("There was problem printing this story,\nThe error was : "));
}

TEST_F(StoryPrinting, AStoryNeedsAPrinterAStoryAndItsTemplate)
{
    newscore::cNewsDB newsDB;
    newsDB.WKX()->setTemplatePath(dir.path() + "/HTMLDocs");
    auto story = std::make_shared<newscore::cNewsStory>();

    printers = 0;
    EXPECT_FALSE(PrintStoryPage(printer, &newsDB, story, true, nullptr));
    printers = 1;
    EXPECT_FALSE(PrintStoryPage(printer, &newsDB, nullptr, true, nullptr)); // no story: no message
    EXPECT_FALSE(PrintStoryPage(printer, &newsDB, story, true, nullptr));   // no filled template
    const auto boxes = answerer->shown("msgbox");
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].prompt, "You do not have any printers installed on your computer");
    EXPECT_EQ(boxes[1].prompt,
              "The 'Print Story Template' could not be found in '" + dir.path() + "/HTMLDocs/printstory.htm'");
    EXPECT_EQ(dialogs, 0);
    EXPECT_FALSE(printed());
}

TEST_F(StoryPrinting, EveryWorkstationCountsThePdfFilePrinter)
{
    resetPrinterSeams();
    EXPECT_GE(printerSeams().printerCount(), 1) << "a story can always be printed to a file";
}

TEST_F(StoryPrinting, ThePrintCommandNeedsAStorySelected)
{
    newscore::cNewsDB newsDB;
    struct Case {
        int32_t reference;
        int32_t type;
    };
    for (const Case c : {Case{0, 41}, Case{12, 42}, Case{12, 43}, Case{0, 0}}) {
        answerer->clear();
        PrintStoryListSelection(printer, &newsDB, c.reference, c.type, nullptr);
        const auto boxes = answerer->shown("msgbox");
        ASSERT_EQ(boxes.size(), 1) << c.reference << " " << c.type;
        EXPECT_EQ(boxes[0].prompt, "You need to highligh a Story to print!");
    }
    EXPECT_FALSE(printed());
}

} // namespace
