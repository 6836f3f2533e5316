// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/board_files.h"

#include <pybind11/pybind11.h>

#include <cstdint>
#include <span>
#include <vector>

#include "english/warning_text.h"
#include "python/python_errors.h"
#include "storage/atomic_file.h"
#include "storage/board_loading.h"
#include "storage/board_writing.h"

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

void Warn(const std::string& name, const std::string& warning) {
    const py::object category = py::module_::import("builtins").attr("UserWarning");
    py::module_::import("warnings").attr("warn")(name + ": " + warning, category, 1);
}

} // namespace

void LoadBoardFile(const std::filesystem::path& path, const std::optional<std::string>& format,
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
    if (loaded->positionIgnored) Warn(name, kPlaceIgnoredWarning);
}

void SaveBoardFile(const TBoardState& board, const std::filesystem::path& path,
                   const std::optional<std::string>& format) {
    const TBoardFormat resolved = ResolveFormat(path, format);
    const TWrittenBoard written = WriteBoard(board, resolved);
    try {
        py::gil_scoped_release release;
        WriteFileAtomically(
            path, std::span(reinterpret_cast<const std::uint8_t*>(written.bytes.data()), written.bytes.size()));
    } catch (const EInOutError& error) {
        RaiseWriteError(path.string(), error);
    }
    for (const std::string& warning : LossWarnings(board, written.losses)) Warn(path.string(), warning);
}
