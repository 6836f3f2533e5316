// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one board-file operation and prints how it ended, so that the tests can
// run it under another user id:
//   board_file_probe save PATH   saves a record with generation 4242
//   board_file_probe load PATH   loads PATH
// Prints "saved", "accepted <generation> <population>", "rejected" or
// "error <code> <text>" and exits 0; bad arguments exit 2.
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

#include "engine/board_state.h"
#include "runtime/in_out_error.h"
#include "storage/board_file.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const char* command = argv[1];
    const char* path = argv[2];
    auto board = std::make_unique<TBoardState>();
    try {
        if (std::strcmp(command, "save") == 0) {
            board->generation = 4242;
            board->population = 3;
            board->rules = kDefaultRules;
            board->cells[CellIndex(1, 2)] = 1;
            SaveBoardFile(path, *board);
            std::printf("saved\n");
        } else if (std::strcmp(command, "load") == 0) {
            if (LoadBoardFile(path, *board))
                std::printf("accepted %d %d\n", static_cast<int>(board->generation),
                            static_cast<int>(board->population));
            else
                std::printf("rejected\n");
        } else {
            return 2;
        }
    } catch (const EInOutError& e) {
        std::printf("error %d %s\n", e.ErrorCode(), e.what());
    } catch (const std::exception& e) {
        std::printf("exception %s\n", e.what());
    }
    return 0;
}
