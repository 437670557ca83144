#pragma once
// The pad: a numbered list of slots, each holding a cart of the audio store
// (shown by its number, title and length), the text "<PAUSE>" or nothing.
// The story window keeps a story's carts on one, the pad window is the
// workstation's scratch list, and a bulletin sends its carts to it.
//
// Slots are numbered from 1. Every member that changes the slots raises
// ItemsChanged once when it is done, whether or not it redraws; a change
// made without redraw shows after EndUpdate or Redraw. A cart the store
// cannot give (not a cart number of the store) is never placed.
//
// Drags: the host hears of every drag over and every drop with the slot
// under the pointer (ItemCount() + 1 below the last slot) and may handle
// it; a drop the host leaves is the pad's own: a cart's drag text puts that
// cart before the slot (or after the last). The pad reads drag texts with
// the reader its host gives it (the system's one reader of drag texts).

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QMimeData;
class QTableWidget;
class QToolButton;

namespace audiofile {
class AudioFormat;
}

namespace audiostore {
class DuzoRazAudio;
class HDItem;
class HDItemList;
class Players;
} // namespace audiostore

namespace controls {

class uPad : public QWidget {
    Q_OBJECT
public:
    // The text of a pause entry.
    static const QString kPause;

    explicit uPad(QWidget *parent = nullptr);
    ~uPad() override;

    // Where the carts come from and what plays them (not owned; may be
    // none: then nothing is placed, or played).
    std::shared_ptr<audiostore::DuzoRazAudio> DuzoRazAudio() const { return m_store; }
    void setDuzoRazAudio(std::shared_ptr<audiostore::DuzoRazAudio> store) { m_store = std::move(store); }
    audiostore::Players *Players() const;
    void setPlayers(audiostore::Players *players);
    // The login name of the directory's current user ("" for none).
    QString DirectoryUser() const { return m_user; }
    void setDirectoryUser(const QString &user) { m_user = user; }
    // Reads the cart number of a drag's data, "" when it carries no cart.
    using CartReader = std::function<QString(const QMimeData *)>;
    void setCartReader(CartReader reader) { m_cartReader = std::move(reader); }

    // What is shown; a change shows at the next redraw.
    bool displayreferences() const { return m_showReferences; }
    void setDisplayreferences(bool on);
    bool displaytopbuttons() const { return m_showTop; }
    void setDisplaytopbuttons(bool on);
    bool displaybottombuttons() const { return m_showBottom; }
    void setDisplaybottombuttons(bool on);
    bool displayplay() const { return m_showPlay; }
    void setDisplayplay(bool on);
    bool displayloopmode() const { return m_showLoop; }
    void setDisplayloopmode(bool on);
    bool displayhookmode() const { return m_showHook; }
    void setDisplayhookmode(bool on);

    int ItemCount() const { return int(m_slots.size()); }
    // The slot's cart, null for an empty slot, a pause or no such slot.
    std::shared_ptr<audiostore::HDItem> Item(int index) const;
    // The slot's entry as text: its cart number, "<PAUSE>" or "".
    QString Entry(int index) const;

    // Puts the cart into slot `index` (a slot past the end adds slots up to
    // it) and moves `index` on to the next slot; false (nothing changed)
    // when the store cannot give the cart.
    bool PlaceHDReference(int &index, const QString &cart, bool redraw = true);
    // Empties slot `index`; the slot stays.
    void ClearItem(int &index, bool redraw = true);
    // Takes slot `index` out; the later slots move up.
    void RemoveItem(int index);
    // Takes every slot out. `final`: the host is going, so nothing is
    // raised and the pad lets go of the store and the players.
    void Clear(bool final = false);
    // After changes made without redraw.
    void EndUpdate() { Redraw(); }
    void Redraw();

