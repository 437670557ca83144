#pragma once
// A drop-down list whose entries carry an icon, a text and a number: the
// image combo of the category lists. Its icons come from the image list it is
// given, by key.

#include "icons/ImageList.h"

#include <QComboBox>

namespace ql {

class ImageComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ImageComboBox(QWidget *parent = nullptr);

    // The image list the entries' keys name; not owned, may be null.
    const ql::ImageList *imageList() const { return m_images; }
    void setImageList(const ql::ImageList *images) { m_images = images; }

    // Adds an entry; its icon is the list's image of that key (none when the
    // list lacks it). The number is the entry's item data.
    void AddItem(const QString &text, int itemData, const QString &imageKey);
    // The item data of the selected entry, or `none` when nothing is selected.
    int SelectedItemData(int none = -1) const;
    // Selects the entry holding that item data; nothing selected when none does.
    void SelectItemData(int itemData);

private:
    const ql::ImageList *m_images = nullptr;
};

} // namespace ql
