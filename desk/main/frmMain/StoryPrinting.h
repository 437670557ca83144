#pragma once
// Printing a story or an HTML page through the main window's hidden printer:
// the routines behind frmMain's PrintHTML, PrintStoryObjectHTML and the print
// command of the stories pane, taking what they use as arguments.

#include <QString>
#include <cstdint>
#include <memory>

class QWidget;

namespace newscore {
class cNewsDB;
class cNewsStory;
} // namespace newscore

namespace desk {

class HTMLPrinter;

// False, and nothing shown, for an empty text; false after the problem
// message when loading or printing fails; true otherwise (also when the
// person cancels the print dialog). Does not look for printers.
bool PrintHTMLPage(HTMLPrinter &printer, const QString &html, bool displayDialog, QWidget *owner);

// Fills the print template "printstory.htm" of the database's publisher
// with the story and prints it with the database's story styles. False with
// a message when the system has no printer or the template gives nothing;
// false without one when there is no story or no database.
bool PrintStoryPage(HTMLPrinter &printer, newscore::cNewsDB *newsDB, const std::shared_ptr<newscore::cNewsStory> &story,
                    bool displayDialog, QWidget *owner);

// The print command on the story list's selection: a story is read and
// printed after the print dialog; anything else (no row, an audio item, a
// bulletin) is refused with a warning. A story that cannot be read prints
// nothing and says nothing.
void PrintStoryListSelection(HTMLPrinter &printer, newscore::cNewsDB *newsDB, int32_t selectedReference,
                             int32_t selectedCategoryType, QWidget *owner);

} // namespace desk
