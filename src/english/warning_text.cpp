// SPDX-License-Identifier: GPL-3.0-or-later
#include "english/warning_text.h"

#include "engine/rule_notation.h"

// Turns the losses reported for a board into English sentences, one per recognised loss and in the
// order given. Only the count of odd cells comes from the loss itself; rules and generation are
// read from the board, so it must be the one the losses were reported for. No losses give an empty
// list, and a code without a case adds nothing.
std::vector<std::string> LossWarnings(const TBoardState& board, const std::vector<TBoardLoss>& losses) {
    std::vector<std::string> warnings;
    for (const TBoardLoss& loss : losses) {
        switch (loss.code) {
        case TBoardLossCode::OddRuleCodes:
            // Both texts come from the same rules, so the reader sees the codes held beside the
            // rule written.
            warnings.push_back("the rule codes " + StoredRuleCodes(board.rules) +
                               " include codes other than 0, 1 and 2, which act as death; written as " +
                               FormatRule(board.rules));
            break;
        case TBoardLossCode::OddCellValues:
            warnings.push_back(std::to_string(loss.count) +
                               " cells hold values other than 0 and 1, which act as dead; written as dead");
            break;
        case TBoardLossCode::Rule:
            warnings.push_back("plaintext holds only cells: the rule " + FormatRule(board.rules) +
                               " is left out, and reading the file back gives B3/S23");
            break;
        case TBoardLossCode::Generation:
            warnings.push_back("plaintext holds only cells: generation " + std::to_string(board.generation) +
                               " is left out");
            break;
        case TBoardLossCode::Position:
            warnings.push_back("plaintext holds only cells: their place is left out, and reading the file back "
                               "centres them");
            break;
        case TBoardLossCode::Topology:
            warnings.push_back("the format holds no topology: the torus is left out, and reading the file back "
                               "gives walls");
            break;
        }
    }
    return warnings;
}
