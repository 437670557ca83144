// The bulletin control's rows and length: one row per bulletin position, its
// row index equal to the position, drawn from the item there; the estimated
// total length under the list; the save buttons and the host following the
// bulletin's edited reports.

#include "uBulletin.h"

#include "BulletinTitleBox.h"

#include "newscore/EngineError.h"
#include "newscore/items/cNewsAdvert.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"

#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "trace/Trace.h"
#include "utility/TimeText.h"
#include "vb/OleColour.h"

#include <QAction>
#include <QLabel>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace newscore {

namespace {

// Stands both for a position without an item and for an item whose title is empty.
const QString kEmptyTitle = QStringLiteral("<--Empty-->");
// The high bit marks an OLE system colour index instead of an RGB value, so it has to pass through
// oleColourToQColor before a palette can use it.
constexpr int32_t kWindowBackground = static_cast<int32_t>(0x80000005u);
// The list view's own error for a row that does not exist.
constexpr int32_t kIndexOutOfBounds = 35600;

// Position 3 gives "b3"; the key is kept in the row's column 0 under Qt::UserRole.
QString rowKey(int position)
{
    return QStringLiteral("b%1").arg(position);
}

} // namespace

// Rebuilds the whole list, which drops the selection, and tells the host so at the end.
// RefreshDisplay and RefreshBulletin keep the rows and only rewrite them.
void uBulletin::UpdateDisplay()
{
    qlGeneral::TraceScope trace("uBulletin", "UpdateDisplay");
    {
        const QSignalBlocker block(lvwItems);
        lvwItems->clear();
    }
    // The old index pointed into the rows just cleared.
    m_selectedIndex = 0;
    const std::shared_ptr<cNewsBulletin> bulletin = Bulletin();
    comboTitle->setEditText(bulletin->Title());

    // Positions start at 1 and each new row is appended, so position p ends up at topLevelItem(p -
    // 1); the other methods here rely on that.
    for (int16_t position = 1; position <= bulletin->NumberItems(); ++position) {
        auto *row = new QTreeWidgetItem(lvwItems);
        row->setData(0, Qt::UserRole, rowKey(position));
        const std::shared_ptr<iNewsItem> item = bulletin->NewsItem(position);
        if (item) {
            FillBulletinRow(item, row);
        } else {
            // An empty position keeps its row, so that every row's index stays
            // its position.
            const QSignalBlocker block(lvwItems);
            row->setText(0, kEmptyTitle);
        }
    }

    // A rebuilt list has no selected row.
    if (QTreeWidgetItem *selected = lvwItems->selectedItems().value(0)) {
        lvwItems_ItemClick(selected);
    } else {
        // Index 0 tells the host that no position is selected, and the list goes back to the plain
        // window colour.
        qlGeneral::WriteTrace(QStringLiteral("RaisingEvent ItemSelected(0)"));
        emit ItemSelected(0);
        QPalette palette = lvwItems->palette();
        palette.setColor(QPalette::Base, ql::oleColourToQColor(kWindowBackground));
        lvwItems->setPalette(palette);
    }
    DisplayBulletinLength();
}

// Writes an item into an existing row and leaves the row's key alone. A null item or row changes
// nothing, so callers can pass a lookup's result unchecked.
void uBulletin::FillBulletinRow(const std::shared_ptr<iNewsItem> &item, QTreeWidgetItem *row)
{
    if (!item || !row)
        return;
    // Without the block each text, icon and check mark set here would go out as itemChanged, just
    // as a user's tick does.
    const QSignalBlocker block(lvwItems);
    // Setting a check state is what makes a box appear in the row, so none is set unless the
    // control shows boxes.
    if (m_checkBoxes)
        row->setCheckState(0, item->Locked() ? Qt::Checked : Qt::Unchecked);
    row->setText(0, item->Title().isEmpty() ? kEmptyTitle : item->Title());

    const auto icon = [this](const char *key) {
        return QIcon(QPixmap::fromImage(imgList16.Item(QString::fromLatin1(key))));
    };
    // The casts below rest on ItemType() alone: static_cast checks nothing, so each type value
    // must belong to the class its case casts to.
    switch (item->ItemType()) {
    case nitAdvert: {
        const auto *advert = static_cast<const cNewsAdvert *>(item.get());
        row->setIcon(0, icon("pound"));
        // A duration of 30 shows as "(30s)".
        row->setText(1, QStringLiteral("(%1s)").arg(double(advert->AudioDuration())));
        break;
    }
    case nitStory: {
        const auto *story = static_cast<const cNewsStory *>(item.get());
        const audiostore::HDItemList *carts = story->HDItems();
        const int count = carts ? carts->Count() : 0;
        row->setIcon(0, icon("page"));
        // The texts are emptied explicitly because the row may still show carts from an earlier
        // fill.
        if (count == 0) {
            row->setText(1, QString());
            row->setText(2, QString());
        } else {
            // Carts count from 1. A single cart shows its own reference, three show "3 carts";
            // column 2 has the total duration either way.
            const std::shared_ptr<audiostore::HDItem> first = carts->Item(1);
            row->setText(1, count == 1 ? (first ? first->HDReference() : QString())
                                       : QStringLiteral("%1 carts").arg(count));
            row->setText(2, ql::formatSeconds(carts->TotalDuration(), ql::tsShortDuration));
        }
        break;
    }
    case nitAudio: {
        const auto *audio = static_cast<const cNewsAudio *>(item.get());
        row->setIcon(0, icon("waveform"));
        row->setText(1, audio->HDReference());
        row->setText(2, ql::formatSeconds(audio->AudioDuration(), ql::tsShortDuration));
        break;
    }
    case nitBulletin:
        row->setIcon(0, icon("clipboardclock"));
        row->setText(1, QString());
        break;
    default:
        break;
    }
}

