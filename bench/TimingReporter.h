#pragma once
// The console report of a benchmark program, keeping each benchmark's mean
// time per run (milliseconds, by function name) for the ratios the program
// prints against the outside tools.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace bench {

class TimingReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so a log file stays readable.
    TimingReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                milliseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
    }

    std::map<std::string, double> milliseconds;
};

} // namespace bench
