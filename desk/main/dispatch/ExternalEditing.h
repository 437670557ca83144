#pragma once
// What editing a cart's audio in the person's own audio editor program takes,
// shared by the main window's command and the built-in editor's button: the
// choice of the program, letting the players go of the cart, running the
// program until it ends, and taking the details it left in the file.

#include <QString>
#include <cstdint>

class QWidget;

namespace audiostore {
class HDItem;
class RunAudioSettings;
} // namespace audiostore

namespace desk::ExternalEditing {

// A file of more than this many bytes holds what the editor saved; one of
// fewer is the empty template it was given.
inline constexpr qint64 kEditedFileBytes = 100;
// Empties a cart without the store's delete events.
inline constexpr int32_t kQuietDeleteFlags = -32768;
// The run time's "Path/File access error".
inline constexpr int32_t kPathFileAccessError = 75;

enum class EditorChoice {
    Chosen,    // the settings name a program (perhaps one that is missing)
    NoneFound, // none is set and none was found on this computer
    Declined,  // none is set and the one found was declined
};

// Offers an editor found on this computer when none is set or the one set
// has gone; an accepted one is kept in the settings and saved for the
// current profile.
EditorChoice ChooseEditor(audiostore::RunAudioSettings *settings);

// Unloads the cart from every player that holds it, playing or not.
void UnloadFromPlayers(const QString &cart);

// Runs the program with the file as its only argument and waits for it to
// end, however long the person edits, with `window` (when given) taking no
// input meanwhile. Events are handled while it runs.
void RunAndWait(const QString &program, const QString &file, QWidget *window);

// An extro is taken while, to a millisecond, it does not lie beyond the end
// of entry 1's audio.
bool ExtroWithinEnd(float extro, float end);

// Copies the details an edited file carries: the length and audio start and
// end always, the lines when not empty, the points and loop when above 0,
// the extro only within the audio end; the intro middle only when asked.
void CopyFileDetails(const audiostore::HDItem &from, audiostore::HDItem &to, bool withIntroMid);

} // namespace desk::ExternalEditing
