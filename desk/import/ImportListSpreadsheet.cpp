/*
 * Imports rows from a workbook that a separate reader program decodes. ReadSpreadsheetSheets runs
 * that program, collects its output under time and size limits and has it decoded into sheets.
 * ReadSpreadsheetList then asks about each sheet, takes its first row as column names, and turns
 * each later row into a request through SpreadsheetRowRequest. Only rows whose completed path
 * names an existing file reach the load. A cancelled folder question or a stop request ends the
 * work across all remaining sheets.
 */
#include "ImportListSpreadsheet.h"

#include "errors/ErrorReporting.h"
#include "services/Interaction.h"
#include "vb/VbMath.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <initializer_list>
#include <sys/resource.h>

namespace desk::importwizard {

namespace {

constexpr int32_t kFileNotFound = 53;
constexpr int32_t kInvalidFileFormat = 321;

// The reader's own process: how long it may run and how much answer it may give.
constexpr int kReaderSeconds = 30;
// 256 shifted left by 20 bits is 268,435,456 bytes; the qint64 keeps the product and the
// comparison with the answer's size in 64 bits.
constexpr qint64 kLargestAnswer = qint64(256) << 20;

QString readerProgram()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("newsroom-sheet-reader"));
}

class SheetRow {
public:
    // Keeps references to both lists, so the caller's lists must outlive this object.
    SheetRow(const QStringList &columns, const QStringList &cells)
        : m_columns(columns)
        , m_cells(cells)
    {
    }

    // The cell of the first column of that name; "" for a missing column or
    // an empty cell.
    QString cell(const char *name) const
    {
        const QString wanted = QString::fromLatin1(name);
        // The first column of that name decides even when its cell is empty. A row shorter than
        // the header is fine, because value() gives "" past the end.
        for (qsizetype i = 0; i < m_columns.size(); ++i)
            if (m_columns[i].trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
                return m_cells.value(i);
        return {};
    }
    QString first(std::initializer_list<const char *> names) const
    {
        for (const char *name : names)
            if (QString value = cell(name); !value.isEmpty())
                return value;
        return {};
    }
    // The seconds column, else the milliseconds one divided by 1000; -1 when
    // neither is there.
    double time(const char *seconds, const char *milliseconds) const
    {
        // Any text in the seconds cell wins, even "0", and the milliseconds are then not looked
        // at. With only 1500 in the milliseconds cell the result is 1.5.
        if (const QString value = cell(seconds); !value.isEmpty())
            return ql::vbVal(value);
        if (const QString value = cell(milliseconds); !value.isEmpty())
            return ql::vbVal(value) / 1000.0;
        return -1;
    }

private:
    const QStringList &m_columns;
    const QStringList &m_cells;
};

} // namespace

bool ReadSpreadsheetSheets(const QString &path, std::vector<SpreadsheetSheet> &sheets, QString &error)
{
    sheets.clear();
    QProcess reader;
    reader.setProgram(readerProgram());
    // Passed as an argument list with no shell in between, so blanks and quotes in the path need
    // no escaping.
    reader.setArguments({path});
    // Keeps error output apart from the answer, which must reach the decoder unmixed.
    reader.setProcessChannelMode(QProcess::SeparateChannels);
    reader.setStandardInputFile(QProcess::nullDevice());
    // Limits of the reader's own, set in it before it runs: processor time
    // and no core file (it limits its memory itself).
    reader.setChildProcessModifier([] {
        // Runs in the child between fork and exec, so it must stay with plain system calls: no
        // allocation, locks or Qt calls.
        const rlimit cpu{kReaderSeconds, kReaderSeconds};
        setrlimit(RLIMIT_CPU, &cpu);
        const rlimit core{0, 0};
        setrlimit(RLIMIT_CORE, &core);
    });
    reader.start();
    if (!reader.waitForStarted()) {
        error = QStringLiteral("the spreadsheet reader cannot be started");
        return false;
    }
    QByteArray answer;
    QElapsedTimer clock;
    clock.start();
    while (reader.state() != QProcess::NotRunning) {
        // The processor limit does not catch a reader that merely waits, so elapsed time is
        // checked here as well. The 100 ms wait below sets how often this test runs when no output
        // comes.
        if (clock.elapsed() > kReaderSeconds * 1000 || answer.size() > kLargestAnswer) {
            reader.kill();
            reader.waitForFinished();
            error = QStringLiteral("the spreadsheet reader gave no answer");
            return false;
        }
        reader.waitForReadyRead(100);
        answer += reader.readAllStandardOutput();
        // Read and dropped, so that error output does not pile up in memory while the reader runs.
        reader.readAllStandardError();
    }
    // Output may still be waiting when the process is seen to have ended; without this read the
    // end of the answer could be lost.
    answer += reader.readAllStandardOutput();
    // Exit code 2 together with this prefix is the reader's own report of a failure. The prefix is
    // 6 characters long, so "ERROR 123" gives "123", cut to at most 12 characters.
    if (reader.exitStatus() == QProcess::NormalExit && reader.exitCode() == 2 && answer.startsWith("ERROR ")) {
        error = QString::fromLatin1(answer.mid(6).trimmed().left(12));
        return false;
    }
    if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0 ||
        !DecodeSpreadsheetAnswer(answer, sheets)) {
        error = QStringLiteral("the spreadsheet reader gave no answer");
        return false;
    }
    return true;
}

