#pragma once
// Records the values an item's edited event carries, in order, for as long as
// the recorder lives (the item may outlive it).

#include <QList>
#include <QObject>

template <typename Item, typename Signal> struct EditedRecorder {
    QList<bool> values;
    EditedRecorder(Item *item, Signal signal)
        : m_connection(QObject::connect(item, signal, item, [this](bool edited) { values.append(edited); }))
    {
    }
    ~EditedRecorder() { QObject::disconnect(m_connection); }
    EditedRecorder(const EditedRecorder &) = delete;
    EditedRecorder &operator=(const EditedRecorder &) = delete;
    qsizetype count() const { return values.size(); }
    void clear() { values.clear(); }

private:
    QMetaObject::Connection m_connection;
};
