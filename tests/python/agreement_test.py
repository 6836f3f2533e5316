# SPDX-License-Identifier: GPL-3.0-or-later
# The module and zoltemia-cli agree on load, step, fate and save, for a table
# of boards and rules; steps and fates also match a plain numpy step.
import unittest

import numpy as np

import zoltemia
from support import TempDirTest, analyse_json, board_file_fields, run_cli, slow_fate, slow_step, write_board_file

RULES = [None, "B3/S23", "B36/S236", "B2/S2", "B1357/S1357", "B3678/S34678", "B0/S012345678"]
GENERATIONS = [0, 1, 37, 1000]
# Rules under which every board of the table repeats soon, so that a run of
# 10^12 generations skips its cycles (or doubles, under B1357/S1357).
SETTLING = {None, "B3/S23", "B1357/S1357", "B3678/S34678", "B0/S012345678"}


class Agreement(TempDirTest):
    def setUp(self):
        super().setUp()
        rng = np.random.default_rng(19)
        # A half-full soup in the centre, and a board file with values other
        # than 0 and 1 (which act as dead and stay until touched) and a rule
        # code the board file may hold (7 acts as death).
        soup = np.zeros((96, 96), dtype=np.int32)
        soup[32:64, 32:64] = rng.random((32, 32)) < 0.5
        write_board_file(self.path("soup.lfd"), soup, generation=5)
        odd = np.where(rng.random((96, 96)) < 0.05, 1, 0).astype(np.int32)
        odd[0:3, 0:96:5] = 2
        odd[90, 90] = -7
        write_board_file(self.path("odd.lfd"), odd, generation=2147483600, codes=(2, 2, 1, 0, 7, 2, 2, 2, 2))
        self.boards = ["soup.lfd", "odd.lfd", "glider.rle", "placed.rle", "r.cells", "linear.rle"]

    def cases(self):
        return [(board, rule) for board in self.boards for rule in RULES]

    def test_load_and_save_give_the_bytes_of_convert(self):
        for board, rule in self.cases():
            with self.subTest(board=board, rule=rule):
                rule_options = ["--rule", rule] if rule else []
                loaded = zoltemia.load(self.path(board), rule=rule)
                for extension in ("lfd", "rle", "cells"):
                    run_cli("convert", self.path(board), self.path("cli." + extension), *rule_options)
                    loaded.save(self.path("module." + extension))
                    module, cli = self.read_bytes("module." + extension), self.read_bytes("cli." + extension)
                    self.assertEqual(module, cli, extension)
                cells, generation, population, codes = board_file_fields(self.path("cli.lfd"))
                np.testing.assert_array_equal(loaded.cells, cells)
                self.assertEqual((loaded.generation, loaded.population, loaded.codes), (generation, population, codes))

    def test_population_is_counted_as_info_counts_it_not_taken_from_the_file(self):
        cells, generation, _, codes = board_file_fields(self.path("soup.lfd"))
        words = np.fromfile(self.path("soup.lfd"), dtype="<i4")
        words[9217] = 999
        words.tofile(self.path("lying.lfd"))
        counted = int(run_cli("info", self.path("lying.lfd")).split("population: ")[1].split()[0])
        board = zoltemia.load(self.path("lying.lfd"))
        self.assertEqual((board.population, counted), (int((cells == 1).sum()),) * 2)
        self.assertIn(f"population {counted}>", repr(board))

    def test_step_gives_the_board_of_run(self):
        for board, rule in self.cases():
            with self.subTest(board=board, rule=rule):
                rule_options = ["--rule", rule] if rule else []
                for generations in GENERATIONS + ([10**12] if rule in SETTLING else []):
                    run_cli("run", self.path(board), "-n", generations, "-o", self.path("cli.lfd"), *rule_options)
                    stepped = zoltemia.load(self.path(board), rule=rule)
                    stepped.step(generations)
                    stepped.save(self.path("module.lfd"))
                    self.assertEqual(self.read_bytes("module.lfd"), self.read_bytes("cli.lfd"), generations)

    def test_fate_is_analyse_json(self):
        for board, rule in self.cases():
            with self.subTest(board=board, rule=rule):
                for max_gens in (0, 3, 5000):
                    fate = zoltemia.load(self.path(board), rule=rule).fate(max_gens=max_gens)
                    self.assertEqual(fate.to_dict(), analyse_json(self.path(board), max_gens, rule), max_gens)
                    self.assertEqual((fate.fate, fate.transient, fate.period),
                                     tuple(fate.to_dict()[key] for key in ("fate", "transient", "period")))

    def test_steps_and_fates_match_plain_stepping(self):
        for board, rule in self.cases():
            with self.subTest(board=board, rule=rule):
                start = zoltemia.load(self.path(board), rule=rule)
                cells, codes = start.cells, start.codes
                expected = cells
                for generation in range(1, 61):
                    expected = slow_step(expected, codes)
                    start.step(1)
                    np.testing.assert_array_equal(start.cells, expected, f"generation {generation}")
                fate = zoltemia.load(self.path(board), rule=rule).fate(max_gens=400)
                self.assertEqual((fate.fate, fate.transient, fate.period), slow_fate(cells, codes, 400))
                self.assertEqual(len(fate.populations), fate.generations + 1)