// Index 0 rewrites every row and then updates the bulletin's length; a positive Index rewrites
// that row alone and returns before the length. With five rows, 3 rewrites row 3, while 6 finds no
// row and only updates the length.
void uBulletin::RefreshDisplay(int16_t Index)
{
    const std::shared_ptr<cNewsBulletin> bulletin = Bulletin();
    for (int i = Index != 0 ? Index : 1;; ++i) {
        if (i > lvwItems->topLevelItemCount()) {
            bulletin->UpdateLength();
            return;
        }
        // A negative Index gets null here and ends in the error below.
        QTreeWidgetItem *row = lvwItems->topLevelItem(i - 1);
        if (!row)
            throw EngineError(kIndexOutOfBounds, QStringLiteral("Index out of bounds"));
        FillBulletinRow(bulletin->NewsItem(static_cast<int16_t>(i)), row);
        if (Index > 0)
            return;
    }
}

// Replaces the held stories and audio items with fresh copies from the database, position by
// position, without rebuilding the list, so the selected row survives.
void uBulletin::RefreshBulletin()
{
    qlGeneral::TraceScope trace("uBulletin", "RefreshBulletin");
    if (!mclsDatabase) {
        trace.exit(QStringLiteral("No News Database"));
        return;
    }
    if (!clsBulletin) {
        trace.exit(QStringLiteral("No Bulletin"));
        return;
    }
    for (int16_t i = 1; i <= clsBulletin->NumberItems(); ++i) {
        const std::shared_ptr<iNewsItem> item = clsBulletin->NewsItem(i);
        if (!item)
            continue;
        std::shared_ptr<iNewsItem> fresh;
        if (item->ItemType() == nitStory) {
            // The amends are held on the story object, so they are copied from the old one to the
            // fresh one before it takes the old one's place.
            const auto *old = qobject_cast<const cNewsStory *>(item.get());
            const QString amends = old ? old->BulletinAmends() : QString();
            const std::shared_ptr<cNewsStory> story = mclsDatabase->GetStory(item->Reference());
            if (story)
                story->setBulletinAmends(amends);
            fresh = story;
        } else if (item->ItemType() == nitAudio) {
            fresh = mclsDatabase->GetAudio(item->Reference());
        }
        // Other item types, and items the database does not return, keep the object and the row
        // they have.
        if (!fresh)
            continue;
        // The lock belongs to the bulletin, not to the stored item: it stays.
        fresh->setLocked(item->Locked());
        clsBulletin->setNewsItem(i, fresh);
        FillBulletinRow(fresh, lvwItems->topLevelItem(i - 1));
    }
    DisplayBulletinLength();
    // The position is the same but the item behind it may be a new object, so the host is told
    // again.
    if (m_selectedIndex != 0) {
        qlGeneral::WriteTrace(QStringLiteral("RaisingEvent ItemSelected(%1)").arg(m_selectedIndex));
        emit ItemSelected(static_cast<int16_t>(m_selectedIndex));
    }
}

void uBulletin::ScrollToTop()
{
    if (lvwItems->topLevelItemCount() > 0)
        lvwItems->scrollToItem(lvwItems->topLevelItem(0));
}

void uBulletin::ScrollToBottom()
{
    if (const int rows = lvwItems->topLevelItemCount(); rows > 0)
        lvwItems->scrollToItem(lvwItems->topLevelItem(rows - 1));
}

void uBulletin::SelectItem(int16_t Index)
{
    if (Index < 1 || Index > lvwItems->topLevelItemCount())
        return;
    QTreeWidgetItem *row = lvwItems->topLevelItem(Index - 1);
    // The flag is up only while setCurrentItem runs, marking the signals it sends as caused from
    // here; the click handler is then called directly with the row.
    m_selecting = true;
    lvwItems->setCurrentItem(row);
    m_selecting = false;
    lvwItems->scrollToItem(row);
    lvwItems_ItemClick(row);
}

std::shared_ptr<iNewsItem> uBulletin::SelectedItem() const
{
    // Rows and positions share their numbers, so the selected row's number looks up the item; 0
    // means no selection and gives null.
    const int16_t position = selectedRow();
    return position > 0 && clsBulletin ? clsBulletin->NewsItem(position) : nullptr;
}

void uBulletin::DisplayBulletinLength()
{
    // Without a bulletin the length passed on is -1.
    lblBulletinLength->setText(ql::formatSeconds(clsBulletin ? clsBulletin->Length() : -1.0, ql::tsHMS));
    placeLengthLabel();
}

void uBulletin::clsBulletin_BulletinEdited(bool Edited)
{
    toolButton(QStringLiteral("save"))->setEnabled(Edited);
    toolButton(QStringLiteral("saveas"))->setEnabled(Edited);
    DisplayBulletinLength();
    // The buttons and the length follow every report, but the host hears nothing while
    // bLoadingBulletin is set, so loading does not look like the user's edit.
    if (!bLoadingBulletin) {
        qlGeneral::WriteTrace(QStringLiteral("BulletinEdited ") +
                              (Edited ? QStringLiteral("True") : QStringLiteral("False")));
        emit BulletinEdited(Edited);
    }
}

} // namespace newscore
