// SPDX-License-Identifier: GPL-3.0-or-later
#include "census/census_run.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/rule_number.h"
#include "census/soup.h"
#include "census/soup_objects.h"

// Cuts a census into units of work and runs them on a pool of threads. CensusUnits plans the units
// from the soups not yet stored. In RunCensus each worker claims the next index from a shared
// counter, computes that unit with RunUnit and its own TSoupRunner, and pushes the result into a
// TResultQueue. The calling thread drains the queue and passes the results to `finished`, so the
// callback never runs on two threads at once. A worker has to push its last result before it calls
// WorkerDone, as the queue's end is judged by the count of workers done.
std::vector<TCensusUnit> CensusUnits(const std::vector<std::int32_t>& rules, const std::string& root,
                                     std::int64_t first, std::int64_t last, std::size_t most,
                                     const std::function<std::vector<std::int64_t>(std::int32_t rule)>& stored) {
    std::vector<TCensusUnit> units;
    for (const std::int32_t rule : rules) {
        std::vector<std::int64_t> done = stored ? stored(rule) : std::vector<std::int64_t>{};
        // The binary search below needs ascending order, whatever order `stored` returns.
        std::sort(done.begin(), done.end());
        TCensusUnit unit{rule, root, {}};
        for (std::int64_t soup = first; soup <= last; ++soup) {
            if (std::binary_search(done.begin(), done.end(), soup)) continue;
            unit.soups.push_back(soup);
            // With soups 1..6, soup 3 stored and `most` 2, the units hold {1, 2}, {4, 5} and, from
            // the push after the loop, {6}.
            if (unit.soups.size() == most) {
                units.push_back(unit);
                unit.soups.clear();
            }
        }
        if (!unit.soups.empty()) units.push_back(std::move(unit));
    }
    return units;
}

TUnitResult RunUnit(const TCensusUnit& unit, TSoupRunner& runner, bool countObjects) {
    // Objects are told apart at the walls only: a torus census counts none.
    countObjects = countObjects && runner.Topology() == TTopology::Wall;
    TUnitResult result;
    const TRuleTable rules = RuleOfNumber(unit.rule);
    const TRuleActions actions = RuleActions(rules);
    result.fates.reserve(unit.soups.size());
    TPackedBoard atT{};
    for (std::size_t i = 0; i < unit.soups.size(); ++i) {
        const TPackedBoard start = PackSoup(SoupBits(unit.root, unit.soups[i]));
        TSoupFate fate =
            runner.Run(start, actions, i == 0 ? &result.thumbnail : nullptr, countObjects ? &atT : nullptr);
        if (countObjects) fate.objects = CycleObjects(atT, rules, fate);
        result.fates.push_back(std::move(fate));
    }
    return result;
}

namespace {

// Results handed from the workers to the calling thread.
class TResultQueue {
public:
    void Push(TUnitResult&& result) {
        {
            const std::lock_guard lock(mutex_);
            results_.push_back(std::move(result));
        }
        // One wakeup is enough, as only the calling thread waits in Take.
        ready_.notify_one();
    }
    void WorkerDone() {
        {
            const std::lock_guard lock(mutex_);
            ++workersDone_;
        }
        ready_.notify_one();
    }
    // Waits for results or for every worker to end; false once both are over.
    bool Take(std::deque<TUnitResult>& taken, unsigned workers) {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return !results_.empty() || workersDone_ == workers; });
        // `taken` has to come in empty, or the swap would put old results back into the queue.
        taken.swap(results_);
        // The last batch still returns true; the call after it finds nothing and returns false.
        return !taken.empty() || workersDone_ != workers;
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<TUnitResult> results_;
    unsigned workersDone_ = 0;
};

} // namespace

bool RunCensus(const std::vector<TCensusUnit>& units, std::int64_t maxGens, TTopology topology,
               const std::atomic<bool>& stop, const std::function<void(TUnitResult&&)>& finished, unsigned threads) {
    if (threads == 0) threads = std::max(1U, std::thread::hardware_concurrency());
    // No more threads than units, but at least one: 8 threads for 3 units become 3. Without units
    // a single worker starts, finds nothing to claim and reports its end.
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, std::max<std::size_t>(units.size(), 1)));
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr failure;
    TResultQueue queue;
    {
        // The jthreads join at the end of this block, before `failure` is rethrown and while the
        // locals they refer to still exist.
        std::vector<std::jthread> workers;
        for (unsigned t = 0; t < threads; ++t) {
            workers.emplace_back([&] {
                TSoupRunner runner(maxGens, topology);
                while (!stop.load(std::memory_order_relaxed) && !failed.load(std::memory_order_relaxed)) {
                    const std::size_t at = next.fetch_add(1);
                    if (at >= units.size()) break;
                    TUnitResult result = RunUnit(units[at], runner);
                    result.unit = at;
                    queue.Push(std::move(result));
                }
                queue.WorkerDone();
            });
        }
        std::deque<TUnitResult> taken;
        while (queue.Take(taken, threads)) {
            try {
                // After a failure the queue is still drained, but its results are dropped.
                if (!failure) {
                    for (TUnitResult& result : taken) finished(std::move(result));
                }
            } catch (...) {
                // The workers end after their current unit; the error goes on once they have.
                failure = std::current_exception();
                failed = true;
            }
            taken.clear();
        }
    }
    if (failure) std::rethrow_exception(failure);
    // Every unit handed out was run to its end.
    return next.load() >= units.size();
}
