// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window finds the atlas installed with it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "atlas/installed_atlas.h"

namespace {

namespace fs = std::filesystem;

TEST(InstalledAtlas, SharedFolderBesideTheProgramsFolderFirstThenTheProgramsOwn) {
    char pattern[] = "/tmp/zoltemia-installed-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path prefix = pattern;
    const fs::path bin = prefix / "bin";
    fs::create_directories(bin);
    EXPECT_EQ(AtlasLocations("/usr/bin").front(), fs::path("/usr/share/zoltemia/atlas.sqlite"));

    EXPECT_FALSE(InstalledAtlas(bin));
    fs::create_directories(prefix / "share/zoltemia/atlas.sqlite"); // a folder is no atlas
    EXPECT_FALSE(InstalledAtlas(bin));
    std::ofstream(bin / "atlas.sqlite") << "built";
    EXPECT_EQ(InstalledAtlas(bin), bin / "atlas.sqlite");
    fs::remove(prefix / "share/zoltemia/atlas.sqlite");
    std::ofstream(prefix / "share/zoltemia/atlas.sqlite") << "installed";
    EXPECT_EQ(InstalledAtlas(bin), prefix / "share/zoltemia/atlas.sqlite");
    fs::remove_all(prefix);
}

} // namespace
