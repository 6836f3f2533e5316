// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small boards for the engine tests: plaintext patterns, random soups and the
// plain record stepping that the fast paths are checked against.

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/board_state.h"

// Rows of '.' (dead) and 'O' (live), separated by '\n', with the top-left
// corner at (left, top). Cells past an edge wrap round to the opposite one.
void PlacePlaintext(TBoardState& board, const std::string& rows, std::int32_t left, std::int32_t top);

// A soup in the box (left, top, side x side): each cell occupied with
// probability `density`, by a value drawn from `values`; wrapping as above.
void PlaceSoup(TBoardState& board, std::mt19937& rng, std::int32_t left, std::int32_t top, std::int32_t side,
               double density, const std::vector<std::int32_t>& values = {1});

// A board record lives on the heap: it is 73 KB.
std::unique_ptr<TBoardState> EmptyBoard();
std::unique_ptr<TBoardState> BoardWithRules(const TRuleTable& rules);

// Rule tables written out as nine letters: {D, D, K, B, D, D, D, D, D}.
namespace rule_letters {
inline constexpr std::int32_t B = ruleBirth, K = ruleKeep, D = ruleDeath;
} // namespace rule_letters

// B1357/S1357: a cell is alive next when an odd number of its neighbours are,
// so the step is linear and has fast paths of its own.
inline constexpr TRuleTable kLinear = {rule_letters::D, rule_letters::B, rule_letters::D,
                                       rule_letters::B, rule_letters::D, rule_letters::B,
                                       rule_letters::D, rule_letters::B, rule_letters::D};

// Table `index` of the 3^9 tables of the three codes, the code for n
// neighbours being digit n of the index in base 3.
inline constexpr int kThreeCodeTables = 19683;
TRuleTable ThreeCodeTable(int index);

// The step reads and writes the same memory whatever the table, so the
// unoptimised sanitizer builds, a hundred times slower, check every 41st table
// and leave the full enumeration to the optimised build.
#ifdef NDEBUG
inline constexpr int kThreeCodeTableStride = 1;
#else
inline constexpr int kThreeCodeTableStride = 41;
#endif

extern const char* const kBlinker;
extern const char* const kBlock;
extern const char* const kGlider; // heading right and down
extern const char* const kPulsar;
extern const char* const kGosperGun;
