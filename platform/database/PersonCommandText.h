#pragma once
// Texts that a person copies to run or to keep: a word of a command line for
// a POSIX shell, and a line of PostgreSQL's password file (~/.pgpass). Each
// value lands whole in the place meant for it or is refused with the name of
// the field that holds it, so a value from the settings never becomes a
// second word, a second command or a second line.

#include <QString>
#include <QStringList>
#include <optional>

namespace database {

// `value` as one word of a POSIX shell: as it is when it holds only harmless
// characters, else in single quotes (a quote inside closed, escaped and
// opened again). A control character (a line break, a tab) cannot be shown
// so that a person sees what runs: nothing, with `error` naming `field`.
std::optional<QString> ShellWord(const QString &value, const QString &field, QString *error = nullptr);

// One line of the password file from its five fields (host, port, database,
// user, password; "*" matches any), each ":" and "\" written with "\" before
// it. A line break inside a field would end the line: nothing, with `error`
// naming the field.
std::optional<QString> PasswordFileEntry(const QStringList &fields, QString *error = nullptr);

} // namespace database
