// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/census_command.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>

#include "census/census_writer.h"
#include "census/soup_objects.h"
#include "engine/rule_number.h"
#include "options/command_error.h"
#include "cli/command.h"
#include "cli/decimal_number.h"
#include "cli/progress_bar.h"
#include "engine/rule_notation.h"
#include "runtime/json_text.h"

namespace {

std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void OnInterrupt(int) { interrupted.store(true); }

// Ctrl+C asks the census to stop after the work under way, for as long as it lives.
class TInterruptCatcher {
public:
    TInterruptCatcher() {
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        action.sa_flags = SA_RESTART; // a write under way goes on, so no JSON line is cut or lost
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &previous_);
        sigaction(SIGTERM, &action, &previousTerm_);
    }
    ~TInterruptCatcher() {
        sigaction(SIGINT, &previous_, nullptr);
        sigaction(SIGTERM, &previousTerm_, nullptr);
    }
    TInterruptCatcher(const TInterruptCatcher&) = delete;
    TInterruptCatcher& operator=(const TInterruptCatcher&) = delete;

private:
    struct sigaction previous_ {};
    struct sigaction previousTerm_ {};
};

std::string Json(const TCensusUnit& unit, std::size_t i, const TSoupFate& fate) {
    const TRuleTable rules = RuleOfNumber(unit.rule);
    std::ostringstream line;
    line << "{\"rule\":" << JsonString(FormatRule(rules)) << ",\"codes\":\"" << RuleCodeDigits(rules)
         << "\",\"root\":" << JsonString(unit.root) << ",\"soup\":" << unit.soups[i] << ",\"fate\":\""
         << FateName(fate.kind) << "\"";
    if (fate.kind == TFateKind::None) {
        line << ",\"transient\":null,\"period\":null";
    } else {
        line << ",\"transient\":" << fate.transient << ",\"period\":" << fate.period;
    }
    line << ",\"population\":" << fate.population << ",\"min_population\":" << fate.minPopulation
         << ",\"max_population\":" << fate.maxPopulation << ",\"generations\":" << fate.generations;
    if (fate.kind == TFateKind::None) {
        line << ",\"objects\":null";
    } else {
        line << ",\"objects\":" << ObjectTotal(fate.objects);
    }
    line << ",\"kinds\":[";
    const char* separator = "";
    for (const TSoupObjectCount& kind : fate.objects) {
        line << separator << "{\"name\":" << JsonString(kind.name) << ",\"count\":" << kind.count
             << ",\"held_by_wall\":" << (kind.heldByWall ? "true" : "false") << "}";
        separator = ",";
    }
    line << "]}";
    return line.str();
}

// Soups per unit: whole rules while there are many, smaller pieces of few
// rules so that every core has work.
std::size_t UnitSize(std::size_t rules, std::int64_t soups) {
    constexpr std::int64_t kMost = 64;
    const auto workers = static_cast<std::int64_t>(std::max(1U, std::thread::hardware_concurrency()));
    const std::int64_t share = static_cast<std::int64_t>(rules) >= 4 * workers
                                   ? soups
                                   : soups * static_cast<std::int64_t>(rules) / (4 * workers);
    return static_cast<std::size_t>(std::clamp<std::int64_t>(share, 1, kMost));
}

} // namespace

void TCensusCommand::Add(CLI::App& tool) {
    command =
        AddCommand(tool, "census", "Find every soup's fate under every rule chosen, into a database or as JSON lines");
    command
        ->add_option(
            "--rules", rules,
            std::string(kDefaultRuleSelection) +
                " (default), a rule (B3/S23, nine codes 221022222 or its number 18467) or rule numbers FROM..TO, 0.." +
                std::to_string(kRuleNumbers - 1))
        ->type_name("RULES");
    command
        ->add_option("--soups", soups, std::string("Soup indices A..B, both included (default ") + kDefaultSoups + ")")
        ->type_name("A..B");
    command->add_option("--root", root, std::string("The root of the soups' seeds (default ") + kDefaultSoupRoot + ")")
        ->type_name("R");
    command
        ->add_option("--max-gens", maxGens,
                     "Look for a repeat among generations 0 to G (default " + std::to_string(kDefaultCensusMaxGens) +
                         ")")
        ->type_name("G")
        ->check(CLI::Range(std::int64_t{0}, TSoupRunner::kMostGenerations))
        ->transform(DecimalNumber());
    topology.Add(*command);
    command->add_option("-o,--output", out, "The census database (.sqlite), created or resumed");
    command->add_flag("--json", json, "One JSON object a soup on standard output instead of a database");
}

int TCensusCommand::Run() const {
    const TCensusSelection selection = ParseCensusSelection(rules, soups, root);
    const std::vector<std::int32_t>& numbers = selection.rules;
    const std::int64_t first = selection.first;
    const std::int64_t last = selection.last;
    if (json && !out.empty()) FailUsage("--json writes to standard output; give it or -o, not both");
    if (!json && out.empty()) FailUsage("census needs -o OUT.sqlite, or --json");
    if (out == "-") FailUsage("-o -: a census is a database file; for standard output give --json");
    const std::size_t unitSize = UnitSize(numbers.size(), last - first + 1);
    const TInterruptCatcher catcher;

    if (json) {
        const std::vector<TCensusUnit> units = CensusUnits(numbers, root, first, last, unitSize, {});
        // Printed in the order of the units, whatever order they end in.
        std::map<std::size_t, TUnitResult> waiting;
        std::size_t next = 0;
        RunCensus(units, maxGens, topology.Resolve(nullptr), interrupted, [&](TUnitResult&& result) {
            waiting.emplace(result.unit, std::move(result));
            for (auto at = waiting.find(next); at != waiting.end(); at = waiting.find(++next)) {
                for (std::size_t i = 0; i < at->second.fates.size(); ++i) {
                    std::cout << Json(units[next], i, at->second.fates[i]) << "\n";
                }
                waiting.erase(at);
            }
            std::cout.flush();
        });
        return interrupted ? kExitInterrupted : kExitSuccess;
    }

    try {
        TCensusDatabase database(out, maxGens, ZOLTEMIA_VERSION, topology.Resolve(nullptr));
        const std::vector<TCensusUnit> units =
            CensusUnits(numbers, root, first, last, unitSize,
                        [&](std::int32_t rule) { return database.StoredSoups(rule, root, first, last); });
        std::int64_t pending = 0;
        for (const TCensusUnit& unit : units) pending += static_cast<std::int64_t>(unit.soups.size());
        const std::int64_t asked = static_cast<std::int64_t>(numbers.size()) * (last - first + 1);
        std::int64_t written = 0;
        {
            TProgressBar progress(pending, "soups");
            RunCensusInto(database, units, interrupted, [&](std::int64_t soupsDone) {
                written = soupsDone;
                progress.Update(soupsDone);
            });
        }
        if (interrupted) {
            std::cerr << "zoltemia-cli: interrupted: " << out << " holds " << asked - pending + written << " of the "
                      << asked << " soups asked for; run the same command again to go on\n";
            return kExitInterrupted;
        }
        std::cout << asked << " soups of " << numbers.size() << " rules in " << out << " (" << asked - pending
                  << " were there already)\n";
    } catch (const TCensusError& error) {
        FailInput(DescribeCensusError(error));
    }
    return kExitSuccess;
}
