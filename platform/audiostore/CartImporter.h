#pragma once
// Bringing an audio file into a cart (DuzoRazAudio::ImportAudioFile): the
// file's audio becomes the cart's file, converted through the store's copier
// when the store's format asks for it; the cart's item takes the file's
// details, its type, format and lengths, and is saved. The cart's old file is
// put aside until the save has succeeded, so a failure leaves the cart as it
// was. Works through the store's public operations only.

#include "audiostore/CartFileCopier.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace audiostore {

class DuzoRazAudio;
class HDItem;

class CartImporter {
public:
    CartImporter(DuzoRazAudio &store, std::shared_ptr<CartFileCopier> copier);

    bool Import(const QString &cart, const QString &file, int32_t flags, const QString &sourcePath,
                const QString &metadata);
    // Details that came with the file from elsewhere (a transport file's
    // description): every field but the audio file's own, and the timing
    // points' actions, go onto the cart after the details the file carries,
    // the timing held within the new audio. Null: none.
    void setCarriedDetails(std::shared_ptr<const HDItem> details) { m_carried = std::move(details); }
    QString error() const { return m_error; }
    int32_t errorNumber() const { return m_errorNumber; }

    // Sets the item's fields named by "Name=Value" pairs separated by blanks
    // (the store's column names: ContentTypeNumber, CategoryNumber, Title,
    // ...); unknown names are skipped.
    static void ApplyMetadata(HDItem &item, const QString &metadata);

private:
    bool fail(int32_t number, const QString &text);
    bool placeAudio(const QString &file, const QString &target, const audiofile::AudioFormat *convertTo, bool move,
                    QString *placed);

    DuzoRazAudio &m_store;
    std::shared_ptr<CartFileCopier> m_copier;
    std::shared_ptr<const HDItem> m_carried;
    QString m_error;
    int32_t m_errorNumber = 0;
};

} // namespace audiostore
