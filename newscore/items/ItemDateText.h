#pragma once
// The date texts of the item objects: a local OLE date as the system's
// general date text, and a text read back as a date.

#include <QString>
#include <optional>

namespace newscore {

// The locale's short date (four-digit year) and "HH:mm:ss"; the date alone when the time part
// is 0, the time alone when the date part is 0.
QString GeneralDateText(double oleDate);
// The OLE date a text names (a general date text, the date alone, ISO forms,
// "dd MMM yyyy" with or without a time); nothing when the text is no date.
std::optional<double> ParseDateText(const QString &text);

} // namespace newscore
