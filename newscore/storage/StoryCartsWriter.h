#pragma once
// The cart list of a saved story in [StoriesAudio], and an [Audio] row for
// each of its carts that the news system may alter and that has none yet.
//
// The stored rows are taken in Position order and overwritten with the
// story's carts in turn, keeping their positions; carts beyond the stored
// rows get rows after the highest position, rows beyond the story's carts
// are removed. An existing [Audio] row is never changed: a cart shared by
// several stories keeps the details of the story saved first with it.

#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>

namespace database {
class Connection;
}

namespace newscore::StoryCartsWriter {

struct Cart {
    QString number;         // in the audio store's one form
    bool alterable = false; // the news system may alter it (it gets an [Audio] row)
    float extro = 0;        // its extro time, the new [Audio] row's duration
};

// The story's details that a new [Audio] row takes.
struct AudioDetails {
    QString title;
    QString titleSoundEx; // "" when the database keeps no title codes
    QVariant category;    // the first audio category (NULL when there is none)
    QString outCue;
    QString author;
};

// False when a statement failed (the connection says why); run it inside
// the save's transaction.
bool Write(database::Connection &connection, int32_t storyReference, const QList<Cart> &carts,
           const AudioDetails &details);

} // namespace newscore::StoryCartsWriter
