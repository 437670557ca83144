#pragma once
// The image combo box of the system: a drop-down list, editable or not,
// whose entries carry a text, an item number (the entry's item data) and a
// picture, either given or named by a key of the image list the box is
// given. The category and priority lists of the item windows and the
// category chooser use it; their handlers read the item number of the
// chosen entry.
//
// With key searching on (the default) typing jumps to the entry that begins
// with the typed text (an editable box completes the text from the
// entries); with it off, typing chooses nothing.

#include "icons/ImageList.h"

#include <QComboBox>
#include <QImage>

namespace ql {

class uComboImageBox : public QComboBox {
    Q_OBJECT
public:
    explicit uComboImageBox(QWidget *parent = nullptr);

    // The image list the entries' keys name; not owned, may be null.
    const ql::ImageList *imageList() const { return m_images; }
    void setImageList(const ql::ImageList *images) { m_images = images; }

    // Empties the list.
    void Clear() { clear(); }
    // Adds an entry; its picture is the image list's image of that key (none
    // when the list lacks it), or the picture given.
    void AddItem(const QString &text, int itemNumber, const QString &imageKey = {});
    void AddItem(const QString &text, int itemNumber, const QImage &picture);
    // The index of the chosen entry, -1 when none is chosen.
    int ChosenIndex() const { return currentIndex(); }
    // The item number of the entry at `index`, or `none` when there is no
    // such entry.
    int ItemNumber(int index, int none = -1) const;
    // The item number of the chosen entry, or `none` when nothing is chosen.
    int SelectedItemNumber(int none = -1) const { return ItemNumber(currentIndex(), none); }
    // Chooses the entry holding that item number; nothing chosen when none
    // does.
    void SelectItemNumber(int itemNumber);

    // Set after making the box editable (an editable box starts with its
    // own completion).
    bool keysearching() const { return m_keySearching; }
    void setKeysearching(bool on);
    // The host's own value.
    QString Tag;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void updateCompleter();

    const ql::ImageList *m_images = nullptr;
    bool m_keySearching = true;
};

} // namespace ql
