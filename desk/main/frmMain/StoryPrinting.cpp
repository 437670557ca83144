#include "StoryPrinting.h"

#include "HTMLPrinter.h"

#include "newscore/items/NewsItemTypes.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/publisher/cNewsWKX.h"
#include "newscore/settings/cNewsDBSettings.h"
#include "services/Interaction.h"

namespace desk {

namespace {

const QString kPrintTemplate = QStringLiteral("printstory.htm");

// The busy pointer while printing; the default pointer again on every way out.
class BusyPointer {
public:
    BusyPointer() { services::interaction().setMousePointer(services::vbHourglass); }
    ~BusyPointer() { services::interaction().setMousePointer(services::vbDefault); }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;
};

bool printLoaded(HTMLPrinter &printer, bool displayDialog, QWidget *owner)
{
    QString error;
    if (printer.Print(displayDialog, owner, &error))
        return true;
    services::msgBox(QStringLiteral("There was problem printing this story,\nThe error was : ") + error,
                     services::vbInformation);
    return false;
}

} // namespace

bool PrintHTMLPage(HTMLPrinter &printer, const QString &html, bool displayDialog, QWidget *owner)
{
    if (html.isEmpty())
        return false;
    BusyPointer busy;
    printer.Clear();
    printer.SetHTML(html);
    return printLoaded(printer, displayDialog, owner);
}

bool PrintStoryPage(HTMLPrinter &printer, newscore::cNewsDB *newsDB, const std::shared_ptr<newscore::cNewsStory> &story,
                    bool displayDialog, QWidget *owner)
{
    if (printerSeams().printerCount() == 0) {
        services::msgBox(QStringLiteral("You do not have any printers installed on your computer"),
                         services::vbInformation);
        return false;
    }
    if (!story || !newsDB || !newsDB->WKX())
        return false;
    newscore::cNewsWKX *publisher = newsDB->WKX();
    publisher->Clear();
    const QString page = publisher->ProcessStory(story, kPrintTemplate, QString(), 0, false, false);
    if (page.isEmpty()) {
        services::msgBox(QStringLiteral("The 'Print Story Template' could not be found in '") +
                             publisher->TemplatePath() + QLatin1Char('/') + kPrintTemplate + QLatin1Char('\''),
                         services::vbExclamation);
        return false;
    }
    BusyPointer busy;
    printer.Clear();
    if (newsDB->Settings())
        newsDB->Settings()->SetupHTMLDoc(&printer.Document());
    printer.SetHTML(page);
    return printLoaded(printer, displayDialog, owner);
}

void PrintStoryListSelection(HTMLPrinter &printer, newscore::cNewsDB *newsDB, int32_t selectedReference,
                             int32_t selectedCategoryType, QWidget *owner)
{
    if (selectedReference == 0 || selectedCategoryType != newscore::nitStory) {
        services::msgBox(QStringLiteral("You need to highligh a Story to print!"), services::vbExclamation);
        return;
    }
    if (!newsDB)
        return;
    const auto story = newsDB->GetStory(selectedReference);
    if (story)
        PrintStoryPage(printer, newsDB, story, true, owner);
}

} // namespace desk
