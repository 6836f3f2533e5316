#include "cli/file_format.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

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

} // namespace

std::optional<TFileFormat> FormatFromName(std::string_view name) {
    const std::string lowered = Lowered(name);
    if (lowered == "lfd") return TFileFormat::Board;
    if (lowered == "rle") return TFileFormat::Rle;
    if (lowered == "cells") return TFileFormat::Plaintext;
    if (lowered == "png") return TFileFormat::Png;
    if (lowered == "gif") return TFileFormat::Gif;
    return std::nullopt;
}

std::optional<TFileFormat> FormatFromExtension(const std::string& path) {
    const std::string extension = std::filesystem::path(path).extension().string();
    if (extension.size() < 2) return std::nullopt;
    return FormatFromName(std::string_view(extension).substr(1));
}

std::string FormatName(TFileFormat format) {
    switch (format) {
    case TFileFormat::Board:
        return "lfd";
    case TFileFormat::Rle:
        return "rle";
    case TFileFormat::Plaintext:
        return "cells";
    case TFileFormat::Png:
        return "png";
    case TFileFormat::Gif:
        return "gif";
    }
    return "";
}

std::string FormatDescription(TFileFormat format) {
    switch (format) {
    case TFileFormat::Board:
        return "board file";
    case TFileFormat::Rle:
        return "RLE pattern";
    case TFileFormat::Plaintext:
        return "plaintext pattern";
    case TFileFormat::Png:
        return "PNG picture";
    case TFileFormat::Gif:
        return "animated GIF";
    }
    return "";
}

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
