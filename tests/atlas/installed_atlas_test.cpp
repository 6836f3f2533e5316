// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window finds the atlas installed with it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "atlas/installed_atlas.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Checks the order in which an atlas is looked for: share/zoltemia beside the program's folder
// first, then the program's own folder. Files are added and removed step by step under a temporary
// prefix, so each expectation depends on the steps before it.
TEST(InstalledAtlas, SharedFolderBesideTheProgramsFolderFirstThenTheProgramsOwn) {
    const TempFolder folder("zoltemia-installed");
    const fs::path prefix = folder.Path();
    ASSERT_FALSE(prefix.empty());
    const fs::path bin = prefix / "bin";
    fs::create_directories(bin);
    // No file is needed here, since this asks for the candidate paths and not for an atlas.
    EXPECT_EQ(AtlasLocations("/usr/bin").front(), fs::path("/usr/share/zoltemia/atlas.sqlite"));

    EXPECT_FALSE(InstalledAtlas(bin));
    fs::create_directories(prefix / "share/zoltemia/atlas.sqlite"); // a folder is no atlas
    EXPECT_FALSE(InstalledAtlas(bin));
    std::ofstream(bin / "atlas.sqlite") << "built";
    EXPECT_EQ(InstalledAtlas(bin), bin / "atlas.sqlite");
    fs::remove(prefix / "share/zoltemia/atlas.sqlite");
    std::ofstream(prefix / "share/zoltemia/atlas.sqlite") << "installed";
    EXPECT_EQ(InstalledAtlas(bin), prefix / "share/zoltemia/atlas.sqlite");
}

} // namespace
