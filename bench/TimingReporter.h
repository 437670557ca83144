#pragma once
// The console report of a benchmark program, keeping each benchmark's time
// per run (milliseconds, by function name) for the ratios the program prints
// against the outside tools. With repetitions the median of them is kept, so
// one slow repetition on a busy machine does not make the ratio.
#include <benchmark/benchmark.h>

#include <map>
#include <set>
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
        for (const Run &run : runs) {
            if (!keeps(run))
                continue;
            milliseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
            for (const auto &[name, counter] : run.counters)
                counters[run.run_name.function_name][name] = counter.value;
        }
    }

    std::map<std::string, double> milliseconds;
    // Each benchmark's counters, from the same run as its time.
    std::map<std::string, std::map<std::string, double>> counters;

private:
    // A repetition's figures stand until the median of the repetitions comes.
    bool keeps(const Run &run)
    {
        if (run.error_occurred)
            return false;
        const std::string &name = run.run_name.function_name;
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
            return m_median.insert(name), true;
        return run.run_type == Run::RT_Iteration && !m_median.count(name);
    }

    std::set<std::string> m_median;
};

} // namespace bench
