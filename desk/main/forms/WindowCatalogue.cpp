#include "WindowCatalogue.h"

#include <QMap>

namespace desk {

namespace {
QMap<QString, WindowCatalogue::Creator> &creators()
{
    static QMap<QString, WindowCatalogue::Creator> map;
    return map;
}
QString keyOf(const QString &kind) { return kind.toLower(); }
} // namespace

void WindowCatalogue::Register(const QString &kind, Creator creator) { creators().insert(keyOf(kind), std::move(creator)); }

bool WindowCatalogue::Has(const QString &kind) const { return creators().contains(keyOf(kind)); }

Form *WindowCatalogue::Create(const QString &kind, QWidget *owner) const
{
    const auto found = creators().constFind(keyOf(kind));
    return found == creators().constEnd() ? nullptr : (*found)(owner);
}

QStringList WindowCatalogue::Kinds() const { return creators().keys(); }

void WindowCatalogue::Clear() { creators().clear(); }

WindowCatalogue &windowCatalogue()
{
    static WindowCatalogue catalogue;
    return catalogue;
}

} // namespace desk
