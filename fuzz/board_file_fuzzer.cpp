// SPDX-License-Identifier: GPL-3.0-or-later
// The board-file reader on any bytes, followed by everything a loaded board
// goes through in the window: the whole repaint, a generation step under the
// file's own rule table and the incremental repaint.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/board_state.h"
#include "engine/generation.h"
#include "storage/board_file.h"
#include "storage/board_image.h"
#include "view/board_picture.h"
#include "view/geometry.h"

namespace {

// The input lives in a file in memory, reached by name like any other file.
class MemoryFile {
public:
    MemoryFile() : fd_(::memfd_create("board", MFD_CLOEXEC)) {
        if (fd_ < 0) std::abort();
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    void Hold(const std::uint8_t* data, std::size_t size) {
        if (::ftruncate(fd_, 0) != 0) std::abort();
        std::size_t done = 0;
        while (done < size) {
            const ssize_t put = ::pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
            if (put <= 0) std::abort();
            done += static_cast<std::size_t>(put);
        }
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    int fd_;
    std::filesystem::path path_;
};

void Check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

std::int32_t LiveCells(const TCellGrid& cells) {
    return static_cast<std::int32_t>(std::count(cells.begin(), cells.end(), cellAlive));
}

// Every cell's block shows its state: aqua for 1, blue for any other value.
bool PictureShows(TBoardPicture& picture, const TBoardState& board) {
    const TCanvas& canvas = picture.workBmp.Canvas();
    for (std::int32_t x = 0; x < kBoardSide; ++x) {
        for (std::int32_t y = 0; y < kBoardSide; ++y) {
            const TColor expected = IsAlive(board.cells[CellIndex(x, y)]) ? clAqua : clBlue;
            if (canvas.Pixel(CellToPixel(x), CellToPixel(y)) != expected ||
                canvas.Pixel(CellToPixel(x) + kCellPitch - 2, CellToPixel(y) + kCellPitch - 2) != expected) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static MemoryFile file;
    static TBoardState board;
    static TBoardImage image;
    static TBoardPicture picture;

    file.Hold(data, size);
    std::memset(&board, 0x5A, sizeof board);
    const bool accepted = LoadBoardFile(file.Path(), board);
    Check(accepted == (size == kBoardStateBytes), "exactly one record is accepted");
    if (!accepted) {
        return 0;
    }
    EncodeBoard(board, image);
    Check(std::memcmp(image.data(), data, size) == 0, "the record reads back as the same bytes");

    picture.PaintWhole(board);
    Check(board.population == LiveCells(board.cells), "the whole repaint counts the live cells");
    Check(PictureShows(picture, board), "the whole repaint shows every cell");

    const std::int32_t generation = board.generation;
    StepGeneration(board, board.rules, TTopology::Wall);
    Check(board.generation == static_cast<std::int32_t>(static_cast<std::uint32_t>(generation) + 1U),
          "a step counts one generation");
    picture.PaintChanged(board);
    Check(board.population == LiveCells(board.cells), "the incremental repaint counts the live cells");
    Check(PictureShows(picture, board), "the incremental repaint shows every cell");
    return 0;
}
