#include "SpreadsheetAnswer.h"

#include <optional>

namespace desk::importwizard {

namespace {

const QByteArray kHeader = QByteArrayLiteral("NEWSROOM-SHEETS 1");
const QByteArray kEnd = QByteArrayLiteral("END");

QByteArray escaped(const QString &text)
{
    QByteArray out;
    const QByteArray bytes = text.toUtf8();
    out.reserve(bytes.size());
    for (const char c : bytes) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

std::optional<QString> unescaped(QByteArrayView bytes)
{
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\t' || c == '\r')
            return std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= bytes.size())
            return std::nullopt;
        switch (bytes[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: return std::nullopt;
        }
    }
    return QString::fromUtf8(out);
}

} // namespace

QByteArray EncodeSpreadsheetAnswer(const std::vector<SpreadsheetSheet> &sheets)
{
    QByteArray out = kHeader + '\n';
    for (const SpreadsheetSheet &sheet : sheets) {
        out += "S " + QByteArray(sheet.readable ? "1" : "0") + ' ' + escaped(sheet.name) + '\n';
        for (const QStringList &row : sheet.rows) {
            out += 'R';
            for (const QString &cell : row)
                out += '\t' + escaped(cell);
            out += '\n';
        }
    }
    return out + kEnd + '\n';
}

bool DecodeSpreadsheetAnswer(const QByteArray &answer, std::vector<SpreadsheetSheet> &sheets)
{
    sheets.clear();
    const auto refuse = [&sheets] {
        sheets.clear();
        return false;
    };
    if (!answer.endsWith(kEnd + '\n'))
        return refuse();
    const QList<QByteArray> lines = answer.chopped(1).split('\n');
    if (lines.size() < 2 || lines.first() != kHeader || lines.last() != kEnd)
        return refuse();
    for (qsizetype l = 1; l + 1 < lines.size(); ++l) {
        const QByteArray &line = lines[l];
        if (line.startsWith("S ") && line.size() >= 4 && (line[2] == '0' || line[2] == '1') && line[3] == ' ') {
            const std::optional<QString> name = unescaped(line.mid(4));
            if (!name)
                return refuse();
            sheets.push_back({*name, {}, line[2] == '1'});
        } else if (line.startsWith('R') && !sheets.empty()) {
            QStringList row;
            if (line.size() > 1) {
                if (line[1] != '\t')
                    return refuse();
                for (const QByteArray &cell : line.mid(2).split('\t')) {
                    const std::optional<QString> text = unescaped(cell);
                    if (!text)
                        return refuse();
                    row << *text;
                }
            }
            sheets.back().rows.push_back(std::move(row));
        } else {
            return refuse();
        }
    }
    return true;
}

} // namespace desk::importwizard