ImportRowRequest SpreadsheetRowRequest(const QStringList &columns, const QStringList &cells)
{
    const SheetRow row(columns, cells);
    ImportRowRequest request;
    request.CutID = row.first({"CartNumber", "Cart", "Cut", "id"});
    request.Title = row.cell("Title");
    request.Artist = row.first({"Artist", "ArtistName", "ArtistID"});
    request.Description = row.first({"Description", "Desc"});
    request.AudioStart = row.time("AudioStart", "AudioStartMS");
    request.AudioEnd = row.time("AudioEnd", "AudioEndMS");
    request.IntroStart = row.time("IntroStart", "IntroStartMS");
    request.IntroEnd = row.time("IntroEnd", "IntroEndMS");
    request.HookStart = row.time("HookStart", "HookStartMS");
    request.HookEnd = row.time("HookEnd", "HookEndMS");
    request.Extro = row.time("Extro", "ExtroMS");
    request.FileName = row.cell("Filename");
    return request;
}

ListRead ReadSpreadsheetList(ImportListLoad &load)
{
    std::vector<SpreadsheetSheet> sheets;
    QString reason;
    if (!ReadSpreadsheetSheets(load.listPath, sheets, reason)) {
        // The same failure is reported under one of two numbers, depending on whether the list
        // file is there at all.
        const int32_t number = QFileInfo(load.listPath).isFile() ? kInvalidFileFormat : kFileNotFound;
        qlGeneral::ErrorMessage(QStringLiteral("opening the Excel file '") + load.listPath + QLatin1Char('\''), number,
                                false);
        return ListRead::Ended;
    }
    for (const SpreadsheetSheet &sheet : sheets) {
        // Tables are named as the sheet followed by "$"; the question shows
        // the name without it.
        const QString table = sheet.name + QLatin1Char('$');
        if (AskWithNormalPointer(
                QStringLiteral("Do you want to import from ") + QString(table).remove(QLatin1Char('$')) +
                    QStringLiteral(" table in the spreadsheet?"),
                services::vbYesNo | services::vbQuestion | services::vbDefaultButton2) != services::vbYes)
            continue;
        // Guards front() below, which needs at least one row.
        if (sheet.rows.empty())
            continue;
        const QStringList &columns = sheet.rows.front();
        // Starts at 1 because row 0 holds the column names; a sheet with only that row adds
        // nothing.
        for (std::size_t r = 1; r < sheet.rows.size(); ++r) {
            ImportRowRequest row = SpreadsheetRowRequest(columns, sheet.rows[r]);
            if (row.FileName.isEmpty())
                continue;
            const std::optional<QString> path = CompleteListPath(load, row.FileName, ExtensionSearch::AnyType);
            if (!path)
                return ListRead::Ended;
            if (!QFileInfo(*path).isFile())
                continue;
            row.FileName = *path;
            load.add(row);
            // Returns instead of breaking, since a break would leave only this sheet and go on to
            // ask about the next one.
            if (load.stopped())
                return ListRead::Completed;
        }
    }
    return ListRead::Completed;
}

} // namespace desk::importwizard
