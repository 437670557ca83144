#pragma once
// The one interface through which a news item is handled without knowing its
// kind: a bulletin's running order holds its items as iNewsItem, and the
// lists, the bulletin editor and the database's lock, move and history
// routines read kind, key, title, category and lock through it.
//
// Used on its own it keeps Title, Category and Locked as plain fields,
// answers ItemType nitUnknown and Reference 0, and ResetDates and
// ClearReference do nothing. Setting Locked never marks an item edited: for a
// story or an audio item it is the item's lock inside the bulletin holding it,
// not the story's own lock bit.
//
// ClearReference followed by ResetDates turns an item into an unsaved copy.

#include "newscore/items/NewsItemTypes.h"

#include <QObject>
#include <QString>
#include <cstdint>

namespace newscore {

class iNewsItem : public QObject {
    Q_OBJECT
public:
    explicit iNewsItem(QObject *parent = nullptr) : QObject(parent) {}
    ~iNewsItem() override = default;

    virtual QString Title() const { return m_title; }
    virtual void setTitle(const QString &title) { m_title = title; }
    virtual int16_t Category() const { return m_category; }
    virtual void setCategory(int16_t category) { m_category = category; }
    bool Locked() const { return m_locked; }
    void setLocked(bool locked) { m_locked = locked; }
    virtual enNewsItemType ItemType() const { return nitUnknown; }
    virtual void ResetDates() {}
    virtual void ClearReference() {}
    virtual int32_t Reference() const { return 0; }

private:
    QString m_title;
    int16_t m_category = 0;
    bool m_locked = false;
};

} // namespace newscore
