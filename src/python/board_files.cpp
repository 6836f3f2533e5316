// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/board_files.h"

#include <fcntl.h>

#include <pybind11/pybind11.h>

#include <cerrno>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/live_cells.h"
#include "english/warning_text.h"
#include "python/python_errors.h"
#include "storage/atomic_file.h"
#include "storage/board_loading.h"
#include "storage/board_writing.h"
#include "storage/host_file.h"

namespace py = pybind11;

namespace {

// "lfd, rle or cells" and ".lfd, .rle or .cells", from the format table.
std::string Choices(bool extensions) {
    std::vector<std::string> names;
    for (const TBoardFormatRow& row : BoardFormats()) {
        if (!extensions) {
            names.push_back('"' + row.name + '"');
            continue;
        }
        for (const std::string& extension : row.extensions) names.push_back("." + extension);
    }
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) joined += i + 1 == names.size() ? " or " : ", ";
        joined += names[i];
    }
    return joined;
}

TBoardFormat ResolveFormat(const std::filesystem::path& path, const std::optional<std::string>& format) {
    if (format) {
        if (const auto named = BoardFormatFromName(*format)) return *named;
        RaiseValueError("format " + *format + ": the format must be one of " + Choices(false));
    }
    if (const auto found = BoardFormatFromExtension(path)) return *found;
    RaiseValueError(path.string() + ": cannot tell the format from the name; end it in " + Choices(true) +
                    " or give format=" + Choices(false));
}

// An existing device or named pipe (/dev/null, /dev/full) takes the bytes as a
// stream, as zoltemia-cli writes them; there is no file to replace.
bool IsStreamTarget(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    return !error && (std::filesystem::is_character_file(status) || std::filesystem::is_fifo(status));
}

void WriteStream(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (!file) RaiseHostError(errno);
    WriteFully(file.Get(), bytes);
    if (const int error = file.Close(); error != 0) RaiseWriteError(error);
}

void Warn(const std::string& name, const std::string& warning) {
    const py::object category = py::module_::import("builtins").attr("UserWarning");
    py::module_::import("warnings").attr("warn")(name + ": " + warning, category, 1);
}

} // namespace

TTopology LoadBoardFile(const std::filesystem::path& path, const std::optional<std::string>& format,
                        const std::optional<TRuleTable>& rule, TBoardState& board) {
    const TBoardFormat resolved = ResolveFormat(path, format);
    const std::string name = path.string();
    TLoadResult loaded = TLoadError{};
    {
        // A named pipe may keep the read waiting.
        py::gil_scoped_release release;
        const auto bytes = ReadPathBytes(path);
        loaded = bytes ? LoadBoard(*bytes, resolved, rule, board) : TLoadResult(bytes.error());
    }
    if (!loaded) RaiseLoadError(name, loaded.error(), resolved);
    // A board file's stored population may be anything; info and the window count the cells, and so does this.
    board.population = CountLive(board.cells);
    if (loaded->positionIgnored) Warn(name, kPlaceIgnoredWarning);
    return loaded->topology;
}

void SaveBoardFile(const TBoardState& board, TTopology topology, const std::filesystem::path& path,
                   const std::optional<std::string>& format) {
    std::error_code error;
    // A device's name tells no format: it takes a board file, as zoltemia-cli writes one there.
    const bool device = !format && !BoardFormatFromExtension(path) && std::filesystem::is_character_file(path, error);
    const TBoardFormat resolved = device ? TBoardFormat::BoardFile : ResolveFormat(path, format);
    const TWrittenBoard written = WriteBoard(board, resolved, topology);
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(written.bytes.data()), written.bytes.size());
    try {
        // A named pipe may keep the open waiting for a reader.
        py::gil_scoped_release release;
        if (IsStreamTarget(path)) {
            WriteStream(path, bytes);
        } else {
            WriteFileAtomically(path, bytes);
        }
    } catch (const EInOutError& error) {
        RaiseWriteError(path.string(), error);
    }
    for (const std::string& warning : LossWarnings(board, written.losses)) Warn(path.string(), warning);
}