    // Inserts the cart before slot `position` (after the last for a
    // position past the end) and moves `position` on past it; false when
    // the store cannot give the cart.
    bool AddHDReference(int &position, const QString &cart, bool refresh = true);
    // Appends a cart, or a pause for "<PAUSE>".
    bool AddEntry(const QString &entry, bool refresh = true);
    // Appends an item that is no cart of the store (a clip in a file of its
    // own, its reference "<CLIP>"), kept as given; false for no item.
    bool AddHDItem(std::shared_ptr<audiostore::HDItem> item, bool refresh = true);
    // Reads every cart afresh from the store (titles and lengths) and
    // redraws.
    void Refresh();
    // Appends the carts of the list in its order, then draws and reads the
    // pad afresh once: how a window hands the pad a batch of carts.
    void AddHDItems(const audiostore::HDItemList &items);

    // The slots as a list file: UTF-8 text, one entry a line (a cart number
    // or "<PAUSE>"; an empty slot is left out), written as a new file put in
    // place of the old. Loading replaces the slots; an empty file is an
    // empty pad. False when the file cannot be read or written.
    bool SaveListFile(const QString &path) const;
    bool LoadListFile(const QString &path);

    // Loop and hook switches of a slot. A slot played with its loop switch
    // repeats its cart's loop section until the player is stopped; one with
    // its hook switch starts at the hook start, its player told to stop at
    // the hook end (whoever follows the players' events stops it there).
    bool LoopMode(int index) const;
    void setLoopMode(int index, bool on);
    bool HookMode(int index) const;
    void setHookMode(int index, bool on);

    // Plays the slot's cart through the players, in a closed player (else a
    // cued one); the player's number, 0 when none took it.
    int PlayItem(int index);

    // Writes the slots' audio one after another into `file` in `format`:
    // each cart from its audio start to its audio end, a pause and an empty
    // slot giving nothing. False for a pad without audio, or when a cart's
    // audio cannot be read or the file written (an old file of the name is
    // then left as it was). `flag` is the audio engine's and changes nothing.
    bool MixDown(const QString &file, const audiofile::AudioFormat &format, bool flag = false);

    // The table of slots (for the hosts' layouts and for tests).
    QTableWidget *table() const { return m_table; }

signals:
    void HDItemMouseUp(int Index, int Button, int Shift, float X, float Y);
    // A slot was double-clicked or Enter pressed on it. Cancel comes in
    // false; left false, the pad plays the slot's cart when it shows play
    // buttons.
    void HDItemActivate(int Index, bool &Cancel);
    void ItemsChanged();
    // Effect: 0 none, 1 copy, 2 move. State: 0 enter, 1 leave (index 0,
    // no data), 2 over.
    void PadOLEDragOver(int Index, const QMimeData *Data, int &Effect, int Button, int Shift, float X, float Y,
                        int State, bool &Handled);
    void PadOLEDragDrop(int Index, const QMimeData *Data, int &Effect, int Button, int Shift, float X, float Y,
                        bool &Handled);
    // The top row's browse button asks the host for a cart; a cart left
    // in `cart` goes before the current slot.
    void BrowseForCart(QString &cart);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Slot {
        std::shared_ptr<audiostore::HDItem> item;
        bool pause = false;
        bool loop = false;
        bool hook = false;
    };

    std::shared_ptr<audiostore::HDItem> fetch(const QString &cart) const;
    bool slotAt(int index) const { return index >= 1 && index <= ItemCount(); }
    int indexAt(const QPoint &viewportPoint) const;
    void changed(bool redraw);
    void browse();
    void removeCurrent();

    std::shared_ptr<audiostore::DuzoRazAudio> m_store;
    QPointer<audiostore::Players> m_players;
    QString m_user;
    CartReader m_cartReader;
    QList<Slot> m_slots;
    bool m_showReferences = true;
    bool m_showTop = true;
    bool m_showBottom = true;
    bool m_showPlay = true;
    bool m_showLoop = true;
    bool m_showHook = true;
    QWidget *m_topRow;
    QWidget *m_bottomRow;
    QTableWidget *m_table;
};

} // namespace controls
