// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/file_format.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <vector>

#include "options/command_error.h"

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

// One format the command may take, by name and by extensions.
struct TChoice {
    std::string name;
    std::vector<std::string> extensions;
};

std::vector<TChoice> BoardChoices() {
    std::vector<TChoice> choices;
    for (const TBoardFormatRow& row : BoardFormats()) choices.push_back({row.name, row.extensions});
    return choices;
}

const std::vector<TChoice> kPictureChoices = {{"png", {"png"}}, {"gif", {"gif"}}};
constexpr TPictureFormat kPictureFormats[] = {TPictureFormat::Png, TPictureFormat::Gif}; // as kPictureChoices

std::vector<std::string> Names(const std::vector<TChoice>& choices) {
    std::vector<std::string> names;
    for (const TChoice& choice : choices) names.push_back(choice.name);
    return names;
}

std::vector<std::string> Extensions(const std::vector<TChoice>& choices) {
    std::vector<std::string> extensions;
    for (const TChoice& choice : choices)
        extensions.insert(extensions.end(), choice.extensions.begin(), choice.extensions.end());
    return extensions;
}

std::optional<std::size_t> ByName(const std::vector<TChoice>& choices, std::string_view name) {
    const std::string lowered = Lowered(name);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (choices[i].name == lowered) return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> ByExtension(const std::vector<TChoice>& choices, const std::string& path) {
    const std::string extension = std::filesystem::path(path).extension().string();
    if (extension.size() < 2) return std::nullopt;
    const std::string lowered = Lowered(std::string_view(extension).substr(1));
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const auto& names = choices[i].extensions;
        if (std::find(names.begin(), names.end(), lowered) != names.end()) return i;
    }
    return std::nullopt;
}

// Where a board was asked for and a picture named, render is the command.
std::string PictureHint(bool picture) {
    return picture ? "; pictures are painted by render: zoltemia-cli render IN -o OUT.png" : "";
}

// `deviceDefault`: the choice for an output that is a character device
// without a telling name, such as /dev/null, where the format is no one's
// concern but the writer's.
std::size_t Resolve(const std::string& path, const std::string& named, const std::vector<TChoice>& choices,
                    const char* option, bool hintRender, std::optional<std::size_t> deviceDefault = std::nullopt) {
    const std::vector<std::string> names = Names(choices);
    if (!named.empty()) {
        const auto found = ByName(choices, named);
        if (!found) {
            FailUsage(std::string(option) + " " + named + ": the format must be one of " + Joined(names) +
                      PictureHint(hintRender && ByName(kPictureChoices, named)));
        }
        return *found;
    }
    if (IsStandardStream(path)) {
        FailUsage(std::string("- needs ") + option + " FORMAT (" + Joined(names) + ")");
    }
    const auto found = ByExtension(choices, path);
    std::error_code error;
    if (!found && deviceDefault && std::filesystem::is_character_file(path, error)) return *deviceDefault;
    if (!found) {
        FailUsage(path + ": cannot tell the format from the name; end it in " + Joined(Extensions(choices), ".") +
                  " or give " + option + " FORMAT" + PictureHint(hintRender && ByExtension(kPictureChoices, path)));
    }
    return *found;
}

} // namespace

std::string BoardFormatNames() { return Joined(Names(BoardChoices())); }

TBoardFormat ResolveBoardFormat(const std::string& path, const std::string& named, const char* option) {
    const bool writing = std::string_view(option) == "--to";
    const auto& formats = BoardFormats();
    const auto boardFile = static_cast<std::size_t>(
        std::find_if(formats.begin(), formats.end(),
                     [](const TBoardFormatRow& row) { return row.format == TBoardFormat::BoardFile; }) -
        formats.begin());
    return formats[Resolve(path, named, BoardChoices(), option, writing,
                           writing ? std::optional(boardFile) : std::nullopt)]
        .format;
}

TPictureFormat ResolvePictureFormat(const std::string& path, const std::string& named) {
    return kPictureFormats[Resolve(path, named, kPictureChoices, "--to", false)];
}
