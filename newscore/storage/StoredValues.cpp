#include "StoredValues.h"

#include "database/Connection.h"
#include "utility/UtilityObjects.h"
#include "vb/VbMath.h"

#include <QStringList>
#include <cmath>

namespace newscore {

std::optional<double> RoundedStoredNumber(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    if (!isNumber || !std::isfinite(number))
        return std::nullopt;
    return ql::vbRound(number);
}

QDateTime UtcOf(double localDate)
{
    return ql::utcOleToDateTime(ql::dateUtility().LocalToUtc(localDate));
}

QString ColumnList(std::initializer_list<database::Identifier> columns, const QString &suffix)
{
    QStringList quoted;
    for (database::Identifier column : columns)
        quoted << database::Connection::quote(column) + suffix;
    return quoted.join(QStringLiteral(", "));
}

} // namespace newscore
