#include "PersonCommandText.h"

#include <QRegularExpression>

namespace database {

namespace {

bool refuse(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

const char *const kPasswordFileFields[] = {"host", "port", "database", "user", "password"};

} // namespace

std::optional<QString> ShellWord(const QString &value, const QString &field, QString *error)
{
    for (const QChar c : value)
        if (c.category() == QChar::Other_Control) {
            refuse(error, QStringLiteral("The %1 holds a control character (a line break or a tab), so no command "
                                         "line can be shown for it.")
                              .arg(field));
            return std::nullopt;
        }
    // Anchored at both ends of the whole text: "$" alone would let a final
    // line feed through.
    static const QRegularExpression plain(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_.,:/@%+=-]+")));
    if (plain.match(value).hasMatch())
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

std::optional<QString> PasswordFileEntry(const QStringList &fields, QString *error)
{
    QStringList written;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        QString field = fields.at(i);
        if (field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r'))) {
            refuse(error, QStringLiteral("The %1 holds a line break, so it cannot be written in the password file.")
                              .arg(QLatin1String(i < 5 ? kPasswordFileFields[i] : "value")));
            return std::nullopt;
        }
        field.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        field.replace(QLatin1Char(':'), QStringLiteral("\\:"));
        written << field;
    }
    return written.join(QLatin1Char(':'));
}

} // namespace database
