// ServerParameters::parse over any connection text. Property: settings it
// accepts print (toText) as a text that parses back to the same settings, and
// the connection text the PostgreSQL driver of Qt builds from them (its
// quoting and joining, rebuilt here) is read by libpq as exactly those
// settings and nothing else.

#include "FuzzSupport.h"

#include "database/ServerParameters.h"

#include <libpq-fe.h>

#include <QMap>

namespace {

using database::ServerParameters;

// How Qt's PostgreSQL driver quotes the values it joins.
QString driverQuoted(QString s)
{
    s.replace(u'\\', QLatin1String("\\\\"));
    s.replace(u'\'', QLatin1String("\\'"));
    return u'\'' + s + u'\'';
}

// The driver's connection text for the settings and a database name.
QByteArray driverText(const ServerParameters &server, const QString &databaseName)
{
    QString text;
    if (!server.host.isEmpty())
        text += QStringLiteral("host=") + driverQuoted(server.host);
    if (!databaseName.isEmpty())
        text += QStringLiteral(" dbname=") + driverQuoted(databaseName);
    if (!server.user.isEmpty())
        text += QStringLiteral(" user=") + driverQuoted(server.user);
    if (server.port != -1)
        text += QStringLiteral(" port=") + QString::number(server.port);
    QString options = server.connectOptions();
    if (!options.isEmpty())
        text += u' ' + options.replace(u';', u' ');
    return text.toLocal8Bit();
}

QString describe(const ServerParameters &s)
{
    QString out = QStringLiteral("host[%1] port[%2] user[%3] db[%4]").arg(s.host).arg(s.port).arg(s.user, s.databaseName);
    for (const auto &[key, value] : s.options)
        out += QStringLiteral(" %1[%2]").arg(key, value);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const std::optional<ServerParameters> server = ServerParameters::parse(text, &error);
    if (!server) {
        FUZZ_CHECK(!error.isEmpty(), QStringLiteral("refused without a reason: ") + text);
        return 0;
    }

    const QString printed = server->toText();
    const std::optional<ServerParameters> again = ServerParameters::parse(printed, &error);
    FUZZ_CHECK(again, QStringLiteral("the printed settings do not parse: ") + printed + QStringLiteral(" (") + error + ')');
    FUZZ_CHECK(again->host == server->host && again->port == server->port && again->user == server->user &&
                   again->options == server->options && again->databaseName.isEmpty(),
               describe(*server) + QStringLiteral(" printed as ") + printed + QStringLiteral(" reads as ") +
                   describe(*again));

    const QString databaseName = server->databaseName.isEmpty() ? QStringLiteral("news") : server->databaseName;
    const QByteArray conninfo = driverText(*server, databaseName);
    char *parseError = nullptr;
    PQconninfoOption *options = PQconninfoParse(conninfo.constData(), &parseError);
    FUZZ_CHECK(options, QStringLiteral("libpq refuses the driver's text ") + QString::fromUtf8(conninfo) +
                            QStringLiteral(": ") + QString::fromUtf8(parseError ? parseError : ""));
    PQfreemem(parseError);

    QMap<QString, QString> wanted;
    if (!server->host.isEmpty())
        wanted.insert(QStringLiteral("host"), server->host);
    wanted.insert(QStringLiteral("dbname"), databaseName);
    if (!server->user.isEmpty())
        wanted.insert(QStringLiteral("user"), server->user);
    if (server->port != -1)
        wanted.insert(QStringLiteral("port"), QString::number(server->port));
    for (const auto &[key, value] : server->options)
        wanted.insert(key, value); // a key given twice: the last one counts, as in libpq
    QMap<QString, QString> read;
    for (PQconninfoOption *o = options; o->keyword; ++o)
        if (o->val)
            read.insert(QString::fromUtf8(o->keyword), QString::fromUtf8(o->val));
    PQconninfoFree(options);
    FUZZ_CHECK(read == wanted, describe(*server) + QStringLiteral(" reaches libpq as ") + QString::fromUtf8(conninfo));
    return 0;
}
