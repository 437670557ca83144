#include "ContactCard.h"

#include "PrintSurface.h"

#include "directory/DirectoryUser.h"

#include <QStringList>

namespace desk {

namespace {

constexpr double kValueLeft = 45; // mm
constexpr double kTop = 10;       // mm
constexpr int kRulePen = 10;      // device pixels

void printLabelledLine(PrintSurface &printer, const QString &label, QString value)
{
    printer.SetFontBold(true);
    printer.Print(label, false);
    printer.SetCurrentX(kValueLeft);
    printer.SetFontBold(false);
    value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    value.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!value.contains(QLatin1Char('\n'))) {
        printer.Print(value, true);
        return;
    }
    for (const QString &piece : value.split(QLatin1Char('\n'))) {
        printer.SetCurrentX(kValueLeft);
        printer.Print(piece, true);
    }
}

// The texts that are not empty, one a line.
QString lines(const QStringList &texts)
{
    QStringList kept;
    for (const QString &text : texts)
        if (!text.isEmpty())
            kept << text;
    return kept.join(QLatin1Char('\n'));
}

} // namespace

void PrintContactCard(PrintSurface &printer, const directory::DirectoryUser &contact, const QString &category)
{
    const directory::ContactDetails &d = contact.Details();
    printer.SetScaleMode(PrintSurface::kMillimetres);
    printer.SetFontBold(true);
    printer.SetPenWidth(kRulePen);
    printer.SetFontName(QStringLiteral("Arial"));
    printer.SetFontSize(10);
    printer.SetCurrentX(0);
    printer.SetCurrentY(kTop);

    printer.Print(contact.FullName(), true);
    // The rule runs from the start of the line below the name to the right
    // edge, 2 mm lower.
    printer.Line(printer.CurrentX(), printer.CurrentY(), printer.ScaleWidth(), printer.CurrentY() + 2, false);
    printer.Print(QString(), true);

    printLabelledLine(printer, QStringLiteral("Full Name:"), contact.FullName());
    printLabelledLine(printer, QStringLiteral("Job Title:"), d.JobTitle);
    printLabelledLine(printer, QStringLiteral("Company:"), d.Company);
    if (d.Category > 0)
        printLabelledLine(printer, QStringLiteral("Category:"), category);
    printer.Print(QString(), true);

    if (!d.Address.isEmpty()) {
        printLabelledLine(printer, QStringLiteral("Address:"), d.Address);
        printer.Print(QString(), true);
    }
    if (!d.Telephone1.isEmpty() || !d.Telephone2.isEmpty()) {
        printer.Print(QString(), true);
        printLabelledLine(printer, QStringLiteral("Phone Number(s):"), lines({d.Telephone1, d.Telephone2}));
    }
    if (!d.Fax.isEmpty())
        printLabelledLine(printer, QStringLiteral("Fax Number:"), d.Fax);
    if (!d.Mobile.isEmpty())
        printLabelledLine(printer, QStringLiteral("Mobile Number:"), d.Mobile);
    if (!d.EMail1.isEmpty() || !d.EMail2.isEmpty() || !d.EMail3.isEmpty()) {
        printer.Print(QString(), true);
        printLabelledLine(printer, QStringLiteral("E-Mail Addresses:"), lines({d.EMail1, d.EMail2, d.EMail3}));
    }
    if (!d.Website1.isEmpty() || !d.Website2.isEmpty()) {
        printer.Print(QString(), true);
        printLabelledLine(printer, QStringLiteral("Web Site(s):"), lines({d.Website1, d.Website2}));
    }
    printer.EndDoc();
    printer.SetScaleMode(PrintSurface::kTwips);
}

} // namespace desk
