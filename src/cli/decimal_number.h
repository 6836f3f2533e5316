// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <CLI/CLI.hpp>

// Every number option reads decimal digits only, with an optional minus:
// CLI11 on its own takes 010 as octal and 0x10 as hexadecimal. Apply it with
// option->transform(DecimalNumber()); anything else is a usage error that
// says so.
CLI::Validator DecimalNumber();
