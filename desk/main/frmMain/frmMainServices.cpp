// What the other windows ask of the main window, and the log requests of the
// playout system and the news database.
#include "frmMain.h"

#include "dispatch/Desk4_FN.h"
#include "startup/Desk4_Common_API.h"
#include "startup/NewsProgram.h"

#include "run/ProgramObjects.h"

#include "newscore/newsdb/CopyCategoryIcons.h"
#include "newscore/newsdb/cNewsDB.h"

namespace desk {

// Answers what other windows ask of the main window, mainly by passing the call on: window
// openings, closings and captions go to frmMain's own window handling, keys and web sites to
// Desk4_FN, log entries to Desk4_Common_API, while the directory and audio store are read from the
// program objects. No state is kept here. MainForm gives null until Loaded() is true, so a caller
// must test the pointer before using it.
QWidget *frmMain::MainForm() const { return Loaded() ? const_cast<frmMain *>(this) : nullptr; }

void frmMain::VelourEditorOpened(const QString &Caption, QWidget *Form) { WindowOpened(Caption, Form); }
void frmMain::VelourEditorClosed(QWidget *Form) { WindowClosed(Form); }
void frmMain::VelourEditorUpdateCaption(const QString &Caption, QWidget *Form) { UpdateWindowCaption(Caption, Form); }
void frmMain::VelourEditorActivated(QWidget *) {}

int16_t frmMain::ProcessGlobalKey(int16_t KeyCode, int16_t Shift, const QString &Cart, bool AllowInstantCarts,
                                  bool Flag)
{
    return Desk4_FN::ProcessGlobalKey(KeyCode, Shift, Cart, AllowInstantCarts, Flag);
}

void frmMain::AddToMRUWebsites(int32_t &Reference) { Desk4_FN::AddToMRUWebsites(Reference); }

bool frmMain::CopyCategoryIcons(ql::ImageList &target) const
{
    const auto &db = newsProgram().NewsDB;
    if (!db)
        return true;
    // An exception of whatever type becomes a false result, so nothing thrown here reaches the
    // caller. Having no database counts as success and leaves the target list untouched.
    try {
        newscore::CopyCategoryIcons(db.get(), &target);
    } catch (...) {
        return false;
    }
    return true;
}

std::shared_ptr<directory::Directory> frmMain::Directory() const { return programObjects().Directory; }

std::shared_ptr<audiostore::DuzoRazAudio> frmMain::DuzoRazAudio() const { return programObjects().DuzoRazAudio; }

void frmMain::LogAction(int32_t &ApplicationCode, int32_t &ActionReference, QString &Action, QString &Notes,
                        int32_t &Success)
{
    Desk4_Common_API::LogAction(ApplicationCode, ActionReference, Action, Notes, Success);
}

void frmMain::LogItemEndingChanged(QString &, int32_t &, int32_t &) {}

} // namespace desk
