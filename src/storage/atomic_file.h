// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "runtime/in_out_error.h"

// Replaces the file at `path` with `bytes`, all or nothing: the bytes go to a
// temporary file beside the target, which takes the target's place only once it
// is complete on disk, and the folder is synced after that. On any failure
// before the replacement the previous file stays as it was; every failure
// raises EInOutError. A replaced file keeps its mode bits, and its owner and
// group where the process may set them.
//
// Links are followed to the end of their chain, which is written and may not
// exist yet; the links stay. Only a regular file is replaced: a target that is
// anything else (a FIFO, a device, a folder, a socket, a looping link) raises
// the access-denied error and nothing changes.
void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// The name that a save to `path` finally writes: links are followed, however
// many, to the name at the end of the chain, which may not exist yet. A
// relative target counts from the folder that holds the link; a loop raises
// the access-denied error.
std::filesystem::path FollowLinks(std::filesystem::path path);
