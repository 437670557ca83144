/*
 * Runs one SQL statement through libpq's asynchronous calls and hands back its rows. send()
 * numbers the marks, converts the values, prepares a named statement when asked, sends it and
 * calls take() for the first result, so a failure at the start is known before the caller gets the
 * object. next() then walks the rows at hand and calls take() for more when streamed, while
 * value() reads the current row. The session carries one statement at a time: m_finished tells
 * whether it still owes results, which drain() must clear before another command.
 */
#include "PostgresStatement.h"

#include "PostgresDialect.h"
#include "ServerWait.h"

#include <QSqlField>

#include <libpq-fe.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace database {

namespace {

// The types of libpq's catalogue the rows are read by.
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700,
              kFloat8 = 701, kNumeric = 1700, kTime = 1083;

// The type a column is announced with in record() and that its NULLs carry, so it must agree with
// what value() converts to. A type with no fixed number, such as the extension type citext, ends
// in the default and is read as text.
QMetaType metaTypeOf(Oid type)
{
    switch (type) {
    case kBool:
        return QMetaType::fromType<bool>();
    case kBytea:
        return QMetaType::fromType<QByteArray>();
    case kInt8:
        return QMetaType::fromType<qlonglong>();
    case kInt2:
    case kInt4:
    case kOid:
        return QMetaType::fromType<int>();
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return QMetaType::fromType<double>();
    case kTime:
        return QMetaType::fromType<QTime>();
    default:
        return PostgresDialect::isDateType(type) ? QMetaType::fromType<QDateTime>() : QMetaType::fromType<QString>();
    }
}

// Goes from the most exact source to the least: the server's primary message, the whole message of
// the result, then that of the session. Where a send itself failed there is no result, so callers
// pass null and get the session's text.
QString resultText(const PGresult *result, const PGconn *session)
{
    const char *text = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    if (!text || !*text)
        text = result ? PQresultErrorMessage(result) : nullptr;
    if (!text || !*text)
        text = PQerrorMessage(session);
    return QString::fromUtf8(text).simplified();
}

// A bound value as libpq takes it: text, except bytes (sent as they are).
// Its type is the one the server gives the same value written as a literal:
// a whole number is an integer, or a bigint when it does not fit one; the
// type of text is left to the server to infer from where it stands, as for
// a quoted literal.
struct Parameter {
    QByteArray data;
    Oid type = 0;
    int format = 0;
    bool null = false;
};

Parameter parameterOf(const QVariant &value)
{
    Parameter parameter;
    if (!value.isValid() || value.isNull()) {
        parameter.null = true;
        return parameter;
    }
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        parameter.data = value.toBool() ? "true" : "false";
        parameter.type = kBool;
        break;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong: {
        const qlonglong number = value.toLongLong();
        parameter.data = QByteArray::number(number);
        // Both bounds count as integers: 2147483647 goes as kInt4 and 2147483648 as kInt8. The
        // largest UInt, 4294967295, fits qlonglong and also goes as kInt8.
        parameter.type = number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max()
                             ? kInt4
                             : kInt8;
        break;
    }
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        parameter.data = QByteArray::number(value.toULongLong());
        parameter.type = kNumeric;
        break;
    case QMetaType::Float:
    case QMetaType::Double:
        parameter.data = QByteArray::number(value.toDouble(), 'g', 17);
        parameter.type = kFloat8;
        break;
    case QMetaType::QByteArray:
        parameter.data = value.toByteArray();
        parameter.type = kBytea;
        parameter.format = 1;
        break;
    default:
        parameter.data = value.toString().toUtf8();
        break;
    }
    return parameter;
}

} // namespace

// Copies the text character by character and replaces a mark only while no quote is open. With
// count 1, "a = ? AND b = '?'" becomes "a = $1 AND b = '?'"; with count 2 the same text yields
// nothing.
std::optional<QByteArray> PostgresStatement::numberedMarks(const QString &sql, qsizetype count)
{
    QString numbered;
    numbered.reserve(sql.size() + 2 * count);
    qsizetype next = 0;
    QChar quote;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            // A doubled quote inside closes and opens again: the same.
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'?') {
            numbered += QLatin1Char('$') + QString::number(++next);
            continue;
        }
        numbered += c;
    }
    if (!quote.isNull() || next != count)
        return std::nullopt;
    return numbered.toUtf8();
}

std::unique_ptr<PostgresStatement> PostgresStatement::start(pg_conn *session, const QString &sql,
                                                          const QVariantList &values, bool streamed, int waitMs)
{
    return send(session, sql, values, streamed, nullptr, false, waitMs);
}

