#pragma once
// Runs the race tests' workstations (NewsRaceWorker.cpp) side by side on one
// news database and gathers what each printed.

#include "database/DatabaseAddress.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace racetest {

struct WorkerRun {
    int exitCode = -1;
    QStringList lines; // what it printed, one fact a line
    QString errors;    // what it said on its standard error
};

// Starts `workers` processes of `mode` at once against `address` and waits
// for all of them (a minute at most); each gets its number (1, 2, ...) as id.
inline std::vector<WorkerRun> runWorkers(int workers, const QString &mode, const database::DatabaseAddress &address,
                                         int32_t reference, int count, const QString &folder)
{
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int id = 1; id <= workers; ++id) {
        auto process = std::make_unique<QProcess>();
        process->start(QStringLiteral(NEWSDB_RACE_WORKER),
                       {mode, address.location, address.connectText, address.name, QString::number(reference),
                        QString::number(count), QString::number(id), folder});
        processes.push_back(std::move(process));
    }
    std::vector<WorkerRun> runs;
    for (auto &process : processes) {
        WorkerRun run;
        if (process->waitForFinished(60000) && process->exitStatus() == QProcess::NormalExit)
            run.exitCode = process->exitCode();
        else
            process->kill();
        run.lines = QString::fromUtf8(process->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        run.errors = QString::fromUtf8(process->readAllStandardError());
        runs.push_back(run);
    }
    return runs;
}

// The number after "<key> " in a run's lines; 0 when it has none.
inline int figure(const WorkerRun &run, const QString &key)
{
    for (const QString &line : run.lines)
        if (line.startsWith(key + ' '))
            return line.mid(key.size() + 1).toInt();
    return 0;
}

} // namespace racetest
