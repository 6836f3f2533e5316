// SPDX-License-Identifier: GPL-3.0-or-later
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <system_error>

namespace fs = std::filesystem;

// Makes a uniquely named folder with mkdtemp and removes it in the destructor, unless it is to be
// kept after a failure. An empty path_ marks a folder that was never made and stops the cleanup
// early.
TempFolder::TempFolder(std::string_view prefix, Kept kept) : kept_(kept) {
    std::error_code error;
    const fs::path temp = fs::temp_directory_path(error);
    std::string pattern = ((error ? fs::path("/tmp") : temp) / prefix).string() + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a temporary folder from " << pattern;
        return;
    }
    // mkdtemp has replaced the X characters in place, so pattern now holds the real name.
    path_ = pattern;
}

TempFolder::~TempFolder() {
    if (path_.empty() || (kept_ == Kept::OnFailure && ::testing::Test::HasFailure())) return;
    std::error_code ignored;
    // A folder a test made read-only must become writable before its removal.
    for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored)) {
        // is_directory follows links, so without the symlink test the permissions of a folder
        // outside this one could change.
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    fs::remove_all(path_, ignored);
}

void TempFolder::OpenToAll() const { fs::permissions(path_, fs::perms(0755)); }
