#pragma once
// The texts of one row of the import lists: the row's record (blank-separated
// name=value pairs, "FileName" first) and the cells whose form every reader
// of the lists shares: times, lengths, the sortable cut ID and the file's
// last-modified date number.
#include <QDateTime>
#include <QString>

namespace desk::importwizard {

// The value of `name` in a row's record ("" when absent); names match
// without regard to case and only at the start of a pair, never inside
// another pair's quoted value.
QString RecordValue(const QString &record, const QString &name);
// The record with one more pair; a value holding a blank, a double quote or
// "=" is quoted (a quote inside it doubled), so it always reads back as
// itself and never as another name's.
QString AppendRecordPair(const QString &record, const QString &name, const QString &value);

// A time of a row in seconds (single precision), always with a decimal
// point whatever the locale, as the import run reads it back.
QString TimeCellText(double seconds);
// A playing length as the three lists show it.
QString LengthText(double seconds);
// The cut ID padded on the left with "0" to 32 characters, so that numbers
// sort as text; a longer cut ID is kept whole.
QString CutIdSortKey(const QString &cutId);
// A file's last-modified time as the text of a date number (days since 30
// December 1899 with the time of day as the fraction), of one fixed width so
// that texts compare as the dates do; "" for a file that cannot be read.
QString LastModifiedText(const QString &path);
QString DateNumberText(const QDateTime &localTime);

// A transport file (a ".zip" of audio and its description).
bool IsTransportFile(const QString &path);

} // namespace desk::importwizard
