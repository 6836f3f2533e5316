// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/merge_command.h"

#include <cstdio>

#include "census/census_database.h"
#include "options/census_options.h"
#include "options/command_error.h"
#include "cli/command.h"
#include "english/error_text.h"
#include "storage/atomic_file.h"

void TMergeCommand::Add(CLI::App& tool) {
    command = AddCommand(tool, "merge", "Merge census databases into one, each soup once and checked to agree");
    command->add_option("DATABASE", inputs, "Census databases made by census (.sqlite)")->required();
    command->add_option("-o,--output", out, "The merged census, replaced whole once complete")->required();
}

int TMergeCommand::Run() const {
    if (out == "-") FailUsage("-o -: a census is a database file, not a stream");
    // Through a link, as census and run write: the merge replaces the file
    // the link leads to and the link stays.
    std::string target;
    try {
        target = FollowLinks(out).string();
    } catch (const EInOutError& error) {
        FailInput(out + ": cannot write: " + DescribeInOutError(error));
    }
    try {
        TCensusDatabase::Merge(inputs, target, ZOLTEMIA_VERSION);
        TCensusDatabase merged(target);
        std::printf("%lld soups of %zu rules in %s\n", static_cast<long long>(merged.SoupCount()),
                    merged.Rules().size(), out.c_str());
    } catch (TCensusError& error) {
        if (error.path == target) error.path = out;
        FailInput(DescribeCensusError(error));
    }
    return kExitSuccess;
}
