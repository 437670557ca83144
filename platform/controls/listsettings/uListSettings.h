#pragma once
// The grouped check list of the settings dialogs: captioned groups, each with
// check items that have a key, a caption and a state (0 clear, 1 ticked,
// 2 greyed). Items are read back and set by their keys; every change of an
// item's state, by the person or by a call, raises ItemChanged.
//
//   uListSettings list;
//   QTreeWidgetItem *group = list.AddGroup("SOUNDEX", "Save SoundEx for:");
//   list.AddItem(group, "SoundEx.Title", "For the title.", 1);
//   bool on = list.ItemState("SoundEx.Title") != 0;

#include <QString>
#include <QTreeWidget>

namespace controls {

class uListSettings : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int kKeyRole = Qt::UserRole;

    explicit uListSettings(QWidget *parent = nullptr);

    void Clear();
    // A group headed by its caption; the item answered is where its items go.
    QTreeWidgetItem *AddGroup(const QString &key, const QString &caption);
    // A check item under the group (null: at the top level).
    QTreeWidgetItem *AddItem(QTreeWidgetItem *group, const QString &key, const QString &caption, int state);
    // The state of the item with that key (0, 1 or 2); -1 for no such item.
    int ItemState(const QString &key) const;
    // Sets the state of the item with that key; false for no such item.
    bool setItemState(const QString &key, int state);
    // The item with that key (a group or a check item), or null.
    QTreeWidgetItem *FindItem(const QString &key) const;

signals:
    void ItemChanged(const QString &key, int state);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_filling = false;
};

} // namespace controls
