// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/file_format.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>

#include "cli/cli_error.h"

namespace {

std::string Lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// "lfd, rle or cells", each name after `prefix`.
std::string Joined(const std::vector<std::string>& names, const char* prefix = "") {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += i + 1 == names.size() ? " or " : ", ";
        out += prefix + names[i];
    }
    return out;
}

struct TFormatNames {
    TFileFormat format;
    const char* name;
    const char* description;
};

constexpr TFormatNames kFormats[] = {
    {TFileFormat::Board, "lfd", "board file"},
    {TFileFormat::Rle, "rle", "RLE pattern"},
    {TFileFormat::Plaintext, "cells", "plaintext pattern"},
    {TFileFormat::Png, "png", "PNG picture"},
    {TFileFormat::Gif, "gif", "animated GIF"},
};

const TFormatNames& NamesOf(TFileFormat format) {
    return *std::find_if(std::begin(kFormats), std::end(kFormats),
                         [format](const TFormatNames& names) { return names.format == format; });
}

} // namespace

std::optional<TFileFormat> FormatFromName(std::string_view name) {
    const std::string lowered = Lowered(name);
    for (const TFormatNames& names : kFormats) {
        if (lowered == names.name) return names.format;
    }
    return std::nullopt;
}

std::optional<TFileFormat> FormatFromExtension(const std::string& path) {
    const std::string extension = std::filesystem::path(path).extension().string();
    if (extension.size() < 2) return std::nullopt;
    return FormatFromName(std::string_view(extension).substr(1));
}

std::string FormatName(TFileFormat format) { return NamesOf(format).name; }

std::string FormatDescription(TFileFormat format) { return NamesOf(format).description; }

TFileFormat ResolveFormat(const std::string& path, const std::string& named, const std::vector<std::string>& allowed,
                          const char* option) {
    const auto isAllowed = [&allowed](TFileFormat format) {
        return std::find(allowed.begin(), allowed.end(), FormatName(format)) != allowed.end();
    };
    if (!named.empty()) {
        const auto format = FormatFromName(named);
        if (!format || !isAllowed(*format)) {
            FailUsage(std::string(option) + " " + named + ": the format must be one of " + Joined(allowed));
        }
        return *format;
    }
    if (IsStandardStream(path)) {
        FailUsage(std::string("- needs ") + option + " FORMAT (" + Joined(allowed) + ")");
    }
    const auto format = FormatFromExtension(path);
    if (!format || !isAllowed(*format)) {
        FailUsage(path + ": cannot tell the format from the name; end it in " + Joined(allowed, ".") + " or give " +
                  option + " FORMAT");
    }
    return *format;
}