std::unique_ptr<PostgresStatement> PostgresStatement::startKept(pg_conn *session, const QByteArray &name, bool prepare,
                                                              const QString &sql, const QVariantList &values,
                                                              int waitMs)
{
    return send(session, sql, values, false, &name, prepare, waitMs);
}

// Each call starts a fresh deadline, so the limit is on one silence and not on the whole
// statement. After a timeout it returns false at once, and m_finished keeps endEarly() from
// cancelling and draining, so the destructor does not wait again.
bool PostgresStatement::awaitResult()
{
    if (m_timedOut)
        return false;
    // A broken session is told by PQgetResult itself.
    if (WaitForResult(m_session, QDeadlineTimer(m_waitMs)) != SocketWait::TimedOut)
        return true;
    m_timedOut = true;
    m_finished = true;
    fail(QStringLiteral("The server sent nothing for %1 seconds").arg(m_waitMs / 1000), {});
    return false;
}

std::unique_ptr<PostgresStatement> PostgresStatement::send(pg_conn *session, const QString &sql,
                                                         const QVariantList &values, bool streamed,
                                                         const QByteArray *name, bool prepare, int waitMs)
{
    std::unique_ptr<PostgresStatement> statement(new PostgresStatement(session, waitMs));
    // Until something is sent there is nothing to cancel. The early returns below rely on this:
    // the destructor then leaves the session, which may be null, alone.
    statement->m_finished = true;
    if (!session) {
        statement->fail(QStringLiteral("The database connection is closed"), {});
        return statement;
    }
    const std::optional<QByteArray> text = numberedMarks(sql, values.size());
    if (!text) {
        statement->fail(QStringLiteral("The statement's marks and its values do not pair up"), {});
        return statement;
    }
    std::vector<Parameter> parameters;
    parameters.reserve(values.size());
    for (const QVariant &value : values)
        parameters.push_back(parameterOf(value));
    // libpq takes the parameters as parallel arrays. The pointers in data lead into the byte
    // arrays held by parameters, which must stay alive and unchanged until the send; a null
    // pointer stands for NULL.
    std::vector<Oid> types;
    std::vector<const char *> data;
    std::vector<int> lengths, formats;
    for (const Parameter &parameter : parameters) {
        types.push_back(parameter.type);
        data.push_back(parameter.null ? nullptr : parameter.data.constData());
        lengths.push_back(int(parameter.data.size()));
        formats.push_back(parameter.format);
    }
    // Preparing is an exchange of its own. The parameter types are declared here only; the run by
    // name below sends values without types.
    if (name && prepare) {
        if (!PQsendPrepare(session, name->constData(), text->constData(), int(types.size()), types.data())) {
            statement->fail(resultText(nullptr, session), {});
            return statement;
        }
        if (!statement->awaitResult())
            return statement;
        PGresult *prepared = PQgetResult(session);
        const bool ok = PQresultStatus(prepared) == PGRES_COMMAND_OK;
        if (!ok) {
            const char *code = prepared ? PQresultErrorField(prepared, PG_DIAG_SQLSTATE) : nullptr;
            statement->fail(resultText(prepared, session), code ? QString::fromLatin1(code) : QString());
        }
        PQclear(prepared);
        // libpq refuses a new command until PQgetResult has returned null. This drain can itself
        // time out, which is why m_failed is tested besides ok.
        statement->drain();
        if (!ok || statement->m_failed)
            return statement;
    }
    // A statement without values goes as it is, in the simple protocol
    // (which also takes several statements in one text).
    const bool sent = name ? PQsendQueryPrepared(session, name->constData(), int(parameters.size()), data.data(),
                                                 lengths.data(), formats.data(), 0)
                      : values.isEmpty()
                          ? PQsendQuery(session, sql.toUtf8().constData())
                          : PQsendQueryParams(session, text->constData(), int(parameters.size()), types.data(),
                                              data.data(), lengths.data(), formats.data(), 0);
    if (!sent) {
        statement->fail(resultText(nullptr, session), {});
        return statement;
    }
    // From here the session owes results, and the destructor has to clear them. Single-row mode
    // can only be chosen between the send and the first PQgetResult, which take() makes.
    statement->m_finished = false;
    // Without single-row mode the rows still come, all at once.
    if (streamed)
        PQsetSingleRowMode(session);
    // Tells about the start only: a streamed statement that breaks after its first row keeps
    // isOk() true and shows the break in failed().
    statement->m_ok = true;
    statement->take();
    if (statement->m_failed)
        statement->m_ok = false;
    return statement;
}

PostgresStatement::~PostgresStatement()
{
    endEarly({});
    PQclear(m_rows);
}

void PostgresStatement::fail(const QString &text, const QString &code)
{
    m_failed = true;
    m_engineError = text;
    m_errorCode = code;
}

