// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "engine/topology.h"

class TCensusConnection;

// Makes the tables of a census of kSchemaVersion and its parameters, unless
// the file holds tables already (which ReadParameters then checks).
void CreateSchema(TCensusConnection& connection, std::int64_t maxGens, const std::string& programVersion,
                  TTopology topology);
