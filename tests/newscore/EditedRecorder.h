#pragma once
// Records the values an item's edited event carries, in order.

#include <QList>
#include <QObject>

template <typename Item, typename Signal> struct EditedRecorder {
    QList<bool> values;
    EditedRecorder(Item *item, Signal signal)
    {
        QObject::connect(item, signal, item, [this](bool edited) { values.append(edited); });
    }
    qsizetype count() const { return values.size(); }
    void clear() { values.clear(); }
};
