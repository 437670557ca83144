#pragma once
// Bringing an audio file into a cart (DuzoRazAudio::ImportAudioFile): the
// file's audio becomes the cart's file, converted through the store's copier
// when the store's format asks for it; the cart's item takes the file's
// details, its type, format and lengths. A damaged file is refused before
// anything is written. The new audio is written beside the cart's file as a
// store temporary, with the cart's details already in it, and the store puts
// it in place and writes the catalogue in one step that holds the cart's row
// (DuzoRazAudio::commitImport), so a failure, a refusal or a crash leaves the
// cart as it was or whole.

#include "audiostore/CartFileCopier.h"
#include "audiostore/OutsideTiming.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace audiostore {

class CarriedDetails;
class DuzoRazAudio;
class HDItem;

class CartImporter {
public:
    CartImporter(DuzoRazAudio &store, std::shared_ptr<CartFileCopier> copier);

    bool Import(const QString &cart, const QString &file, int32_t flags, const QString &sourcePath,
                const QString &metadata);
    // Details that came with the file from elsewhere (a transport file's
    // description): the fields and timing points' actions they hold (never
    // the audio file's own fields) go onto the cart after the details the
    // file carries, the timing held within the new audio. Null: none.
    void setCarriedDetails(std::shared_ptr<const CarriedDetails> details) { m_carried = std::move(details); }
    // The cart's state (DuzoRazAudio::CartState) the person decided on: the
    // audio goes in only while the cart still holds it.
    void setSeenState(QString seen) { m_seen = std::move(seen); }
    QString error() const { return m_error; }
    int32_t errorNumber() const { return m_errorNumber; }

    // The length in seconds the file's headers give (a WAV file's data, an
    // MP3 file's frame count): quick; -1 for a file without audio.
    static float MeasuredLength(const QString &file);
    // Keeps the item's timing points, of every detail set and the loop,
    // within `length` seconds (details that came with audio of another
    // length, or from outside): a point outside is dropped as `timing` says.
    static void FitTiming(HDItem &item, float length, const OutsideTiming &timing = OutsideTiming());

    // Sets the item's fields named by "Name=Value" pairs separated by blanks
    // (the store's column names: ContentTypeNumber, CategoryNumber, Title,
    // ...); unknown names are skipped, and so is a real value that is no
    // finite number.
    static void ApplyMetadata(HDItem &item, const QString &metadata, const OutsideTiming &timing = OutsideTiming());

private:
    bool fail(int32_t number, const QString &text);
    // The audio of `file` as a new store temporary beside `target`: copied,
    // converted or moved there. "" on failure.
    QString freshAudio(const QString &file, const QString &target, const audiofile::AudioFormat *convertTo, bool move);

    DuzoRazAudio &m_store;
    std::shared_ptr<CartFileCopier> m_copier;
    std::shared_ptr<const CarriedDetails> m_carried;
    std::optional<QString> m_seen;
    QString m_error;
    int32_t m_errorNumber = 0;
};

} // namespace audiostore
