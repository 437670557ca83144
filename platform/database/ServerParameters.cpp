/*
 * Turns connection text in libpq's key=value form into fields and writes the fields back as text.
 * parse walks the text once with a single index, one setting per round, and gives up at the first
 * one it cannot accept, dropping what it had read. Host, port, user and dbname get fields of their
 * own; other permitted keys go to `options` in the order met. toTextWithDatabase builds on toText,
 * and that on connectOptions; their quoting is the reverse of parse's unquoting, so written values
 * read back unchanged.
 */
#include "ServerParameters.h"

#include <QSet>

namespace database {

namespace {

// Keys passed through to libpq as they are. Anything else is refused, so a
// typing error never silently connects somewhere else.
const QSet<QString> &passedKeys()
{
    // Entries must be in lower case, because parse lowers the key before looking it up.
    static const QSet<QString> keys = {
        QStringLiteral("hostaddr"),        QStringLiteral("service"),
        QStringLiteral("passfile"),        QStringLiteral("sslmode"),
        QStringLiteral("sslrootcert"),     QStringLiteral("sslcert"),
        QStringLiteral("sslkey"),          QStringLiteral("sslcrl"),
        QStringLiteral("connect_timeout"), QStringLiteral("application_name"),
        QStringLiteral("target_session_attrs"), QStringLiteral("gssencmode"),
        QStringLiteral("keepalives"),      QStringLiteral("keepalives_idle"),
        QStringLiteral("keepalives_interval"), QStringLiteral("keepalives_count"),
        QStringLiteral("tcp_user_timeout"),
    };
    return keys;
}

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

QString quoted(const QString &value)
{
    QString v = value;
    // Backslashes go first: done second, this would double the ones put before the quotes. The
    // value a\b'c becomes 'a\\b\'c'.
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    v.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

bool isSeparator(QChar c)
{
    return c.isSpace() || c == QLatin1Char(';');
}

} // namespace

std::optional<ServerParameters> ServerParameters::parse(const QString &text, QString *error)
{
    ServerParameters result;
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Text that is empty or holds nothing but separators is no error: it gives the default
    // settings.
    for (;;) {
        while (i < n && isSeparator(text[i]))
            ++i;
        if (i >= n)
            break;
        const qsizetype keyStart = i;
        // A ";" does not end a key, so "host;port=1" is read as the key "host;port" and refused as
        // unknown.
        while (i < n && text[i] != QLatin1Char('=') && !text[i].isSpace())
            ++i;
        const QString key = text.mid(keyStart, i - keyStart).toLower();
        while (i < n && text[i].isSpace())
            ++i;
        // Catches "=x" (no key), a lone "host" at the end, and "host newsdb", where the next
        // character after the blanks is not "=".
        if (key.isEmpty() || i >= n || text[i] != QLatin1Char('=')) {
            fail(error, QStringLiteral("The connection setting '%1' has no value").arg(key));
            return std::nullopt;
        }
        ++i;
        // Blanks after "=" are skipped, so "host= port=5432" gives the host "port=5432". An empty
        // value in front of another setting is written as '' or ended with ";".
        while (i < n && text[i].isSpace())
            ++i;
        QString value;
        if (i < n && text[i] == QLatin1Char('\'')) {
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar c = text[i++];
                // A backslash takes the next character as it is, so \' does not close the value.
                // Blanks and ";" inside the quotes are part of it.
                if (c == QLatin1Char('\\') && i < n) {
                    value += text[i++];
                } else if (c == QLatin1Char('\'')) {
                    closed = true;
                    break;
                } else {
                    value += c;
                }
            }
            if (!closed) {
                fail(error, QStringLiteral("The value of the connection setting '%1' has no closing quote").arg(key));
                return std::nullopt;
            }
        } else {
            while (i < n && !isSeparator(text[i])) {
                if (text[i] == QLatin1Char('\\') && i + 1 < n)
                    ++i;
                value += text[i++];
            }
        }

        // Tested ahead of the known keys so that the message can say where a password belongs. It
        // does not repeat the value.
        if (key == QLatin1String("password")) {
            fail(error, QStringLiteral("The connection settings hold a password: keep it in PostgreSQL's password "
                                       "file (~/.pgpass) or service file instead"));
            return std::nullopt;
        }
        if (value.contains(QChar(0))) {
            // The connection text is a C string: the value would end there.
            fail(error, QStringLiteral("The connection setting '%1' holds a NUL character").arg(key));
            return std::nullopt;
        }
        // A ";" can get this far only from inside quotes or behind a backslash; a bare one has
        // already ended the value.
        if (value.contains(QLatin1Char(';'))) {
            // The driver turns ";" into a blank inside its options.
            fail(error, QStringLiteral("The connection setting '%1' holds a ';'").arg(key));
            return std::nullopt;
        }
        // When one of these four keys is repeated the last value wins; a repeated key of `options`
        // is kept each time.
        if (key == QLatin1String("host")) {
            result.host = value;
        } else if (key == QLatin1String("port")) {
            bool ok = false;
            const int port = value.toInt(&ok);
            if (!ok || port <= 0 || port > 65535) {
                fail(error, QStringLiteral("The connection setting 'port' is not a port number: '%1'").arg(value));
                return std::nullopt;
            }
            result.port = port;
        } else if (key == QLatin1String("user")) {
            result.user = value;
        } else if (key == QLatin1String("dbname")) {
            result.databaseName = value;
        } else if (passedKeys().contains(key)) {
            result.options.append({key, value});
        } else {
            fail(error, QStringLiteral("'%1' is not a known connection setting").arg(key));
            return std::nullopt;
        }
    }
    return result;
}

QString ServerParameters::connectOptions() const
{
    QStringList parts;
    for (const auto &[key, value] : options)
        parts << key + QLatin1Char('=') + quoted(value);
    return parts.join(QLatin1Char(' '));
}

// Unset fields are left out, and host, port and user come first whatever their order in the parsed
// text: "user=news host=newsdb" becomes host='newsdb' user='news'.
QString ServerParameters::toText() const
{
    QStringList parts;
    if (!host.isEmpty())
        parts << QStringLiteral("host=") + quoted(host);
    if (port > 0)
        parts << QStringLiteral("port=") + QString::number(port);
    if (!user.isEmpty())
        parts << QStringLiteral("user=") + quoted(user);
    const QString rest = connectOptions();
    if (!rest.isEmpty())
        parts << rest;
    return parts.join(QLatin1Char(' '));
}

QString ServerParameters::toTextWithDatabase() const
{
    const QString text = toText();
    if (databaseName.isEmpty())
        return text;
    const QString dbname = QStringLiteral("dbname=") + quoted(databaseName);
    // With no other settings the name stands alone, without a leading blank.
    return text.isEmpty() ? dbname : text + QLatin1Char(' ') + dbname;
}

QString ServerParameters::administrationDatabase() const
{
    return databaseName.isEmpty() ? QStringLiteral("postgres") : databaseName;
}

} // namespace database
