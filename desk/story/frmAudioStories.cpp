// The stories whose carts hold the audio item's cart, and opening one of them.
#include "frmAudio.h"

#include "dispatch/Desk4_FN.h"

#include "utility/UtilityObjects.h"

#include "database/Connection.h"
#include "database/Query.h"
#include "newscore/controls/storylist/StoryRowFormatter.h"
#include "newscore/database/NewsSchema.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/storage/StoredCartNumber.h"

#include <QTreeWidget>
#include <algorithm>

namespace desk {

void frmAudio::UpdateStoryList()
{
    if (m_loading || !mclsAudio)
        return;
    lvwStories->clear();
    if (mclsAudio->HDReference().isEmpty())
        return;
    // Story carts are stored in the audio store's one form of the number, so
    // "9100" typed finds the stories of cart 09100.
    const QString cart = newscore::StoredCartNumber(audioStore().get(), mclsAudio->HDReference());
    RunHandler("listing the stories of the cart", [&] {
        const auto db = newsDB();
        const auto connection = db ? db->ADOConnection() : nullptr;
        if (!connection)
            return;
        namespace S = newscore::schema::Stories;
        namespace SA = newscore::schema::StoriesAudio;
        namespace C = newscore::schema::CategoryTables;
        using database::Connection;
        const QString stories = Connection::quote(S::Table);
        const QString carts = Connection::quote(SA::Table);
        const QString categories = Connection::quote(C::StoryCategories.Table);
        const auto column = [](const QString &table, database::Identifier name) {
            return table + QLatin1Char('.') + Connection::quote(name);
        };
        // Each story once, however many of its positions hold the cart, and
        // none for a cart row whose story has gone.
        const QString sql =
            QStringLiteral("SELECT DISTINCT %1, %2, %3, %4 FROM %5 INNER JOIN %6 ON %2 = %7 "
                           "LEFT OUTER JOIN %8 ON %9 = %10 WHERE %11 = ? ORDER BY %3, %2")
                .arg(column(stories, S::Title), column(stories, S::Reference), column(stories, S::Created),
                     column(categories, C::Description), carts, stories, column(carts, SA::StoryReference),
                     categories, column(categories, C::ItemNumber), column(stories, S::Category),
                     column(carts, SA::HDReference));
        database::Query rows = connection->query(sql, {cart});
        const newscore::StoryRowFormatter dates{newscore::StoryRowContext{}};
        while (rows.isOk() && rows.next()) {
            auto *row = new QTreeWidgetItem(lvwStories);
            const qint64 reference = rows.value(1).toLongLong();
            row->setData(0, Qt::UserRole, QStringLiteral("s") + QString::number(reference));
            row->setText(0, rows.value(0).isNull() ? QString() : rows.value(0).toString());
            const QDateTime created = rows.dateValue(2);
            if (created.isValid()) {
                const double local = ql::dateUtility().UtcToLocal(ql::dateTimeToUtcOle(created));
                row->setText(1, dates.GeneralDateText(ql::localOleToDateTime(local)));
            }
            row->setText(2, rows.value(3).isNull() ? QString() : rows.value(3).toString());
        }
    });
    // The date and category show whole; the title takes what they leave.
    if (lvwStories->topLevelItemCount() > 0) {
        for (int column = 1; column < lvwStories->columnCount(); ++column) {
            const int before = lvwStories->columnWidth(column);
            lvwStories->resizeColumnToContents(column);
            lvwStories->setColumnWidth(column, std::max(before, lvwStories->columnWidth(column) + 12));
        }
        Form_Resize();
    }
}

void frmAudio::lvwStories_MouseDown(const QPoint &position)
{
    // Where no row is, no row stays selected.
    QTreeWidgetItem *row = lvwStories->itemAt(position);
    lvwStories->clearSelection();
    lvwStories->setCurrentItem(row);
    if (row)
        row->setSelected(true);
}

void frmAudio::lvwStories_DblClick()
{
    const QList<QTreeWidgetItem *> selected = lvwStories->selectedItems();
    if (selected.isEmpty())
        return;
    RunHandler("opening a story", [&] {
        const int32_t reference = selected.first()->data(0, Qt::UserRole).toString().mid(1).toInt();
        const auto db = newsDB();
        Desk4_FN::OpenStory(db ? db->GetStory(reference) : nullptr);
    });
}

} // namespace desk
