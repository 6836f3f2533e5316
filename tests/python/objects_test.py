# SPDX-License-Identifier: GPL-3.0-or-later
# Board.objects against the community's names and zoltemia-cli identify, and
# Board._repr_png_ decoded by hand against the window's geometry.
import json
import struct
import unittest
import zlib

import numpy as np

import zoltemia
from support import TempDirTest, run_cli, slow_step, write_board_file

LIFE = (2, 2, 1, 0, 2, 2, 2, 2, 2)

# Name, period, populations by phase and the rows of one phase.
NAMED = [
    ("xs4_33", 1, "OO\nOO"),
    ("xp2_7", 2, "OOO"),
    ("xs6_696", 1, ".OO.\nO..O\n.OO."),
    ("xs7_2596", 1, ".OO.\nO..O\n.O.O\n..O."),
    ("xs5_253", 1, "OO.\nO.O\n.O."),
    ("xs6_356", 1, "OO.\nO.O\n.OO"),
    ("xs4_252", 1, ".O.\nO.O\n.O."),
    ("xs8_6996", 1, ".OO.\nO..O\nO..O\n.OO."),
]


def place(cells, rows, left, top):
    for y, row in enumerate(rows.split("\n")):
        for x, c in enumerate(row):
            if c == "O":
                cells[left + x, top + y] = 1


def named_board():
    """Each named object, apart from the others and from the walls."""
    cells = np.zeros((96, 96), np.int32)
    for i, (_, _, rows) in enumerate(NAMED):
        place(cells, rows, 10 + 10 * (i % 4), 10 + 10 * (i // 4))
    return cells


def decode_png(data):
    """(width, height, pixels as an (h, w, 3) uint8 array) of an 8-bit RGB or RGBA PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", data[:8]
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and colour in (2, 6) and interlace == 0, header
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows = np.zeros((height, stride), np.int32)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], np.frombuffer(raw, np.uint8, stride, y * (stride + 1) + 1).astype(np.int32)
        above = rows[y - 1] if y > 0 else np.zeros(stride, np.int32)
        if kind in (0, 2):
            rows[y] = (line + (above if kind == 2 else 0)) % 256
            continue
        out = np.zeros(stride, np.int32)
        for i in range(stride):  # Sub, Average and Paeth depend on the bytes just made
            left = out[i - channels] if i >= channels else 0
            upper_left = above[i - channels] if i >= channels else 0
            if kind == 1:
                guess = left
            elif kind == 3:
                guess = (left + above[i]) // 2
            else:
                p = left + above[i] - upper_left
                pa, pb, pc = abs(p - left), abs(p - above[i]), abs(p - upper_left)
                guess = left if pa <= pb and pa <= pc else above[i] if pb <= pc else upper_left
            out[i] = (line[i] + guess) % 256
        rows[y] = out
    return width, height, rows.reshape(height, width, channels)[:, :, :3].astype(np.uint8)


class ObjectsTest(TempDirTest):
    def test_named_objects_and_the_cli_agree(self):
        board = zoltemia.Board(named_board())
        objects = board.objects()
        self.assertEqual(sorted(o.name for o in objects), sorted(name for name, _, _ in NAMED))
        for o in objects:
            name, period, rows = next(n for n in NAMED if n[0] == o.name)
            with self.subTest(name=name):
                self.assertIsInstance(o, zoltemia.Object)
                self.assertEqual(o.period, period)
                self.assertFalse(o.held_by_wall)
                self.assertEqual(o.cells.dtype, np.int32)
                self.assertEqual(o.cells.shape, (rows.count("O"), 2))
                self.assertEqual(o.population, rows.count("O"))
                self.assertEqual(list(o.populations), [rows.count("O")] * period)
                left, top, width, height = o.box
                self.assertTrue(all(left <= x < left + width and top <= y < top + height for x, y in o.cells))
                # The cells are the board's own, column by column.
                self.assertTrue(all(board.cells[x, y] == 1 for x, y in o.cells))
                self.assertEqual([tuple(c) for c in o.cells], sorted(tuple(c) for c in o.cells))
        self.assertEqual(sum(o.population for o in objects), board.population)
        write_board_file(self.path("named.lfd"), board.cells)
        kinds = json.loads(run_cli("identify", self.path("named.lfd"), "--json"))["kinds"]
        self.assertEqual(sorted((k["name"], k["count"]) for k in kinds), sorted((o.name, 1) for o in objects))
        self.assertIn("xs4_33", repr(objects[0]) + repr(objects))

    def test_objects_of_the_first_state_on_the_cycle(self):
        cells = np.zeros((96, 96), np.int32)
        place(cells, "OO\nO.", 40, 40)  # a block after one step
        board = zoltemia.Board(cells)
        [block] = board.objects()
        self.assertEqual(block.name, "xs4_33")
        self.assertEqual(sorted(map(tuple, block.cells)), sorted(zip(*np.nonzero(slow_step(cells, LIFE)))))
        self.assertEqual(board.generation, 0, "the board is left as it was")

    def test_no_cycle_yet_and_empty_boards_have_no_objects(self):
        r = np.zeros((96, 96), np.int32)
        place(r, ".OO\nOO.\n.O.", 47, 47)
        self.assertEqual(zoltemia.Board(r).objects(max_gens=100), [])
        self.assertEqual(zoltemia.Board(r).fate(max_gens=100).fate, "none")
        self.assertEqual(zoltemia.Board().objects(), [])
        self.assertEqual(zoltemia.Board().fate().fate, "dies")
        with self.assertRaisesRegex(ValueError, "max_gens must be from 0"):
            zoltemia.Board().objects(max_gens=-1)

    def test_an_object_the_wall_holds_is_marked(self):
        cells = np.zeros((96, 96), np.int32)
        place(cells, "..OOO\n\nO....O\nO....O\nO....O\n..OOO\n\n..OOO\nO....O\nO....O\nO....O\n\n..OOO", 0, 20)
        objects = zoltemia.Board(cells).objects()
        self.assertTrue(any(o.held_by_wall for o in objects))
        self.assertIn("held by the wall", repr([o for o in objects if o.held_by_wall][0]))

    def test_png_is_the_windows_picture(self):
        cells = named_board()
        cells[0, 0] = cells[95, 95] = 1
        data = zoltemia.Board(cells)._repr_png_()
        self.assertIsInstance(data, bytes)
        width, height, pixels = decode_png(data)
        self.assertEqual((width, height), (481, 481))
        grid = (np.arange(481) % 5 == 0)
        live = np.repeat(np.repeat(cells.T == 1, 5, axis=0), 5, axis=1)
        live = np.pad(live, ((0, 1), (0, 1)))[:481, :481]
        expected = np.zeros((481, 481, 3), np.uint8)
        expected[:, :] = (0, 0, 255)
        expected[live] = (0, 255, 255)
        expected[grid[:, None] | grid[None, :]] = (255, 255, 255)
        self.assertTrue(np.array_equal(pixels, expected))


if __name__ == "__main__":
    unittest.main()
