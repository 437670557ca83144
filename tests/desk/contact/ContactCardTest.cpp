// The contact card on a recording print surface and on a PDF printer read
// back with pdftotext, and the window's print command behind the print
// dialog.
#include "ContactWindowFixture.h"
#include "RecordingSurface.h"

#include "frmMain/HTMLPrinter.h"
#include "reports/ContactCard.h"
#include "reports/QtPrintSurface.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace contacttest;

namespace {

// The labels and values printed, in order, as "label|x" for the labels
// and "value@x" for the rest.
QStringList layout(const RecordingSurface &surface)
{
    QStringList printed;
    for (const SurfaceOp &op : surface.ops)
        if (op.kind == QLatin1String("text"))
            printed << (op.bold ? op.text + QLatin1Char('|') : op.text + QLatin1Char('@')) + QString::number(op.x);
    return printed;
}

class ContactCardTest : public ContactWindowTest {
protected:
    std::shared_ptr<directory::DirectoryUser> entry()
    {
        auto c = dir().NewEntry(0);
        c->setFullName(QStringLiteral("Jo Bloggs"));
        c->Details().JobTitle = QStringLiteral("Press Officer");
        c->Details().Company = QStringLiteral("County Council");
        return c;
    }
};

TEST_P(ContactCardTest, LabelsAndEveryLineOfAValuePrintAt45Millimetres)
{
    auto c = entry();
    c->setCategory(4);
    c->Details().Address = QStringLiteral("1 High Street\r\nMarket Town\rMT1 1AA");
    c->Details().Telephone2 = QStringLiteral("01234 567891");
    c->Details().Mobile = QStringLiteral("07700 900123");
    c->Details().EMail1 = QStringLiteral("press@council.example");
    c->Details().EMail3 = QStringLiteral("home@mail.example");
    c->Details().Website2 = QStringLiteral("https://council.example");
    RecordingSurface surface;
    surface.width = 190;
    desk::PrintContactCard(surface, *c, QStringLiteral("Press Officers"));

    EXPECT_EQ(layout(surface), QStringList({"Jo Bloggs|0",
                                            "Full Name:|0",
                                            "Jo Bloggs@45",
                                            "Job Title:|0",
                                            "Press Officer@45",
                                            "Company:|0",
                                            "County Council@45",
                                            "Category:|0",
                                            "Press Officers@45",
                                            "Address:|0",
                                            "1 High Street@45",
                                            "Market Town@45",
                                            "MT1 1AA@45",
                                            "Phone Number(s):|0",
                                            "01234 567891@45",
                                            "Mobile Number:|0",
                                            "07700 900123@45",
                                            "E-Mail Addresses:|0",
                                            "press@council.example@45",
                                            "home@mail.example@45",
                                            "Web Site(s):|0",
                                            "https://council.example@45"}));
    const auto name = surface.texts(QStringLiteral("Jo Bloggs")).first();
    EXPECT_DOUBLE_EQ(name.y, 10);
    EXPECT_DOUBLE_EQ(name.size, 10);
    const auto lines = surface.of(QStringLiteral("line"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_DOUBLE_EQ(lines[0].x, 0);
    EXPECT_DOUBLE_EQ(lines[0].x2, 190);
    EXPECT_DOUBLE_EQ(lines[0].y2 - lines[0].y, 2);
    EXPECT_GT(lines[0].y, name.y);
    EXPECT_EQ(surface.penWidth, 10);
    EXPECT_EQ(surface.documents, 1);
    EXPECT_EQ(surface.mode, desk::PrintSurface::kTwips) << "left as it was found";
}

TEST_P(ContactCardTest, ACardWithNothingToReachEndsAfterTheEmptyLineBelowTheCompany)
{
    auto c = entry();
    RecordingSurface surface;
    desk::PrintContactCard(surface, *c, QStringLiteral("Press Officers"));
    EXPECT_EQ(layout(surface), QStringList({"Jo Bloggs|0", "Full Name:|0", "Jo Bloggs@45", "Job Title:|0",
                                            "Press Officer@45", "Company:|0", "County Council@45"}))
        << "no category line for category 0";
    EXPECT_EQ(surface.of(QStringLiteral("end")).size(), 1);
}

TEST_P(ContactCardTest, TheWindowPrintsTheCardToPdfAfterThePrintDialog)
{
    auto c = contact(QStringLiteral("Zoe Printwell"));
    c->Details().Telephone1 = QStringLiteral("01234 000111");
    ASSERT_TRUE(dir().SaveContact(*c));
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("card.pdf"));
    QString title;
    desk::printerSeams().preparePrinter = [pdf](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    };
    desk::printerSeams().printDialog = [&title](QPrintDialog &dialog) {
        title = dialog.windowTitle();
        return int(QDialog::Rejected);
    };
    desk::frmContact *shown = window(c);
    shown->PrintContact();
    EXPECT_EQ(title, QStringLiteral("Print Contact Details"));
    EXPECT_FALSE(QFile::exists(pdf)) << "a cancelled dialog prints nothing";

    desk::printerSeams().printDialog = [](QPrintDialog &) { return int(QDialog::Accepted); };
    click(*shown, "print");
    desk::resetPrinterSeams();
    ASSERT_TRUE(QFile::exists(pdf));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext is missing: scripts/install-deps installs poppler-utils";
    QProcess reader;
    reader.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(reader.waitForFinished(60000));
    const QString text = QString::fromUtf8(reader.readAllStandardOutput()).trimmed();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Zoe Printwell"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("01234 000111")));
    EXPECT_TRUE(messages().isEmpty());
}

NEWSROOM_ON_BOTH_ENGINES(ContactCardTest);

} // namespace
