// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The console table as usual, with every aggregate of the repetitions kept,
// so that a benchmark program can print ratios of them at the end.

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

class TAggregateReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;

    // The processor time of a statistic ("min", "median", ...) of the named
    // benchmark, in its unit; nothing where a filter left it out.
    std::optional<double> Find(const std::string& statistic, const std::string& name) const;

private:
    std::map<std::string, std::map<std::string, double>> times_; // by statistic, then by benchmark
};

// The "min" statistic: on a busy machine other work only ever adds time, so
// the least of the repetitions is the work's own cost.
double Least(const std::vector<double>& values);