// Stops at the null that ends the results, or at a timeout. The first failure recorded is kept;
// later ones do not overwrite it.
void PostgresStatement::drain()
{
    while (awaitResult()) {
        PGresult *result = PQgetResult(m_session);
        if (!result)
            break;
        // A later statement of several in one text that failed.
        const ExecStatusType status = PQresultStatus(result);
        if (!m_failed && (status == PGRES_FATAL_ERROR || status == PGRES_BAD_RESPONSE)) {
            const char *code = PQresultErrorField(result, PG_DIAG_SQLSTATE);
            fail(resultText(result, m_session), code ? QString::fromLatin1(code) : QString());
        }
        PQclear(result);
    }
    m_finished = true;
}

// When streamed, each call gets one row as PGRES_SINGLE_TUPLE, and after the last row a
// PGRES_TUPLES_OK without rows. Otherwise the first call gets all the rows in one PGRES_TUPLES_OK.
// The old rows are freed first, so pointers into them end here.
bool PostgresStatement::take()
{
    PQclear(m_rows);
    m_rows = nullptr;
    m_row = -1;
    if (!awaitResult())
        return false;
    PGresult *result = PQgetResult(m_session);
    if (!result) {
        m_finished = true;
        return false;
    }
    const ExecStatusType status = PQresultStatus(result);
    if (m_record.isEmpty() && (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK)) {
        for (int column = 0; column < PQnfields(result); ++column)
            m_record.append(QSqlField(QString::fromUtf8(PQfname(result, column)), metaTypeOf(PQftype(result, column))));
    }
    if (status == PGRES_SINGLE_TUPLE) {
        m_rows = result;
        return true;
    }
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        // As the driver counts: the number of the command's tag, 0 without.
        m_rowsAffected = QByteArray(PQcmdTuples(result)).toInt();
    } else if (status != PGRES_EMPTY_QUERY) {
        const char *code = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        fail(resultText(result, m_session), code ? QString::fromLatin1(code) : QString());
    }
    // The whole of a statement that was not streamed; the end of one that was.
    if (status == PGRES_TUPLES_OK && PQntuples(result) > 0)
        m_rows = result;
    else
        PQclear(result);
    // When one text held several statements, the results after this one are dropped here, though a
    // failure among them still fails the whole.
    drain();
    return m_rows != nullptr;
}

bool PostgresStatement::next()
{
    if (m_failed)
        return false;
    // m_row starts at -1, so the first call moves to row 0. With three rows at hand it goes 0, 1,
    // 2; at 3 it falls through, where m_finished ends a whole reading and take() fetches the next
    // streamed row.
    if (m_rows && ++m_row < PQntuples(m_rows))
        return true;
    if (m_finished || !take())
        return false;
    m_row = 0;
    return true;
}

// fail() comes last so that `why` replaces the cancellation error drain() may have recorded. A
// streamed reading counts as unfinished until its closing result is read, even after its last row.
void PostgresStatement::endEarly(const QString &why)
{
    if (m_finished)
        return;
    // Asked to stop, the server ends the statement with a failure, which is
    // dropped with the rows it sent before.
    CancelWithoutWaiting(m_session);
    drain();
    PQclear(m_rows);
    m_rows = nullptr;
    m_endedEarly = true;
    fail(why, {});
}

QVariant PostgresStatement::value(int column) const
{
    if (!m_rows || m_row < 0 || m_row >= PQntuples(m_rows) || column < 0 || column >= PQnfields(m_rows))
        return {};
    const Oid type = PQftype(m_rows, column);
    // NULL has to be asked for separately, since PQgetvalue returns an empty string for it.
    if (PQgetisnull(m_rows, m_row, column))
        return QVariant(metaTypeOf(type));
    const char *text = PQgetvalue(m_rows, m_row, column);
    if (std::optional<QVariant> date = PostgresDialect::readServerDate(type, text))
        return *date;
    switch (type) {
    case kBool:
        return text[0] == 't';
    case kBytea: {
        size_t length = 0;
        unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &length);
        const QByteArray data(reinterpret_cast<const char *>(bytes), qsizetype(length));
        PQfreemem(bytes);
        return data;
    }
    case kInt8:
        return QByteArray::fromRawData(text, qstrlen(text)).toLongLong();
    case kInt2:
    case kInt4:
    case kOid:
        return QByteArray::fromRawData(text, qstrlen(text)).toInt();
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return QByteArray::fromRawData(text, qstrlen(text)).toDouble();
    case kTime:
        return QTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
    default:
        return QString::fromUtf8(text, PQgetlength(m_rows, m_row, column));
    }
}

} // namespace database
