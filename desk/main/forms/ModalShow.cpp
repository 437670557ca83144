#include "ModalShow.h"

#include <QDialog>

namespace desk {

namespace {
ModalShower &shower()
{
    static ModalShower current;
    return current;
}
} // namespace

int ShowModal(QDialog &dialog)
{
    if (shower())
        return shower()(dialog);
    return dialog.exec();
}

ModalShower setModalShower(ModalShower replacement)
{
    ModalShower previous = std::move(shower());
    shower() = std::move(replacement);
    return previous;
}

} // namespace desk
