#include "Forms.h"

#include "Form.h"

namespace desk::Forms {

namespace {
QList<Form *> &loaded()
{
    static QList<Form *> forms;
    return forms;
}
} // namespace

int Count() { return int(loaded().size()); }

Form *Item(int index) { return index >= 0 && index < loaded().size() ? loaded().at(index) : nullptr; }

QList<Form *> All() { return loaded(); }

Form *Find(const QString &name)
{
    for (Form *form : loaded())
        if (form->Name().compare(name, Qt::CaseInsensitive) == 0)
            return form;
    return nullptr;
}

void Add(Form *form)
{
    if (!loaded().contains(form))
        loaded().append(form);
}

void Remove(Form *form) { loaded().removeAll(form); }

} // namespace desk::Forms
