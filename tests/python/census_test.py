# SPDX-License-Identifier: GPL-3.0-or-later
# The census's soups and rows from Python, against zoltemia-cli soup and
# census, SHA-256 in Python and plain numpy stepping.
import hashlib
import json
import os
import tempfile
import unittest

import numpy as np

import zoltemia
from support import run_cli, slow_step


def soup_cells(root, index):
    """The soup's cells, [x, y], straight from the digests."""
    digest = hashlib.sha256(f"{root}:{index}".encode()).digest()
    data = digest
    for _ in range(3):
        digest = hashlib.sha256(digest).digest()
        data += digest
    cells = np.zeros((96, 96), dtype=np.int32)
    for j, byte in enumerate(data):
        for b in range(8):
            cells[32 + 8 * (j % 4) + b, 32 + j // 4] = (byte >> (7 - b)) & 1
    return cells


def slow_row(cells, codes, max_gens, torus=False):
    """(fate, T, P, population, least, most, generations) by keeping every state whole."""
    seen, populations = {}, []
    state = cells
    for generation in range(max_gens + 1):
        populations.append(int((state == 1).sum()))
        key = state.tobytes()
        if key in seen:
            t, p = seen[key], generation - seen[key]
            fate = "dies" if not state.any() else "still" if p == 1 else "oscillates"
            window = populations[:generation + 1]
            return fate, t, p, populations[t], min(window), max(window), generation
        seen[key] = generation
        state = slow_step(state, codes, torus)
    return "none", None, None, populations[-1], min(populations), max(populations), max_gens


class Soups(unittest.TestCase):
    def test_soups_are_the_digests_bits(self):
        for root, index in (("r", 0), ("r", 1), ("k7", 12345), ("ゾ", 2**40)):
            with self.subTest(root=root, index=index):
                board = zoltemia.soup(root, index, rule="B36/S236")
                np.testing.assert_array_equal(board.cells, soup_cells(root, index))
                self.assertEqual((board.generation, board.rule), (0, "B36/S236"))

    def test_soups_are_the_boards_of_the_cli(self):
        with tempfile.TemporaryDirectory() as folder:
            for root, index, rule in (("r", 0, "B3/S23"), ("k7", 12345, "B36/S236")):
                with self.subTest(root=root, index=index):
                    cli, module = os.path.join(folder, "cli.lfd"), os.path.join(folder, "module.lfd")
                    run_cli("soup", "--root", root, "--index", index, "--rule", rule, "-o", cli)
                    zoltemia.soup(root, index, rule=rule).save(module)
                    with open(cli, "rb") as a, open(module, "rb") as b:
                        self.assertEqual(a.read(), b.read())


class Census(unittest.TestCase):
    def test_rows_match_plain_stepping_and_board_fates(self):
        max_gens = 300
        for rule in (18467, "B36/S236", "B2/S2", "B3678/S34678", "B012345678/S012345678", [2] * 9):
            with self.subTest(rule=rule):
                rows = zoltemia.census(rule, soups=[3, 0, 1], root="t", max_gens=max_gens)
                self.assertEqual([row["soup"] for row in rows], [3, 0, 1])
                for row in rows:
                    board = zoltemia.soup("t", row["soup"], rule=rule)
                    self.assertEqual(row["rule"], int("".join(map(str, board.codes)), 3))
                    self.assertEqual(row["root"], "t")
                    fields = tuple(row[key] for key in ("fate", "transient", "period", "population", "min_population",
                                                        "max_population", "generations"))
                    self.assertEqual(fields, slow_row(board.cells, board.codes, max_gens), row["soup"])
                    fate = board.fate(max_gens=max_gens)
                    self.assertEqual((fate.fate, fate.transient, fate.period), fields[:3])

    def test_rows_are_those_of_the_cli_census(self):
        for rule, topology in (("B3/S23", "wall"), ("B36/S236", "wall"), ("B2/S2", "wall"), ("B3/S23", "torus")):
            with self.subTest(rule=rule, topology=topology):
                lines = run_cli("census", "--rules", rule, "--soups", "2..6", "--root", "t", "--max-gens", 300,
                                "--topology", topology, "--json").splitlines()
                expected = []
                for line in lines:
                    row = json.loads(line)
                    self.assertEqual(zoltemia.Board(rule=row["codes"]).rule, row.pop("rule"))
                    row["rule"] = int(row.pop("codes"), 3)
                    expected.append(row)
                rows = zoltemia.census(rule, soups=range(2, 7), root="t", max_gens=300, topology=topology)
                self.assertEqual(sorted(rows, key=lambda r: r["soup"]), sorted(expected, key=lambda r: r["soup"]))
                self.assertEqual(zoltemia.soup("t", 2, rule=rule, topology=topology).topology, topology)

    def test_a_census_unit_is_plain_stepping_with_the_first_soups_board_as_thumbnail(self):
        # zoltemia-census's work: the fates, and the board a rules row shows. The thread's runner is kept
        # between units: a unit with another cap must not run under the last one's.
        for rule, max_gens in (("B36/S236", 200), ("B3678/S34678", 200), ("B36/S236", 40), ("B2/S2", 200)):
            with self.subTest(rule=rule, max_gens=max_gens):
                first = zoltemia.soup("u", 5, rule=rule)
                number = int("".join(map(str, first.codes)), 3)
                fates, thumbnail = zoltemia.run_census_unit(number, "u", [5, 2], max_gens)
                torus, _ = zoltemia.run_census_unit(number, "u", [5], max_gens, "torus")
                self.assertEqual(torus[0][:7], slow_row(first.cells, first.codes, max_gens, torus=True))
                rows = zoltemia.census(rule, soups=[5, 2], root="u", max_gens=max_gens)
                for soup, fate, row in zip([5, 2], fates, rows):
                    board = zoltemia.soup("u", soup, rule=rule)
                    self.assertEqual(fate[:7], slow_row(board.cells, board.codes, max_gens), soup)
                    self.assertEqual(fate[7], [(kind["name"], kind["held_by_wall"], kind["count"])
                                               for kind in row["kinds"]], soup)
                cells = first.cells
                for _ in range(max_gens if fates[0][0] == "none" else fates[0][1]):
                    cells = slow_step(cells, first.codes)
                # Rows y of 12 bytes, x = 0 the most significant bit.
                self.assertEqual(thumbnail, np.packbits(cells.T == 1, axis=1).tobytes())

    def test_refusals(self):
        for call, words in ((lambda: zoltemia.census(19683), "0 to 19682"),
                            (lambda: zoltemia.census("B3/S23", soups=[-1]), "0 or more"),
                            (lambda: zoltemia.census("B3/S23", max_gens=10**7 + 1), "max_gens"),
                            (lambda: zoltemia.soup("r", -1), "0 or more")):
            with self.subTest(words=words):
                with self.assertRaisesRegex(ValueError, words):
                    call()


if __name__ == "__main__":
    unittest.main()
