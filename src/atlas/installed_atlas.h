// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

// The atlas installed with the program, found from the executable's folder:
// share/zoltemia/atlas.sqlite beside it (/usr/bin/zoltemia finds
// /usr/share/zoltemia/atlas.sqlite, whatever the prefix), then atlas.sqlite in
// that folder itself (a build tree).
inline constexpr const char* kAtlasFileName = "atlas.sqlite";

std::vector<std::filesystem::path> AtlasLocations(const std::filesystem::path& executableFolder);

// The first of the locations that is a file.
std::optional<std::filesystem::path> InstalledAtlas(const std::filesystem::path& executableFolder);
