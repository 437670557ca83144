#pragma once
// The one way an unexpected error is shown and traced:
//   "There was a problem <action> and the error's description was reported as : \n\n\"<description>\""
// shown as a warning box unless the caller asks for silence, always traced at
// level 5, and returned so callers can keep it as their last error text.

#include <QString>
#include <cstdint>

namespace qlGeneral {

// The error a handler is dealing with, when it has one of its own.
struct RunTimeError {
    int32_t number = 0;
    QString description;
};

// The message of an error number: the run time's text for the number (the
// general text for numbers it does not know); should that ever be empty, the
// handled error's own description with its number when it is that very error.
QString ErrorMessage(const QString &action, int32_t errorNumber, bool silent,
                     const RunTimeError &handled = {});
QString ReportProblem(const QString &action, const QString &description, bool silent);

// The run time's text for an error number ("" for 0; the general text
// "Application-defined or object-defined error" for numbers it does not know).
QString RunTimeErrorText(int32_t errorNumber);
// The run time's error number for a failed file operation's errno: 53 (not
// found), 70 (permission denied, read-only), 61 (disk full), 74 (another
// drive), 75 (path/file access) for the rest.
int32_t RunTimeErrorOfErrno(int error);
// True when the run time has a text of its own for the number.
bool IsKnownRunTimeError(int32_t errorNumber);

} // namespace qlGeneral
