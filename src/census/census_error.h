// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/topology.h"

// Why a census file could not be opened, read, written or merged.

enum class TCensusErrorCode {
    Open,          // the file cannot be opened or created: `detail`
    NotACensus,    // the file is no census of ours (or of another schema)
    NoObjects,     // a census of schema_version 1, without objects, cannot be added to
    OtherMaxGens,  // it holds a census with max_gens `storedMaxGens`, not `maxGens`
    OtherTopology, // it holds a census on `storedTopology`, not `topology`
    Disagree,      // (rule, root, soup) is stored with another fate than in `path`
                   // (`detail` "run again": than it has when run again)
    Write,         // reading or writing failed: `detail`
};

class TCensusError : public std::runtime_error {
public:
    TCensusError(TCensusErrorCode code, std::string path, std::string detail = {});
    TCensusErrorCode code;
    std::string path;
    std::string detail;
    std::int64_t storedMaxGens = 0;
    std::int64_t maxGens = 0;
    TTopology storedTopology{}; // these two with OtherTopology
    TTopology topology{};
    std::int32_t rule = 0;
    std::string root;
    std::int64_t soup = 0;
};