class BoardFromCells(unittest.TestCase):
    def test_cells_are_indexed_x_then_y_as_in_the_board_file(self):
        cells = np.zeros((96, 96), dtype=np.int64)
        cells[5, 0:3] = 1  # column 5, rows 0 to 2: a vertical blinker
        board = zoltemia.Board(cells)
        self.assertEqual(board.population, 3)
        board.step(1)
        expected = np.zeros((96, 96), dtype=np.int32)
        expected[4:7, 1] = 1
        np.testing.assert_array_equal(board.cells, expected)
        self.assertEqual(board.generation, 1)

    def test_rules_as_text_or_codes_are_one_table(self):
        highlife = (2, 2, 1, 0, 2, 2, 0, 2, 2)
        for rule in ("B36/S236", "b36s236", "236/36", "221022022", list(highlife), highlife):
            with self.subTest(rule=rule):
                board = zoltemia.Board(rule=rule)
                self.assertEqual((board.codes, board.rule), (highlife, "B36/S236"))
                board.rule = "Life"
                self.assertEqual((board.codes, board.rule), ((2, 2, 1, 0, 2, 2, 2, 2, 2), "B3/S23"))


class Torus(TempDirTest):
    """Boards whose edges join: from the argument, the rule's suffix or the file, run as the CLI runs them."""

    def test_the_topology_comes_from_the_argument_or_the_rules_suffix(self):
        self.assertEqual(zoltemia.Board().topology, "wall")
        self.assertEqual(zoltemia.Board(topology="torus").topology, "torus")
        self.assertEqual(zoltemia.Board(rule="Life:T96,96").topology, "torus")
        self.assertEqual(zoltemia.Board(rule="B3/S23:P96,96", topology="wall").topology, "wall")
        board = zoltemia.Board(rule="B36/S236")
        board.topology = "torus"
        self.assertEqual(repr(board), "<zoltemia.Board B36/S236 on the torus, generation 0, population 0>")
        with self.assertRaisesRegex(ValueError, 'topology "wall" contradicts the rule\'s suffix :T96,96'):
            zoltemia.Board(rule="B3/S23:T96,96", topology="wall")
        with self.assertRaisesRegex(ValueError, 'topology must be "wall" or "torus", not "klein"'):
            board.topology = "klein"
        with self.assertRaises(TypeError):
            zoltemia.Board(topology=1)
        with self.assertRaisesRegex(ValueError, "not separated on the torus"):
            board.objects()

    def test_a_rule_assigned_with_a_suffix_sets_the_topology_too(self):
        board = zoltemia.Board()
        cases = [  # in turn: a rule without a suffix leaves the topology as it is
            ("Life:T96,96", "torus"), ("B36/S236", "torus"), ("18467:P96,96", "wall"),
            ("221022222:t96,96", "torus"), ([2, 2, 1, 0, 2, 2, 2, 2, 2], "torus"), ("Day & Night:P96,96", "wall"),
        ]
        for rule, topology in cases:
            with self.subTest(rule=rule):
                board.rule = rule
                self.assertEqual(board.topology, topology)
        self.assertEqual(board.rule, "B3678/S34678")
        for rule in ("18467:T96,96", "221022222:T96,96"):
            with self.subTest(rule=rule):
                self.assertEqual(zoltemia.Board(rule=rule).topology, "torus")
                self.assertEqual(zoltemia.Board(rule=rule).rule, "B3/S23")

    def test_steps_and_fates_match_wrapped_plain_stepping_and_the_cli(self):
        rng = np.random.default_rng(30)
        soup = np.zeros((96, 96), dtype=np.int32)
        soup[80:96, 0:16] = rng.random((16, 16)) < 0.5  # a corner soup, across the edges at once
        soup[0:4, 90:96] = 1
        for rule in ("B3/S23", "B36/S236", "B1357/S1357", "B2/S2"):
            with self.subTest(rule=rule):
                board = zoltemia.Board(soup, rule=rule, topology="torus")
                expected = soup
                for generation in range(1, 41):
                    expected = slow_step(expected, board.codes, torus=True)
                    board.step(1)
                    np.testing.assert_array_equal(board.cells, expected, f"generation {generation}")
                fate = zoltemia.Board(soup, rule=rule, topology="torus").fate(max_gens=300)
                self.assertEqual((fate.fate, fate.transient, fate.period),
                                 slow_fate(soup, board.codes, 300, torus=True))
                start = zoltemia.Board(soup, rule=rule, topology="torus")
                start.save(self.path("soup.rle"))
                self.assertEqual(zoltemia.load(self.path("soup.rle")).topology, "torus")
                self.assertEqual(fate.to_dict(), analyse_json(self.path("soup.rle"), 300))

    def test_a_glider_comes_back_and_a_board_file_loses_the_torus_with_a_warning(self):
        glider = zoltemia.load(self.path("glider.rle"))
        glider.topology = "torus"
        start = glider.cells
        glider.step(384)
        np.testing.assert_array_equal(glider.cells, start)
        self.assertEqual(glider.fate().period, 384)
        with self.assertWarnsRegex(UserWarning, "the torus is left out"):
            glider.save(self.path("glider.lfd"))
        self.assertEqual(zoltemia.load(self.path("glider.lfd")).topology, "wall")
        self.assertEqual(zoltemia.load(self.path("glider.lfd"), rule="Life:T96,96").topology, "torus")


if __name__ == "__main__":
    unittest.main()
