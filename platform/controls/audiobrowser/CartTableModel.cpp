#include "CartTableModel.h"

#include "audiostore/CartNumber.h"
#include "audiostore/CartSummary.h"
#include "audiostore/DuzoRazAudio.h"

#include <QApplication>
#include <QBrush>
#include <QFont>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace controls {

CartTableModel::CartTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void CartTableModel::setStore(std::shared_ptr<audiostore::DuzoRazAudio> store)
{
    beginResetModel();
    m_store = std::move(store);
    m_rows = 0;
    if (m_store && m_store->IsOpen())
        m_rows = int(std::clamp<qint64>(m_store->GetMaxCartNumber().toLongLong(), 0, kMaxRows));
    m_pages.clear();
    m_pageOrder.clear();
    m_cartsRead = 0;
    endResetModel();
}

void CartTableModel::setPersonalArea(qint64 first, qint64 last)
{
    if (first == m_personalFirst && last == m_personalLast)
        return;
    m_personalFirst = first;
    m_personalLast = last;
    if (m_rows > 0)
        emit dataChanged(index(0, ColumnCart), index(m_rows - 1, ColumnCart), {Qt::FontRole});
}

void CartTableModel::reload()
{
    m_pages.clear();
    m_pageOrder.clear();
    if (m_rows > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, ColumnCount - 1));
}

void CartTableModel::refreshCart(const QString &cart)
{
    const int row = rowOfCart(cart);
    if (row < 0)
        return;
    const int number = row / kPageSize;
    m_pages.remove(number);
    m_pageOrder.removeAll(number);
    const int first = number * kPageSize;
    const int last = std::min(m_rows, first + kPageSize) - 1;
    emit dataChanged(index(first, 0), index(last, ColumnCount - 1));
}

QString CartTableModel::cartOfRow(int row) const
{
    if (!m_store || row < 0 || row >= m_rows)
        return QString();
    return m_store->NormaliseCart(QString::number(qint64(row) + 1));
}

int CartTableModel::rowOfCart(const QString &cart) const
{
    if (!m_store || !audiostore::CartNumberIsWhole(cart))
        return -1;
    bool ok = false;
    const qint64 value = cart.trimmed().toLongLong(&ok);
    if (!ok || value < 1 || value > m_rows)
        return -1;
    return int(value - 1);
}

int CartTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int CartTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

const QVector<CartTableModel::Row> &CartTableModel::page(int number) const
{
    if (const auto found = m_pages.constFind(number); found != m_pages.constEnd())
        return *found;
    if (m_pageOrder.size() >= kPagesKept) {
        m_pages.remove(m_pageOrder.first());
        m_pageOrder.removeFirst();
    }
    const int first = number * kPageSize;
    const int last = std::min(m_rows, first + kPageSize);
    QVector<Row> rows(last - first);
    // A failed read shows the page empty; the store has traced why.
    QList<audiostore::CartSummary> stored;
    m_store->GetCartSummaries(cartOfRow(first), cartOfRow(last - 1), &stored);
    m_cartsRead += last - first;
    for (const audiostore::CartSummary &summary : std::as_const(stored)) {
        const int row = rowOfCart(summary.cart);
        if (row < first || row >= last)
            continue;
        Row &entry = rows[row - first];
        entry.stored = true;
        entry.title = summary.title;
        entry.length = summary.length;
    }
    m_pageOrder << number;
    return *m_pages.insert(number, rows);
}

