// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/atlas_command.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "atlas/atlas_database.h"
#include "cli/atlas_picture.h"
#include "cli/board_output.h"
#include "options/command_error.h"
#include "cli/command.h"
#include "cli/decimal_number.h"
#include "cli/file_format.h"

namespace {

std::string AtlasErrorText(const TAtlasError& error) {
    const std::string name = error.path.string();
    switch (error.code) {
    case TAtlasErrorCode::Missing:
        return name + ": no such file";
    case TAtlasErrorCode::Unreadable:
        return name + ": cannot read it: " + error.detail;
    case TAtlasErrorCode::NotAnAtlas:
        return name + ": not an atlas database (" + error.detail + ")";
    case TAtlasErrorCode::WrongVersion:
        return name + ": atlas schema version " + error.detail + "; this zoltemia-cli reads versions 1 to " +
               std::to_string(kAtlasSchemaVersion);
    case TAtlasErrorCode::BadRow:
        break;
    }
    return name + ": " + (error.rule >= 0 ? "rule " + std::to_string(error.rule) + ": " : std::string()) + "bad " +
           error.detail + " in the rules table";
}

// "png" in any case.
bool IsPng(std::string_view name) {
    return std::ranges::equal(name, std::string_view("png"), [](char given, char png) {
        return std::tolower(static_cast<unsigned char>(given)) == png;
    });
}

// The atlas is a PNG whatever the name; a name that says otherwise is more
// likely a mistake than a wish. A stream has no name to say anything.
void CheckPngOutput(const std::string& out, const std::string& to) {
    if (!to.empty()) {
        if (!IsPng(to)) FailUsage("--to " + to + ": an atlas is a PNG picture; give --to png or leave it out");
        return;
    }
    if (IsStandardStream(out) || IsStreamTarget(out)) return;
    const std::string extension = std::filesystem::path(out).extension().string();
    if (extension.empty() || !IsPng(extension.substr(1))) {
        FailUsage(out + ": an atlas is a PNG picture; name it .png, or give --to png");
    }
}

} // namespace

void TAtlasCommand::Add(CLI::App& tool) {
    command = AddCommand(tool, "atlas", "Draw a census database as a mosaic of 243 x 81 tiles, one per rule");
    command->add_option("IN", in, "The atlas database that zoltemia-cli census wrote")->required();
    command->add_option("-o,--output", out, "The picture to write (PNG); - for standard output")->required();
    command->add_option("--to", to, "Write as png (the only format), whatever OUT's name")->type_name("FORMAT");
    command->add_option("--tile", tile, "Each tile's side in pixels (default " + std::to_string(kDefaultTile) + ")")
        ->type_name("PX")
        ->check(CLI::Range(1, kMostTile))
        ->transform(DecimalNumber());
}

int TAtlasCommand::Run() const {
    CheckPngOutput(out, to);
    const auto atlas = ReadAtlas(in);
    if (!atlas) FailInput(AtlasErrorText(atlas.error()));
    const std::string title = in + ": " + std::to_string(atlas->RuleCount()) + " of " + std::to_string(kRuleNumbers) +
                              " rules, soups followed for up to " + std::to_string(atlas->maxGenerations) +
                              " generations" +
                              (atlas->topology == TTopology::Torus ? ", on the 96 x 96 torus (edges joined)" : "");
    std::string bytes;
    try {
        bytes = AtlasPng(*atlas, tile, title);
    } catch (const std::runtime_error& error) {
        FailInput(error.what());
    }
    WriteOutput(out, bytes);
    return kExitSuccess;
}
