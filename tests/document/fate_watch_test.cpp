// SPDX-License-Identifier: GPL-3.0-or-later
// The fate the window shows beside the generation, followed through a
// document's changes and steps and checked against plain stepping with whole
// states: known from the generation on that the board shown is on its cycle
// (at once when the look-ahead saw the repeat), never earlier.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>

#include "board_patterns.h"
#include "document/board_document.h"
#include "document/fate_watch.h"
#include "slow_fate.h"

namespace {

struct TWatchCase {
    std::string name;
    std::function<void(TBoardState&)> fill;
    TRuleTable rules = kDefaultRules;
};

std::function<void(TBoardState&)> Pattern(const char* rows, std::int32_t left, std::int32_t top) {
    return [rows, left, top](TBoardState& board) { PlacePlaintext(board, rows, left, top); };
}

std::function<void(TBoardState&)> Soup(unsigned seed, std::int32_t side, std::vector<std::int32_t> values = {1}) {
    return [=](TBoardState& board) {
        std::mt19937 rng(seed);
        PlaceSoup(board, rng, (kBoardSide - side) / 2, (kBoardSide - side) / 2, side, 0.35, values);
    };
}

class FateWatchTest : public ::testing::Test {
protected:
    void SetUp() override { document->AddListener(*watch); }
    void TearDown() override { document->RemoveListener(*watch); }

    // Steps the document from its board on and wants the watch to know the
    // fate exactly from the generation it is due, and not before.
    void ExpectKnownWhenDue(const TFateAnalysis& slow) {
        ASSERT_NE(slow.fate.kind, TFateKind::None);
        const std::int64_t repeat = slow.fate.transient + slow.fate.period;
        // What the look-ahead cannot reach is known once the run repeats.
        const std::int64_t due = repeat <= TFateWatch::kLookAhead ? slow.fate.transient : repeat;
        for (std::int64_t shown = 0; shown <= due + 2; ++shown) {
            const TFate fate = watch->Fate();
            if (shown < due) {
                ASSERT_EQ(fate.kind, TFateKind::None) << "generation " << shown << " of " << due;
            } else {
                ASSERT_EQ(fate.kind, slow.fate.kind) << "generation " << shown;
                ASSERT_EQ(fate.period, slow.fate.period);
            }
            document->Step();
        }
    }

    std::unique_ptr<TBoardDocument> document = std::make_unique<TBoardDocument>();
    std::unique_ptr<TFateWatch> watch = std::make_unique<TFateWatch>(*document);
};

TEST_F(FateWatchTest, KnowsTheFateFromTheGenerationOnThatIsOnTheCycle) {
    TRuleTable lasting = kDefaultRules; // other values last where 2 or 3 neighbours keep them
    const TWatchCase cases[] = {
        {"empty", [](TBoardState&) {}},
        {"block", Pattern(kBlock, 10, 10)},
        {"blinker", Pattern(kBlinker, 47, 47)},
        {"still life after one step", Pattern("OO\nO.", 20, 30)},
        {"single cell dies", Pattern("O", 5, 5)},
        {"pulsar", Pattern(kPulsar, 40, 40)},
        {"glider into the corner", Pattern(kGlider, 80, 80)},
        {"soup within the look-ahead", Soup(0, 24)},
        {"soup past the look-ahead", Soup(11, 24)}, // T = 2646
        {"soup with other values", Soup(5, 24, {1, 1, 2, -7}), lasting},
        {"soup under another rule",
         Soup(3, 24),
         {ruleDeath, ruleDeath, ruleKeep, ruleBirth, ruleKeep, ruleKeep, ruleDeath, ruleDeath, ruleDeath}},
    };
    for (const TWatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto board = BoardWithRules(c.rules);
        c.fill(*board);
        document->Replace(*board);
        ExpectKnownWhenDue(SlowFate(*board, 10'000));
    }
}

// An edit, a rule change, an undo or a clear starts over from the new board,
// also once the fate was known.
TEST_F(FateWatchTest, EveryOtherChangeStartsOverFromTheNewBoard) {
    auto board = BoardWithRules(kDefaultRules);
    PlacePlaintext(*board, kBlinker, 47, 47);
    document->Replace(*board);
    document->Step();
    ASSERT_EQ(watch->Fate().period, 2);
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"edit", [&] { document->ToggleCell(10, 10); }},
        {"edit again", [&] { document->ToggleCell(10, 10); }},
        {"shift", [&] { document->Shift(TShiftDirection::Up); }},
        {"rules",
         [&] {
             TRuleTable rules = kDefaultRules;
             rules[2] = ruleDeath;
             document->SetRules(rules);
         }},
        {"undo", [&] { document->Undo(); }},
        {"clear", [&] { document->Clear(); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        ExpectKnownWhenDue(SlowFate(document->Board(), 10'000));
    }
}

} // namespace
