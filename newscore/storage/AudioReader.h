#pragma once
// Makes audio item objects: new ones with the logged-on user's defaults, and
// stored ones from [Audio] rows; finds the row of a cart; and hands the story
// list the rows it draws its audio lines from. Every object and row set
// handed out belongs to the caller; nothing is cached, so every call reads
// the shared database afresh.
//
// Dates are stored in UTC and handed out as local OLE dates; NULL (and the
// zero date) leave an item's date at 0 (no date). The display rows are
// handed out raw, their dates in UTC: the list converts them itself.
//
// Cart numbers are looked up in the audio store's one form (StoredCartNumber.h),
// so "123" finds the row of cart "00123".

#include "ListQuery.h"
#include "StorageContext.h"

#include "database/Query.h"

#include <QString>
#include <QVariantList>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace newscore {

class cNewsAudio;

class AudioReader {
public:
    using AudioPtr = std::shared_ptr<cNewsAudio>;

    explicit AudioReader(StorageContext context)
        : m_context(std::move(context))
    {
    }

    // A new, unsaved audio item (Reference 0) reporting Edited: local audio
    // (category 100), or the user's "AudioDefaultCategory" when that is a
    // category number above 0; the user's name as its author. With nobody
    // logged on: no author, category 100.
    AudioPtr NewAudio() const;

    // The stored item, not edited; null for a reference of 0 or less, no
    // open database or no such row. Throws EngineError when the query fails.
    AudioPtr Audio(int32_t reference) const;

    // The Reference of the cart's row; 0 for an empty cart number, no open
    // database, no row, or a query that fails.
    int32_t ReferenceByCart(const QString &hdReference) const;

    // [Reference], [Category], [Title], [HDReference], [Created],
    // [LastModified] of the rows the caller's fragments choose: `where` and
    // `order` without their keywords (either may be empty), `values` bound
    // to their "?" marks in order. A query that fails is reported ("reading
    // the Audios for Display from the database", unless SilentMode) and
    // gives nothing; so does a missing connection.
    std::optional<database::Query> DisplayRows(const QString &where, const QString &order,
                                               const QVariantList &values) const;

    // The same rows as the filter (of kind nitAudio) chooses, in its order,
    // read from `source` as they arrive; failures reported as above, and a
    // reading cut short tells so (ListReading).
    std::optional<ListReading> DisplayRows(const ItemListFilter &filter, const ListSource &source) const;

    // The one row [Reference], [Category], [Title], [OutCue], [HDReference],
    // [Created], [LastModified] of an item, standing on that row; nothing
    // for a reference of 0 or less, no open database or no such row. Throws
    // EngineError when the query fails.
    std::optional<database::Query> DisplayRow(int32_t reference) const;

    // The item of the row the query stands on (after next() answered true),
    // starting from a new item's defaults and not edited. A column the row
    // lacks, or whose value does not convert, leaves its member as it was.
    AudioPtr Record(const database::Query &row) const;

private:
    StorageContext m_context;
};

} // namespace newscore
