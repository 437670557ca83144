#pragma once
// The item-window dispatcher's module: the one place where the main program
// opens the windows that show a news item or a directory entry. It keeps the
// windows within their limits (10 of a kind, 40 loaded windows), finds the
// window that already shows an item, places new windows in the main window's
// client area and hands them their item. It also keeps the person's recently
// used lists (among the logged-on user's preferences, shown on the File menu).
//
// Refusals are message boxes and give the caller nothing. A window kind that
// no area of this build makes follows the program's not-available rule.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class QTextEdit;
class QWidget;

namespace audiostore {
class IAudioCallback;
}
namespace directory {
class DirectoryUser;
class Website;
} // namespace directory
namespace newscore {
class cNewsAudio;
class cNewsBulletin;
class cNewsStory;
} // namespace newscore
namespace zipfile {
class ZipReader;
}

namespace desk {
class Form;
}

namespace desk::Desk4_FN {

// Put the item first in its recently used list and rebuild that submenu;
// nothing happens without a logged-on user or for reference 0 / an empty cart.
void AddToMRUStories(int32_t StoryReference);
void AddToMRUAudio(const QString &Cart);
void AddToMRUContacts(int32_t ContactReference);
void AddToMRUWebsites(int32_t WebsiteReference);

// --- Stories (Desk4_FN_Stories.cpp) ---
// The window showing the story (re-activated), or a new one in a free slot;
// null when refused or no story is given.
Form *OpenStory(const std::shared_ptr<newscore::cNewsStory> &story);
// A window with a new story; a negative category keeps the new story's own.
Form *NewStory(int16_t category);
// True while any story window slot is in use.
bool StoryWindowsOpen();
// The story window of a slot in use, by its Tag; the window calls
// StoryWindowUnloaded with its Tag when it unloads, which frees the slot.
Form *StoryWindow(int slot);
void StoryWindowUnloaded(const QString &Tag);

// --- Audio (Desk4_FN_Audio.cpp) ---
Form *OpenAudio(const std::shared_ptr<newscore::cNewsAudio> &audio);
// The built-in editor window for the cart, or null (refused, or edited in
// the external editor).
Form *OpenAudioEditor(audiostore::IAudioCallback *callbackForm, const QString &cart);
// An editor on a new cart: an empty cart becomes the next free personal one
// and comes back through `cart`; category -1 is the user's default.
Form *NewAudio(audiostore::IAudioCallback *callbackForm, int16_t category, QString &cart);
// Imports a file (chosen by the person when empty) as a new audio item;
// category 0 is the user's default. A cart holding audio keeps it unless
// `replaceAudio` says the person agreed to replace it.
bool ImportFileAsNewAudio(QString &cart, int16_t category, const QString &fileName, zipfile::ZipReader *unzipper,
                          bool replaceAudio = false);

// --- External audio editing (Desk4_FN_ExternalEditor.cpp) ---
// Edits the cart's audio in the person's audio editor program, the main
// window disabled until the program ends. True when the program was run
// (whatever became of the file), False when it stopped before.
bool EditAudioExternally(const QString &cart);

// --- Studio keys (Desk4_FN_Keys.cpp) ---
// The shared keys of the studio windows: F1 to F16 go to the players (with
// the item of `cart` when Alt is held), the digits play or cue the instant
// carts where `allowInstantCarts`, Ctrl+Shift+Insert starts a quick
// recording. Windows virtual-key codes and shift bits (1 Shift, 2 Ctrl,
// 4 Alt). 0 when the key was used, else the key code for the window.
// `flag` only shows in the trace.
int16_t ProcessGlobalKey(int16_t keyCode, int16_t shift, const QString &cart, bool allowInstantCarts, bool flag);
// The support package's extra files from here: none.
QStringList GetSupportFileExtraFiles();
// The caret to the start of the editor's text; nothing without an editor.
void MoveCaretToStart(QTextEdit *editor);

// --- Bulletins (Desk4_FN_Bulletins.cpp) ---
// Category 0 is the user's default bulletin category.
Form *NewBulletin(int16_t category);
Form *OpenBulletinEditor(const std::shared_ptr<newscore::cNewsBulletin> &bulletin);
// The latest changed bulletin in the editor, or a new one when there is none.
Form *OpenLatestBulletin();
Form *OpenBulletinDisplay(const std::shared_ptr<newscore::cNewsBulletin> &bulletin);

// --- Directory entries (Desk4_FN_Directory.cpp) ---
// Category above 0 is given to the new contact.
Form *NewContact(int16_t category);
Form *OpenContact(const std::shared_ptr<directory::DirectoryUser> &contact);
Form *NewWebsite();
Form *OpenWebsite(const directory::Website *site);
// Follows a link in a web-site window of its own; `Cancel` is set so the
// caller's own browser does not follow it.
void OpenURL(const QString &address, bool &Cancel);
// Shows a page of the manual: in the web-site window that shows the manual
// already, else in a new one; null when no window may open.
Form *OpenHelpAddress(const QString &address);

// --- Placement (Desk4_FN_Placement.cpp) ---
// Places a window in the main window's client area: the whole area, or with
// the user's OpenWindowsTiled preference the right and left halves in turn.
void PositionNewWindow(Form *window);

// Back to the state of a new run: no story slots, the next tiled window on
// the right, no bulletin opening.
void ResetDispatcher();

} // namespace desk::Desk4_FN
