// Checking and unchecking the story's destinations: a check applies to the
// destination and to everything below it in the destination tree, and the
// story gains or loses them, the children before their parent.
#include "frmStory.h"

#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"

#include <QSignalBlocker>
#include <QTreeWidget>

namespace desk {

void frmStory::lvwDestinations_ItemCheck(QTreeWidgetItem *Item)
{
    const std::shared_ptr<newscore::cNewsDB> db = newsDB();
    if (!Item || !db || !db->Destinations())
        return;
    bool ok = false;
    const int number = Item->data(0, Qt::UserRole).toString().mid(1).toInt(&ok);
    if (!ok)
        return;
    const auto destination = db->Destinations()->FindItem(int16_t(number));
    if (!destination)
        return;
    SetDestinationChecked(destination, Item->checkState(0) == Qt::Checked);
}

void frmStory::SetDestinationChecked(const directory::DirectoryTree::Ptr &Item, bool Checked)
{
    if (!Item)
        return;
    const QString key = QStringLiteral("c") + QString::number(Item->ItemNumber());
    if (QTreeWidgetItem *row = FindRow(lvwDestinations, key)) {
        // The window's own checks are not the person's clicks.
        const QSignalBlocker quiet(lvwDestinations);
        row->setCheckState(0, Checked ? Qt::Checked : Qt::Unchecked);
        const int sent = ColumnIndex(lvwDestinations, QStringLiteral("SENT"));
        if (sent >= 0)
            row->setText(sent, Checked ? QStringLiteral("Pending") : QString());
    }
    for (int16_t child = 1; child <= Item->ChildCount(); ++child)
        SetDestinationChecked(Item->Child(child), Checked);
    if (!mclsStory)
        return;
    if (Checked)
        mclsStory->AddDestinationByNumber(Item->ItemNumber());
    else
        mclsStory->RemoveDestination(Item->ItemNumber());
}

} // namespace desk