QVariant CartTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows || !m_store)
        return {};
    const int row = index.row();
    if (role == Qt::DisplayRole && index.column() == ColumnCart)
        return cartOfRow(row);
    if (role == Qt::TextAlignmentRole)
        return index.column() == ColumnTitle ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                             : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::FontRole && index.column() == ColumnCart) {
        const qint64 cart = qint64(row) + 1;
        if (m_personalFirst >= 1 && cart >= m_personalFirst && cart <= m_personalLast) {
            QFont font = QApplication::font();
            font.setBold(true);
            return font;
        }
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::ForegroundRole && role != StoredRole && role != Qt::ToolTipRole)
        return {};
    const Row &entry = page(row / kPageSize).at(row % kPageSize);
    switch (role) {
    case StoredRole:
        return entry.stored;
    case Qt::ForegroundRole:
        // An empty cart's number stands back from the carts that hold audio.
        return entry.stored ? QVariant() : QVariant(QApplication::palette().brush(QPalette::Disabled, QPalette::Text));
    case Qt::ToolTipRole:
        return index.column() == ColumnTitle && !entry.title.isEmpty() ? QVariant(entry.title) : QVariant();
    default:
        break;
    }
    if (index.column() == ColumnTitle)
        return entry.title;
    if (index.column() == ColumnLength)
        return entry.stored ? lengthText(entry.length) : QString();
    return {};
}

int CartTableModel::findRow(const QString &text, int from, bool byTitle) const
{
    if (!m_store || m_rows <= 0)
        return -1;
    from = std::clamp(from, 0, m_rows - 1);
    if (byTitle) {
        const QString cart = m_store->FindCartByTitle(text, cartOfRow(from));
        return cart.isEmpty() ? -1 : rowOfCart(cart);
    }
    if (text.isEmpty())
        return from;
    // The numbers whose text in the store's width begins with `text` are one
    // run, [prefix * 10^rest, (prefix + 1) * 10^rest - 1].
    const int width = m_store->CartWidth();
    if (text.size() > width || text.size() > 18)
        return -1;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return -1;
    qint64 scale = 1;
    for (int i = text.size(); i < width; ++i)
        scale *= 10;
    const qint64 low = std::max<qint64>(text.toLongLong() * scale, 1);
    const qint64 high = std::min<qint64>((text.toLongLong() + 1) * scale - 1, m_rows);
    if (low > high)
        return -1;
    const qint64 start = qint64(from) + 1;
    return int((start <= high ? std::max(low, start) : low) - 1);
}

QModelIndexList CartTableModel::match(const QModelIndex &start, int role, const QVariant &value, int hits,
                                      Qt::MatchFlags flags) const
{
    const bool keyboardSearch = role == Qt::DisplayRole && hits == 1 && start.isValid() && !start.parent().isValid() &&
                                (flags & ~Qt::MatchWrap) == Qt::MatchStartsWith && value.canConvert<QString>();
    if (!keyboardSearch)
        return QAbstractTableModel::match(start, role, value, hits, flags);
    const QString text = value.toString();
    // Every text begins with nothing.
    int row = text.isEmpty() ? start.row() : findRow(text, start.row(), start.column() == ColumnTitle);
    if (row >= 0 && !(flags & Qt::MatchWrap) && row < start.row())
        row = -1;
    if (row < 0)
        return {};
    return {index(row, start.column())};
}

QVariant CartTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case ColumnCart:
        return QStringLiteral("Cart");
    case ColumnTitle:
        return QStringLiteral("Title");
    case ColumnLength:
        return QStringLiteral("Length");
    default:
        return {};
    }
}

QString CartTableModel::lengthText(double seconds)
{
    if (!(seconds > 0))
        return QString();
    // Tenths, never rounded up past the audio's end.
    const qint64 tenths = qint64(std::floor(seconds * 10.0 + 1e-6));
    const qint64 hours = tenths / 36000;
    const qint64 minutes = (tenths / 600) % 60;
    const qint64 secs = (tenths / 10) % 60;
    const QString rest = QStringLiteral("%1.%2").arg(secs, 2, 10, QLatin1Char('0')).arg(tenths % 10);
    if (hours > 0)
        return QStringLiteral("%1:%2:%3").arg(hours).arg(minutes, 2, 10, QLatin1Char('0')).arg(rest);
    return QStringLiteral("%1:%2").arg(minutes).arg(rest);
}

} // namespace controls
