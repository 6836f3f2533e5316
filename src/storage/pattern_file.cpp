// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/pattern_file.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <span>

#include "storage/host_file.h"

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<TPatternFormat> PatternFileFormat(const std::filesystem::path& path) {
    const std::string extension = path.extension().string();
    if (SameIgnoringCase(extension, ".rle")) {
        return TPatternFormat::Rle;
    }
    if (SameIgnoringCase(extension, ".cells")) {
        return TPatternFormat::Plaintext;
    }
    return std::nullopt;
}

TExpected<std::string, TPatternFileProblem> ReadPatternFileText(const std::filesystem::path& path) {
    FileDescriptor file = OpenRegularFileForReading(path);
    if (!file) {
        return TPatternFileProblem::NotRegularFile;
    }
    std::string text;
    std::array<std::uint8_t, 65536> chunk{};
    for (;;) {
        const std::ptrdiff_t got = ReadFully(file.Get(), chunk);
        if (got < 0) {
            return TPatternFileProblem::Unreadable;
        }
        if (text.size() + static_cast<std::size_t>(got) > kMaxPatternFileBytes) {
            return TPatternFileProblem::TooLarge;
        }
        text.append(reinterpret_cast<const char*>(chunk.data()), static_cast<std::size_t>(got));
        if (static_cast<std::size_t>(got) < chunk.size()) {
            break;
        }
    }
    if (const int error = file.Close(); error != 0) {
        RaiseHostError(error);
    }
    return text;
}
