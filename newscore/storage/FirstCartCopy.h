#pragma once
// The story details copied into a story's first cart when the database asks
// for it (UpdateAudioWithStoryDetails): the cart's title becomes the story's,
// its artist and description lines are emptied, its content type becomes
// "News", its notes the story's plain text; a cart without a valid length is
// given 0. The story save runs it once the story is stored, with no news
// database transaction open (the store's "saved" event reaches the news
// database object at once).

#include <QString>

namespace audiostore {
class DuzoRazAudio;
}

namespace newscore::FirstCartCopy {

// Copies into `cart`. A cart the store does not hold is left alone (true).
// False, with the store's reason in `error`, when the store refused the save.
bool Copy(audiostore::DuzoRazAudio &store, const QString &cart, const QString &title, const QString &plainBody,
          QString *error);

} // namespace newscore::FirstCartCopy
