#pragma once
// What a cart held before a recording emptied it: its item and a second
// name of its audio file (a hard link, else a copy, as a store temporary
// beside it). A recording whose input gave nothing puts it back, so a dead
// microphone never costs the cart it was to replace; a recording that ends
// any other way lets it go. A crash leaves only a store temporary, which
// the store removes when it next opens.

#include <QString>
#include <memory>

namespace audiostore {
class DuzoRazAudio;
class HDItem;
} // namespace audiostore

namespace AudioPlayer_FN {

class CartBeforeRecording {
public:
    // Keeps what the cart holds now (nothing for a cart without a catalogue
    // entry or audio). False when its audio could not be kept.
    bool keep(audiostore::DuzoRazAudio &store, const QString &cart);
    // Puts the cart back as it was kept (the recording's entry and file are
    // replaced); false, with the store's error, when it could not.
    bool restore(audiostore::DuzoRazAudio &store);
    // Forgets what was kept and removes the second name of its audio.
    void release();
    const QString &cart() const { return m_cart; }

    ~CartBeforeRecording() { release(); }

private:
    QString m_cart;
    std::shared_ptr<audiostore::HDItem> m_item; // null: the cart had no entry
    QString m_audio;                            // "" : it had no audio
};

} // namespace AudioPlayer_FN
