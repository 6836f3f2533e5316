// SPDX-License-Identifier: GPL-3.0-or-later
#include "aggregate_reporter.h"

#include <algorithm>

void TAggregateReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred || run.run_type != Run::RT_Aggregate) continue;
        times_[run.aggregate_name][run.run_name.function_name] = run.GetAdjustedCPUTime();
    }
}

std::optional<double> TAggregateReporter::Find(const std::string& statistic, const std::string& name) const {
    const auto table = times_.find(statistic);
    if (table == times_.end()) return std::nullopt;
    const auto found = table->second.find(name);
    if (found == table->second.end()) return std::nullopt;
    return found->second;
}

double Least(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }
