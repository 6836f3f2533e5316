# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the module's tests: the real zoltemia-cli of the same build, the
# boards the tests start from, and a plain numpy step to check exact results.
import json
import os
import subprocess
import tempfile
import unittest

import numpy as np

import zoltemia

CLI = os.environ["ZOLTEMIA_CLI"]

# Pattern files as the life community writes them, and what each exercises.
PATTERNS = {
    # A glider: moves, meets the edge and turns into a block.
    "glider.rle": "#N Glider\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n",
    # Placed by #CXRLE on Golly's bounded grid, with a generation.
    "placed.rle": "#CXRLE Pos=-48,-48 Gen=7\nx = 3, y = 2, rule = B36/S236:P96,96\n2o$obo!\n",
    # The R-pentomino, a long transient.
    "r.cells": "!Name: R\n.OO\nOO.\n.O.\n",
    # A row of ten under the linear rule the runs take by doubling.
    "linear.rle": "x = 10, y = 1, rule = B1357/S1357\n10o!\n",
}


class CliFailed(AssertionError):
    pass


def run_cli(*args, check=True):
    """zoltemia-cli with `args`; its stdout, or the whole result unless `check`."""
    result = subprocess.run([CLI, *map(str, args)], capture_output=True, text=True, timeout=120)
    if not check:
        return result
    if result.returncode != 0:
        raise CliFailed(f"zoltemia-cli {' '.join(map(str, args))}: status {result.returncode}\n{result.stderr}")
    return result.stdout


def analyse_json(path, max_gens, rule=None):
    args = ["analyse", path, "--json", "--max-gens", max_gens] + (["--rule", rule] if rule else [])
    fields = json.loads(run_cli(*args))
    del fields["file"]
    return fields


def board_file_fields(path):
    """Cells ([x, y]), generation, population and codes of a board file, read by hand."""
    words = np.fromfile(path, dtype="<i4")
    assert words.size == 18443, path
    return words[:9216].reshape(96, 96), int(words[9216]), int(words[9217]), tuple(int(c) for c in words[9218:9227])


def write_board_file(path, cells, generation=0, codes=(2, 2, 1, 0, 2, 2, 2, 2, 2)):
    """A board file written by hand: cells, generation, population, codes, no previous cells."""
    population = int((cells == 1).sum())
    words = np.concatenate([cells.reshape(-1), [generation, population], codes, np.zeros(9216)]).astype("<i4")
    words.tofile(path)


def slow_step(cells, codes, torus=False):
    """One generation on the bounded plane (or the torus), cell by cell from the rule table."""
    alive = np.pad((cells == 1).astype(np.int64), 1, mode="wrap" if torus else "constant")
    counts = sum(alive[1 + dx:97 + dx, 1 + dy:97 + dy] for dx in (-1, 0, 1) for dy in (-1, 0, 1)
                 if (dx, dy) != (0, 0))
    code = np.asarray(codes)[counts]
    return np.where(code == 0, 1, np.where(code == 1, cells, 0)).astype(np.int32)


def slow_fate(cells, codes, max_gens, torus=False):
    """(fate, T, P) by stepping and keeping every state whole."""
    seen = {}
    state = np.asarray(cells, dtype=np.int32)
    for generation in range(max_gens + 1):
        key = state.tobytes()
        if key in seen:
            first = seen[key]
            if not state.any():
                return "dies", first, generation - first
            return ("still" if generation - first == 1 else "oscillates"), first, generation - first
        seen[key] = generation
        state = slow_step(state, codes, torus)
    return "none", None, None


class TempDirTest(unittest.TestCase):
    """A scratch folder holding the pattern files."""

    def setUp(self):
        self._dir = tempfile.TemporaryDirectory(prefix="zoltemia-python-")
        self.dir = self._dir.name
        for name, text in PATTERNS.items():
            with open(self.path(name), "w") as f:
                f.write(text)

    def tearDown(self):
        self._dir.cleanup()

    def path(self, name):
        return os.path.join(self.dir, name)

    def read_bytes(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

