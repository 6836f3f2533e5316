// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A scratch folder of one test's own under the system's temporary folder: a
// name no other test running at once can get, made by the system atomically,
// and the folder goes with everything in it when the object goes.

#include <filesystem>
#include <string>
#include <string_view>

class TempFolder {
public:
    // What becomes of the folder at the end.
    enum class Kept {
        Never,
        // Left for a look at what a failed test wrote.
        OnFailure,
    };

    // `prefix` starts the folder's name, to tell whose a leftover folder is.
    explicit TempFolder(std::string_view prefix = "zoltemia-test", Kept kept = Kept::Never);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Empty when the folder could not be made; the failure is reported then.
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Readable and enterable by every user, for a program the test runs as
    // another user; it is made its owner's alone.
    void OpenToAll() const;

private:
    std::filesystem::path path_;
    Kept kept_;
};
