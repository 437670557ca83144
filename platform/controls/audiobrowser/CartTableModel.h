#pragma once
// The rows of the cart browser: one row for every whole cart number of the
// audio store, from 1 to its highest cart, with the cart's number, title and
// length. The store is read lazily, a page of neighbouring carts at a time
// (one catalogue read), when a row of that page is first shown, so a store of
// 99,999 carts costs a screenful of reads, not 99,999. A changed cart drops
// only its own page.
//
// Type-to-find (match, which the views' keyboard search calls) never reads
// the rows one by one: the cart and length columns find the next cart whose
// number begins with the typed text by counting, the title column asks the
// catalogue for the next cart whose title begins with it.
//
// Carts whose number is no whole number (a store may allow "NEWS-1") have no
// row: the table is ordered by number.

#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <QVector>
#include <cstdint>
#include <memory>

namespace audiostore {
class DuzoRazAudio;
}

namespace controls {

class CartTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColumnCart = 0, ColumnTitle = 1, ColumnLength = 2, ColumnCount = 3 };
    // Carts read together.
    static constexpr int kPageSize = 64;
    // Pages kept; the oldest go first beyond this.
    static constexpr int kPagesKept = 32;
    // The most rows a store gives the table.
    static constexpr qint64 kMaxRows = 10'000'000;
    // Data role: true for a row whose cart the store holds.
    static constexpr int StoredRole = Qt::UserRole + 1;

    explicit CartTableModel(QObject *parent = nullptr);

    // Sets the store (null: no rows) and forgets every page read.
    void setStore(std::shared_ptr<audiostore::DuzoRazAudio> store);
    std::shared_ptr<audiostore::DuzoRazAudio> store() const { return m_store; }
    // The carts of the personal edit area, shown in bold (0, 0: none).
    void setPersonalArea(qint64 first, qint64 last);

    // Forgets every page read and tells the views to read again.
    void reload();
    // Forgets the page holding the cart and tells the views its rows changed.
    void refreshCart(const QString &cart);

    // The cart number of a row in the store's one form; "" outside the rows.
    QString cartOfRow(int row) const;
    // The row of a whole cart number; -1 when it has none.
    int rowOfCart(const QString &cart) const;
    // Carts read from the store since the store was set.
    qint64 cartsRead() const { return m_cartsRead; }

    // The first row from `from` on, going round after the last, whose cart
    // number (`byTitle` false) or title begins with `text`, letter case
    // aside; -1 when none.
    int findRow(const QString &text, int from, bool byTitle) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A search for the first shown text that begins with a value (a
    // keyboard search) goes to findRow; any other to the table's own.
    QModelIndexList match(const QModelIndex &start, int role, const QVariant &value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;

    // A length in seconds as the table shows it: "m:ss.t", "h:mm:ss.t" from
    // an hour; "" for no audio.
    static QString lengthText(double seconds);

private:
    struct Row {
        QString title;
        double length = -1;
        bool stored = false;
    };
    const QVector<Row> &page(int number) const;

    std::shared_ptr<audiostore::DuzoRazAudio> m_store;
    int m_rows = 0;
    qint64 m_personalFirst = 0;
    qint64 m_personalLast = 0;
    mutable QHash<int, QVector<Row>> m_pages;
    mutable QVector<int> m_pageOrder;
    mutable qint64 m_cartsRead = 0;
};

} // namespace controls
