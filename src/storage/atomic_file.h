#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/in_out_error.h"

// Replaces the file at `path` with `bytes`, all or nothing: the bytes go to a
// temporary file beside the target, which takes the target's place only once it
// is complete on disk. On any failure the previous file stays as it was and
// EInOutError is raised. Saving through a link writes the file it points at.
void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
