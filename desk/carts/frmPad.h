#pragma once
// The pad window, "Pad": the program's one window around the workstation's
// pad of carts. It gives the pad the run's audio store, players and user,
// answers the pad's request for a cart with the cart browser window, takes
// stories and audio items dragged onto the pad (their carts go onto it) and
// passes keys to the main program's global keys. The main window shows it
// (DisplayDockedPad) and unloads it; the window keeps between 3480 and 4575
// twips wide and between 3675 and 20000 high.

#include "forms/Form.h"
#include "interfaces/IfrmPad.h"

#include <QMimeData>
#include <QWidget>

namespace newscore {
class cNewsDB;
}
namespace controls {
class uPad;
}

namespace desk {

class frmPad : public QWidget, public Form, public IfrmPad {
    Q_OBJECT
public:
    explicit frmPad(QWidget *owner = nullptr);
    ~frmPad() override;

    controls::uPad *ctlPad;

    // The pad's requests, as the window answers them.
    void ctlPad_BrowseForCart(QString &Cart);
    void ctlPad_OLEDragOver(int Position, const QMimeData *Data, int &Effect, int Button, int Shift, float X,
                            float Y, int State, bool &Handled);
    void ctlPad_OLEDragDrop(int Position, const QMimeData *Data, int &Effect, int Button, int Shift, float X,
                            float Y, bool &Handled);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The dropped item's carts onto the pad at `Position`; throws what the
    // news database raises while reading the item.
    void dropItem(newscore::cNewsDB &db, int Position, int32_t reference, int32_t itemType, int &Effect);
};

} // namespace desk
