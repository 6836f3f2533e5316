// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlas/installed_atlas.h"

#include <system_error>

// Lists the candidate paths in order of preference and returns the first that is a regular file; a
// candidate whose status cannot be read sets the error code and is passed over instead of
// throwing.
std::vector<std::filesystem::path> AtlasLocations(const std::filesystem::path& executableFolder) {
    return {executableFolder.parent_path() / "share" / "zoltemia" / kAtlasFileName, executableFolder / kAtlasFileName};
}

std::optional<std::filesystem::path> InstalledAtlas(const std::filesystem::path& executableFolder) {
    for (const auto& path : AtlasLocations(executableFolder)) {
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) return path;
    }
    return std::nullopt;
}
