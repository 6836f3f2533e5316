// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "engine/topology.h"

class TCensusConnection;

// The versions of the census file read, and what the older ones lack.
// Version 1 had no objects: no objects columns, no soup_objects and
// rule_objects tables; it is still read (and merged, which finds the objects
// of its soups), never written or added to. A census from before the torus
// keeps no topology: its soups ran against the wall.

// The version written.
inline constexpr std::int64_t kSchemaVersion = 2;
// The oldest version read.
inline constexpr std::int64_t kFirstSchemaVersion = 1;

struct TCensusParameters {
    std::int64_t schemaVersion = 0;
    std::int64_t maxGens = 0;
    TTopology topology = TTopology::Wall; // a file that names none was written on the walls

    // Whether its soups carry their objects.
    bool HasObjects() const { return schemaVersion >= 2; }
};

// The parameters of the file, of any version read; TCensusErrorCode::NotACensus
// for a database that is not a census, or of a version not read.
TCensusParameters ReadParameters(TCensusConnection& connection);
