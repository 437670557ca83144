#pragma once
// Every loaded window of the main program in load order, hidden ones
// included, as the design's Forms collection: the shut-down walks it from the
// last to the first, the close of the item windows picks the MDI children.
#include <QList>
#include <QString>

namespace desk {

class Form;

namespace Forms {
int Count();
// 0-based, in load order.
Form *Item(int index);
QList<Form *> All();
// The first loaded window of that name, or null.
Form *Find(const QString &name);
// Used by Form itself.
void Add(Form *form);
void Remove(Form *form);
} // namespace Forms

} // namespace desk
