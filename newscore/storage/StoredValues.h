#pragma once
// Values between the news database and the item objects, as every reader and
// writer of items takes them: whole numbers read back from stored values,
// local OLE dates stored as UTC moments, and lists of quoted column names.

#include "database/Identifier.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>

namespace newscore {

// The audio store's content type of news carts.
inline const QString kNewsContentType = QStringLiteral("News");

// A stored number rounded (halves to even) to a whole number of T; nothing
// for NULL, a value that is no number, and one out of T's range.
std::optional<double> RoundedStoredNumber(const QVariant &value);
template <typename T> std::optional<T> WholeNumber(const QVariant &value)
{
    const std::optional<double> rounded = RoundedStoredNumber(value);
    if (!rounded || *rounded < double(std::numeric_limits<T>::min()) ||
        *rounded > double(std::numeric_limits<T>::max()))
        return std::nullopt;
    return T(*rounded);
}

// The UTC moment to store for a local OLE date.
QDateTime UtcOf(double localDate);

// The columns quoted and joined by ", ", each followed by `suffix`.
QString ColumnList(std::initializer_list<database::Identifier> columns, const QString &suffix = QString());

} // namespace newscore
