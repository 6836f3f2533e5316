// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/merge_command.h"

#include <cstdio>

#include "census/census_database.h"
#include "options/census_options.h"
#include "options/command_error.h"
#include "cli/command.h"

void TMergeCommand::Add(CLI::App& tool) {
    command = AddCommand(tool, "merge", "Merge census databases into one, each soup once and checked to agree");
    command->add_option("DATABASE", inputs, "Census databases made by census (.sqlite)")->required();
    command->add_option("-o,--output", out, "The merged census, replaced whole once complete")->required();
}

int TMergeCommand::Run() const {
    if (out == "-") FailUsage("-o -: a census is a database file, not a stream");
    try {
        TCensusDatabase::Merge(inputs, out, ZOLTEMIA_VERSION);
        TCensusDatabase merged(out);
        std::printf("%lld soups of %zu rules in %s\n", static_cast<long long>(merged.SoupCount()),
                    merged.Rules().size(), out.c_str());
    } catch (const TCensusError& error) {
        FailInput(DescribeCensusError(error));
    }
    return kExitSuccess;
}
