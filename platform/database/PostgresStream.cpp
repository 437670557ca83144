/*
 * Sends a statement with its values as parameters and reads its rows from the server one at a
 * time. start() also fetches the first row and sets it aside in m_ahead, so that an error the
 * server finds at once shows before the caller reads anything. next() hands out that row first and
 * then asks take() for each further one, freeing the row before it. The session is free for other
 * commands only once the results are read to their end, by next() or by endEarly().
 */
#include "PostgresStream.h"

#include "PostgresDialect.h"

#include <QSqlField>

#include <libpq-fe.h>

#include <vector>

namespace database {

namespace {

// The types of libpq's catalogue the rows are read by.
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700,
              kFloat8 = 701, kNumeric = 1700, kTime = 1083;

// Used for the columns of record() and for NULLs; a type added here needs its matching case in
// value().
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

QString resultText(const PGresult *result, const PGconn *session)
{
    const char *text = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    if (!text || !*text)
        text = result ? PQresultErrorMessage(result) : nullptr;
    if (!text || !*text)
        text = PQerrorMessage(session);
    return QString::fromUtf8(text).simplified();
}

// A bound value as libpq takes it: text, except bytes (sent as they are);
// the type of a number or truth value named, that of text left to the
// server to infer from where it stands, as for a quoted literal.
struct Parameter {
    QByteArray data;
    Oid type = 0;
    int format = 0;
    bool null = false;
};

// A null or invalid value returns with type 0, leaving the server to infer the type. An unsigned
// 64-bit value goes as numeric because it can exceed the largest bigint, 9223372036854775807.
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
    case QMetaType::LongLong:
        // Signed integers and the smaller unsigned ones share one type whatever their size: 5 and
        // 3000000000 both go as bigint.
        parameter.data = QByteArray::number(value.toLongLong());
        parameter.type = kInt8;
        break;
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

// Replaces the marks that stand outside quotes, where `quote` remembers which character opened the
// quote, so the other kind inside does not close it. With count 2, "x?" = ? AND y = ? becomes "x?"
// = $1 AND y = $2.
std::optional<QByteArray> PostgresStream::numberedMarks(const QString &sql, qsizetype count)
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

std::unique_ptr<PostgresStream> PostgresStream::start(pg_conn *session, const QString &sql, const QVariantList &values)
{
    std::unique_ptr<PostgresStream> stream(new PostgresStream(session));
    // Set before the checks so that a stream returned early has nothing to cancel or drain when it
    // is destroyed, even with a null session.
    stream->m_finished = true;
    if (!session) {
        stream->fail(QStringLiteral("The database connection is closed"), {});
        return stream;
    }
    const std::optional<QByteArray> text = numberedMarks(sql, values.size());
    if (!text) {
        stream->fail(QStringLiteral("The statement's marks and its values do not pair up"), {});
        return stream;
    }
    std::vector<Parameter> parameters;
    parameters.reserve(values.size());
    for (const QVariant &value : values)
        parameters.push_back(parameterOf(value));
    std::vector<Oid> types;
    std::vector<const char *> data;
    std::vector<int> lengths, formats;
    for (const Parameter &parameter : parameters) {
        types.push_back(parameter.type);
        // A null pointer sends NULL, while an empty value keeps a valid pointer. The pointers lead
        // into `parameters`, which must outlive the send.
        data.push_back(parameter.null ? nullptr : parameter.data.constData());
        lengths.push_back(int(parameter.data.size()));
        formats.push_back(parameter.format);
    }
    if (!PQsendQueryParams(session, text->constData(), int(parameters.size()), types.data(), data.data(),
                           lengths.data(), formats.data(), 0)) {
        stream->fail(resultText(nullptr, session), {});
        return stream;
    }
    stream->m_finished = false;
    // Without single-row mode the rows still come, all at once.
    PQsetSingleRowMode(session);
    stream->m_ok = true;
    // take() puts the row it reads in m_row, but no row is current before the first next(), so it
    // moves to m_ahead and value() returns an invalid QVariant until then. A failure in this first
    // result also clears m_ok; a later one shows only in failed().
    if (stream->take()) {
        stream->m_ahead = stream->m_row;
        stream->m_row = nullptr;
    }
    if (stream->m_failed)
        stream->m_ok = false;
    return stream;
}

PostgresStream::~PostgresStream()
{
    endEarly({});
    PQclear(m_row);
    PQclear(m_ahead);
}

void PostgresStream::fail(const QString &text, const QString &code)
{
    m_failed = true;
    m_engineError = text;
    m_errorCode = code;
}

// Reads up to the null result, without which libpq accepts no further command on the session.
void PostgresStream::drain()
{
    while (PGresult *result = PQgetResult(m_session))
        PQclear(result);
    m_finished = true;
}

// True for one row, now owned by m_row; callers must have emptied m_row before. Any other result
// ends the reading. Columns are recorded once, from the first result that has them, so a query
// without rows still fills m_record.
bool PostgresStream::take()
{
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
        m_row = result;
        return true;
    }
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK && status != PGRES_EMPTY_QUERY) {
        const char *code = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        fail(resultText(result, m_session), code ? QString::fromLatin1(code) : QString());
    }
    PQclear(result);
    drain();
    return false;
}

// The previous row is freed first, even when no other follows, so after a false return value() has
// no row to read. The swap leaves m_ahead null, and later calls go to the server.
bool PostgresStream::next()
{
    PQclear(m_row);
    m_row = nullptr;
    if (m_failed)
        return false;
    if (m_ahead) {
        std::swap(m_row, m_ahead);
        return true;
    }
    return !m_finished && take();
}

// The cancel request only asks; the session stays busy until drain() has read what is still on its
// way. If no cancel object can be had, drain() reads the remaining rows to the end instead. The
// row waiting in m_ahead is dropped, but the current one in m_row stays readable until next().
void PostgresStream::endEarly(const QString &why)
{
    if (m_finished)
        return;
    // Asked to stop, the server ends the statement with a failure, which is
    // dropped with the rows it sent before.
    if (PGcancel *cancel = PQgetCancel(m_session)) {
        char error[256];
        PQcancel(cancel, error, int(sizeof error));
        PQfreeCancel(cancel);
    }
    drain();
    PQclear(m_ahead);
    m_ahead = nullptr;
    m_endedEarly = true;
    fail(why, {});
}

QVariant PostgresStream::value(int column) const
{
    if (!m_row || column < 0 || column >= PQnfields(m_row))
        return {};
    const Oid type = PQftype(m_row, column);
    // PQgetvalue gives an empty string for NULL, so this test has to come before the text is read.
    if (PQgetisnull(m_row, 0, column))
        return QVariant(metaTypeOf(type));
    const char *text = PQgetvalue(m_row, 0, column);
    if (std::optional<QVariant> date = PostgresDialect::readServerDate(type, text))
        return *date;
    switch (type) {
    case kBool:
        return text[0] == 't';
    case kBytea: {
        size_t length = 0;
        unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &length);
        // Copied here because PQfreemem releases the unescaped buffer on the next line.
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
        return QString::fromUtf8(text, PQgetlength(m_row, 0, column));
    }
}

} // namespace database
