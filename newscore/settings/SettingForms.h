#pragma once
// The forms in which database-wide settings are stored as [Settings] texts,
// and the reading of a stored text back into its value.

#include <QString>
#include <QVariant>
#include <cstdint>

namespace newscore {

enum class SettingForm {
    Flag,          // 1 or 0; on when the leading number is not 0
    Boolean,       // True or False (or a number, not 0 being on)
    WholeNumber,   // the whole text is one number
    LeadingNumber, // the number at the start of the text, 0 when none
    Text,          // unchanged
    Secret,        // kept encrypted; never traced
};

// The stored text read in its form: a bool for Flag and Boolean, a qint64
// rounded halves to even for the numbers, the text for Text. An invalid
// QVariant, and `error` set, when the text does not fit the form or the number
// lies outside [minimum, maximum].
QVariant ReadStoredForm(SettingForm form, const QString &stored, int64_t minimum, int64_t maximum, QString *error);

// The value as WriteSettingToTableADO takes it: an int 1 or 0 for Flag, a bool
// for Boolean, a number or a text.
QVariant WriteStoredForm(SettingForm form, const QVariant &value);

} // namespace newscore
