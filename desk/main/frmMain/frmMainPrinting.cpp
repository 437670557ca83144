// Printing from the main window: an HTML page or a story through the one
// hidden printer, the print command of the active pane and the printer
// set-up. Other windows print through these members.
#include "frmMain.h"

#include "newscore/controls/HandlerError.h"

#include "frmMain/HTMLPrinter.h"
#include "frmMain/StoryPrinting.h"
#include "startup/NewsProgram.h"

#include "newscore/controls/storylist/uStoryList.h"
#include "newscore/items/cNewsStory.h"

#include "controls/directory/uContactsList.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"

namespace desk {

HTMLPrinter &frmMain::wbPrinter()
{
    // One hidden printer for the run, as there is one main window.
    static HTMLPrinter printer;
    return printer;
}

bool frmMain::PrintHTML(const QString &HTMLToPrint, bool DisplayPrintDialog)
{
    return PrintHTMLPage(wbPrinter(), HTMLToPrint, DisplayPrintDialog, this);
}

bool frmMain::PrintStoryObjectHTML(const std::shared_ptr<newscore::cNewsStory> &clsStory, bool DisplayPrintDialog)
{
    return PrintStoryPage(wbPrinter(), newsProgram().NewsDB.get(), clsStory, DisplayPrintDialog, this);
}

void frmMain::PrintCommand()
{
    switch (mlActivePane) {
    case 1:
        newscore::runReporting(QStringLiteral("printing the story"), [&] {
            PrintStoryListSelection(wbPrinter(), newsProgram().NewsDB.get(),
                                    m_storyList ? m_storyList->SelectedReference() : 0,
                                    m_storyList ? int32_t(m_storyList->SelectedCategoryType()) : 0, this);
        });
        break;
    case 4: {
        const auto directory = Directory();
        if (!ctlContactsList || !directory)
            return;
        if (const auto contact = directory->Entry(ctlContactsList->SelectedContact(), false, false))
            DirectoryContactsList_Print(contact);
        break;
    }
    default:
        // The carts and web-sites panes have nothing to print.
        break;
    }
}

void frmMain::mnuPrintSetup_Click()
{
    wbPrinter().PageSetup(this);
}

} // namespace desk
