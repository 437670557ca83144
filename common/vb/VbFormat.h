#pragma once
// Numbers written through a digit pattern, as the statistics and reports
// show them: "#" is a digit shown only where the value needs one, "0" a digit
// always shown, "," (anywhere in the whole part) groups the thousands with
// the locale's group separator, "." is the locale's decimal separator. The
// value is rounded half away from zero to the pattern's decimal places; a
// decimal place written "#" is dropped when it is a trailing zero, and the
// separator with it when no decimals remain. Other characters of the pattern
// are not understood and are left out.
//
//   "###,###"     0 -> ""          1234567 -> "1,234,567"
//   "###,###.00"  0.5 -> ".50"     1024 -> "1,024.00"
//   "###,##0"     0 -> "0"

#include <QLocale>
#include <QString>

namespace ql {

QString vbFormatNumber(double value, const QString &pattern, const QLocale &locale = QLocale());

} // namespace ql
