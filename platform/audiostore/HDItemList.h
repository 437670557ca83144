#pragma once
// An ordered list of carts' items: a story's carts, a play list. Positions
// are 1-based. Changed is raised after every change of the list, also
// through its methods, so the story holding the list can mark itself edited.

#include "audiostore/HDItem.h"

#include <QList>
#include <QObject>
#include <memory>

namespace audiostore {

class HDItemList : public QObject {
    Q_OBJECT
public:
    explicit HDItemList(QObject *parent = nullptr);

    int16_t Count() const { return int16_t(m_items.size()); }
    // The item at a position; nothing outside 1 .. Count.
    std::shared_ptr<HDItem> Item(int position) const;

    // Appends an item (or puts it before `position` when that is 1 .. Count).
    // The further values the callers pass: `playCount` (how often the entry
    // plays, 1), `position` (0: at the end), `key` (the entry's own key,
    // empty for none; kept but not used by the list), `flags` (0) and
    // `raiseChanged` (false adds without raising Changed, for a list being
    // filled from storage). False, adding nothing, for no item.
    bool Add(std::shared_ptr<HDItem> item, int32_t playCount = 1, int32_t position = 0, const QString &key = {},
             int32_t flags = 0, bool raiseChanged = true);
    // Replaces the entry at a position; false outside 1 .. Count or for no item.
    bool Replace(int position, std::shared_ptr<HDItem> item, bool raiseChanged = true);
    // Removes the entry at a position; later entries move up.
    bool Remove(int position);
    void Clear();

    // The summed length of the carts that hold audio, in seconds.
    float TotalDuration() const;
    float AudioLength() const { return TotalDuration(); }

    // Entry details the add operation was given.
    int32_t PlayCount(int position) const;
    QString Key(int position) const;

signals:
    void Changed();

private:
    struct Entry {
        std::shared_ptr<HDItem> item;
        int32_t playCount = 1;
        QString key;
    };
    QList<Entry> m_items;
};

} // namespace audiostore
