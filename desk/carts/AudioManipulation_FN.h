#pragma once
// Cart routines of the main program over the run's directory and audio
// store (desk::programObjects()): whether a user may edit a cart, the next
// free cart of the user's personal edit area, and importing an audio or
// transport file into a cart. A user may edit the carts of the personal edit
// area (directory::UserCartRights), or every cart when exempt from cart
// rights. The routines keep no state between calls.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace directory {
class Directory;
class DirectoryUser;
} // namespace directory

namespace zipfile {
class ZipReader;
}

namespace audiostore {
class HDItem;
}

namespace AudioManipulation_FN {

// Whether the user may stop a playing cart player: the audio settings'
// player-stop value 0 allows it, 1 forbids it, 255 leaves it to the
// logged-on user's "PlayerStopLock" (allowed when nobody is logged on);
// any other value, or no audio settings, forbids it.
bool GetPlayerStopPolicy();
// Loads the item's play list from the audio store into player
// `PlayerNumber` (0: the first closed player) and cues its first entry. The
// player's number, or 0 when there is no such player, no list, or the list
// cannot be loaded (the player is then stopped again).
int16_t QuickCueHDItemsListFromHDItem(const audiostore::HDItem &item, int16_t PlayerNumber);
// Quick cue, then starts the list: the player's number, 0 when it did not
// start.
int16_t QuickPlayHDItem(const audiostore::HDItem &item, int16_t PlayerNumber);
// Plays the stored cart in a free player, as the browsers' play key does;
// nothing without players, a store or such a cart.
void PlayStoredCart(const QString &Cart);

// For the run's directory (desk::programObjects()); False without one.
bool CanEditCart(const QString &Cart, bool ShowMessage);
// For the directory's current user; False for an empty cart text, no
// directory or nobody logged in.
bool CanEditCartInDirectory(const directory::Directory *directory, const QString &Cart, bool ShowMessage);
// For the user: the cart text's numeric value, rounded to a whole number,
// tested against the user's rights. A refusal with ShowMessage shows
// "You are not allowed to edit cart " and the cart text as given.
bool CanUserEditCart(const directory::DirectoryUser *user, const QString &Cart, bool ShowMessage);

// Takes the first free cart of the logged-on user's personal edit area: one
// the store gives as empty (and keeps for this workstation until it is
// filled or let go) and no news audio item names; otherwise "" after telling
// the person there is no free cart left there. "" without a message when
// there is no directory, nobody logged in or no audio store.
QString GetNextFreePersonalCart();
// The cart GetNextFreePersonalCart would take now, only looked at (for a
// proposal or a jump); the same message when there is none.
QString FindNextFreePersonalCart();
// Whether a news audio item names the cart: the main program, which holds
// the news database, gives it (none: no cart is named).
using NewsCartCheck = std::function<bool(const QString &cart)>;
void setNewsCartCheck(NewsCartCheck check);

// Whether the caller's players are playing audio; empty when the caller has
// no players to ask.
using AudioPlayingQuery = std::function<bool()>;

// Imports an audio or transport (zip) file into the cart of the run's audio
// store; the cart comes back in the store's one form. An empty FileName lets
// the person choose the file (the last folder is remembered for the person).
// A transport file is unpacked with `Unzipper`, whose progress the caller
// follows, or, when none is given, with a reader of its own under the zip
// status window. `ImportOption` applies `Metadata` (name=value pairs
// separated by blanks) to the cart. 1 when imported, 0 when nothing was: the
// chooser cancelled, a format that cannot be imported (with a warning), a
// missing or empty file, the compressed-file question answered No, or a
// failed import (with its reason). A cart that already holds audio keeps it
// unless `ReplaceAudio` says the person has agreed to replace it.
int16_t ImportFileIntoCart(QString &Cart, const QString &FileName, const AudioPlayingQuery &AudioPlaying,
                           zipfile::ZipReader *Unzipper, bool ImportOption, const QString &Metadata,
                           bool ReplaceAudio = false);

// The item data a file imported as a new audio item gets: content type 18
// in the category.
QString NewAudioItemData(int16_t Category);

// Looks the artist (or the title) up with the audio store's artist (title)
// search address, its "<ARTIST>" and "<ARTISTNAME>" ("<TITLE>" and
// "<ITEMTITLE>") replaced, in any case, by the text percent-encoded, and
// shows the page read-only in a new quick web browser window or the
// program's one, captioned with the encoded text. False, opening nothing,
// for a text of blanks or without an audio store.
bool LookUpArtistOnWeb(const QString &Text, bool NewWindow);
bool LookUpTitleOnWeb(const QString &Text, bool NewWindow);
// What shows a look-up page (the browser area installs it); without one the
// person is told the browser is not available. Gives back the one replaced.
using WebPageShower = std::function<void(const QString &Caption, const QString &URL, bool NewWindow)>;
WebPageShower setWebPageShower(WebPageShower show);
// Shows a page read-only under the caption, as the look-ups do; False,
// after saying so, when no browser is installed.
bool ShowWebPage(const QString &Caption, const QString &URL, bool NewWindow);

// The kind of item a file to import holds: 7 a song, with the category
// number (an audio file whose details name the content type numbered 1, or
// a transport file whose description holds "/orvella/song"), 3 a link (any
// other audio file with details, or "/orvella/link"), 0 when it cannot be
// told: a missing or empty file, another extension, an audio file without
// details, a transport file without either description or one that is
// refused (an entry naming a place outside it). A transport file's
// descriptions are unpacked into a temporary folder of their own, removed
// again in every case. `Silent` keeps a failure to make the folder out of a
// message box.
int32_t GetItemTypeFromAudioFile(const QString &FileName, bool Silent, bool &IsTransportFile, int32_t &Category);

// BrowseForCart, which shows the main program's cart browser window, is
// declared with the main program's windows (dispatch/CartBrowsing.h).

} // namespace AudioManipulation_FN
