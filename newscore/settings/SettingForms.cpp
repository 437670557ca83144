/*
 * Converts settings between their stored text and a typed QVariant, with the form choosing the
 * conversion in both directions. Reading can fail, giving an invalid QVariant and a message in
 * `error`; both number forms end in the same range check. Writing applies no limits and reports no
 * errors.
 */
#include "SettingForms.h"

#include "vb/VbMath.h"

#include <cmath>

namespace newscore {

namespace {

QVariant inRange(double number, int64_t minimum, int64_t maximum, const QString &stored, QString *error)
{
    const double rounded = ql::vbRound(number);
    // Rounding comes first, so 10.4 passes a maximum of 10. The finite test is needed because NaN
    // compares false with both limits.
    if (!std::isfinite(rounded) || rounded < double(minimum) || rounded > double(maximum)) {
        *error = QStringLiteral("The value \"%1\" lies outside %2 to %3").arg(stored).arg(minimum).arg(maximum);
        return {};
    }
    return QVariant::fromValue<qint64>(qint64(rounded));
}

} // namespace

QVariant ReadStoredForm(SettingForm form, const QString &stored, int64_t minimum, int64_t maximum, QString *error)
{
    // `error` must not be null; clearing it keeps an earlier failure's message from outliving a
    // successful read.
    error->clear();
    const QString trimmed = stored.trimmed();
    switch (form) {
    case SettingForm::Flag:
        return ql::vbVal(stored) != 0.0;
    case SettingForm::Boolean: {
        if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        // Numbers are not rounded here, so "-1" and "0.4" both read as true; empty text fails.
        bool ok = false;
        const double number = trimmed.toDouble(&ok);
        if (ok)
            return number != 0.0;
        *error = QStringLiteral("The value \"%1\" is neither True nor False").arg(stored);
        return {};
    }
    case SettingForm::WholeNumber: {
        bool ok = false;
        const double number = trimmed.toDouble(&ok);
        if (!ok) {
            *error = QStringLiteral("The value \"%1\" is not a number").arg(stored);
            return {};
        }
        return inRange(number, minimum, maximum, stored, error);
    }
    // "12 items" gives 12 here but is refused as a WholeNumber.
    case SettingForm::LeadingNumber:
        return inRange(ql::vbVal(stored), minimum, maximum, stored, error);
    case SettingForm::Text:
    case SettingForm::Secret:
        return stored;
    }
    return stored;
}

QVariant WriteStoredForm(SettingForm form, const QVariant &value)
{
    switch (form) {
    case SettingForm::Flag:
        return value.toBool() ? 1 : 0;
    case SettingForm::Boolean:
        return value.toBool();
    case SettingForm::WholeNumber:
    case SettingForm::LeadingNumber:
        // A value that cannot convert becomes 0.
        return value.toLongLong();
    case SettingForm::Text:
    case SettingForm::Secret:
        return value.toString();
    }
    return value;
}

} // namespace newscore
