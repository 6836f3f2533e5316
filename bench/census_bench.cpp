// SPDX-License-Identifier: GPL-3.0-or-later
// The census of every rule x 8 soups with a cap of 1,000 generations, as
// `zoltemia-cli census` runs it (every core, into a database), beside Golly's
// bgolly on the same soups as its users would script it: one run per soup,
// to the cap, since it knows no repeats. bgolly runs on a sample of rules
// spread over the numbers, and its time per soup is scaled to the whole.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bgolly.h"
#include "census/census_database.h"
#include "census/census_writer.h"
#include "engine/rule_number.h"
#include "census/soup.h"
#include "storage/board_writing.h"

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kSoups = 8;
constexpr std::int64_t kCap = 1000;
constexpr const char* kRoot = "bench";

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    // Rules bgolly runs: every (19683 / N)th, N from the command line.
    const int sampled = argc > 1 ? std::atoi(argv[1]) : 60;
    const fs::path folder = fs::temp_directory_path() / ("zoltemia-census-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);

    std::vector<std::int32_t> rules;
    for (std::int32_t rule = 0; rule < kRuleNumbers; ++rule) rules.push_back(rule);
    const std::vector<TCensusUnit> units = CensusUnits(rules, kRoot, 0, kSoups - 1, kSoups, {});
    std::int64_t generations = 0;
    double seconds = 0;
    {
        TCensusDatabase database((folder / "atlas.sqlite").string(), kCap, "bench", TTopology::Wall);
        const std::atomic<bool> stop{false};
        const auto start = std::chrono::steady_clock::now();
        RunCensusInto(database, units, stop);
        seconds = Since(start);
        for (const std::int32_t rule : rules) {
            for (const TSoupRecord& soup : database.Soups(rule)) generations += soup.fate.generations;
        }
    }
    const double soups = static_cast<double>(rules.size()) * kSoups;
    std::printf("census: %zu rules x %lld soups, cap %lld, %u threads, into SQLite\n", rules.size(),
                static_cast<long long>(kSoups), static_cast<long long>(kCap), std::thread::hardware_concurrency());
    std::printf("  zoltemia-cli census   %8.2f s   %.3g soup-generations/s examined (%lld in all), %.3g soups/s\n",
                seconds, static_cast<double>(generations) / seconds, static_cast<long long>(generations),
                soups / seconds);

    // bgolly: one process per soup, QuickLife on the bounded 96 x 96 plane, to the cap.
    double bgollySeconds = 0;
    int bgollySoups = 0;
    int refused = 0;
    for (int i = 0; i < sampled; ++i) {
        const std::int32_t rule = static_cast<std::int32_t>(static_cast<std::int64_t>(i) * kRuleNumbers / sampled);
        for (std::int64_t soup = 0; soup < kSoups; ++soup) {
            const auto board = MakeSoup(kRoot, soup, RuleOfNumber(rule));
            const fs::path pattern = folder / "soup.rle";
            std::ofstream(pattern, std::ios::binary) << WriteBoard(*board, TBoardFormat::Rle, TTopology::Wall).bytes;
            const std::optional<TBgollyRun> run = RunBgolly(pattern, static_cast<int>(kCap));
            if (!run) {
                ++refused;
                continue;
            }
            bgollySeconds += run->wallSeconds;
            ++bgollySoups;
        }
    }
    fs::remove_all(folder);
    if (bgollySoups == 0) {
        std::printf("  bgolly: not run (is Golly installed?)\n");
        return 0;
    }
    const double perSoup = bgollySeconds / bgollySoups;
    const double whole = perSoup * soups;
    std::printf("  bgolly, one run a soup %8.2f s   extrapolated: %d rules sampled, %d soups in %.2f s, %.2f ms a "
                "soup, one at a time%s\n",
                whole, sampled, bgollySoups, bgollySeconds, perSoup * 1e3,
                refused > 0 ? (", " + std::to_string(refused) + " soups refused by bgolly").c_str() : "");
    std::printf("  bgolly on %u cores     %8.2f s   (the same runs spread over every core)\n",
                std::thread::hardware_concurrency(), whole / std::thread::hardware_concurrency());
    std::printf("  ratio: bgolly / census = %.1f (one core), %.1f (every core)\n", whole / seconds,
                whole / std::thread::hardware_concurrency() / seconds);
    return 0;
}
