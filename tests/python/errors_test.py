# SPDX-License-Identifier: GPL-3.0-or-later
# Errors reach Python as the exception type that fits, with zoltemia-cli's
# message; refused access runs as another user, a full disk on a small tmpfs.
import errno
import os
import shutil
import subprocess
import sys
import unittest
import warnings

import numpy as np

import zoltemia
from support import CLI, TempDirTest, run_cli, write_board_file

NOBODY = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]


def cli_error(*args):
    """The message zoltemia-cli prints for a failing command, without its name."""
    result = run_cli(*args, check=False)
    assert result.returncode != 0, args
    prefix = "zoltemia-cli: "
    lines = [line for line in result.stderr.splitlines() if line.startswith(prefix)]
    assert len(lines) == 1, result.stderr
    return lines[0][len(prefix):]


class FileErrors(TempDirTest):
    def setUp(self):
        super().setUp()
        with open(self.path("short.lfd"), "wb") as f:
            f.write(b"\0" * 100)
        with open(self.path("multi.rle"), "w") as f:
            f.write("x = 2, y = 1, rule = B3/S23\nAB!\n")
        with open(self.path("highlife.rle"), "w") as f:
            f.write("x = 1, y = 1, rule = B36/S23\no!\n")
        with open(self.path("wide.rle"), "w") as f:
            f.write("x = 97, y = 1\n97o!\n")
        os.mkdir(self.path("folder.rle"))

    def test_loads_raise_what_the_cli_says(self):
        cases = [
            ("missing.rle", FileNotFoundError, errno.ENOENT),
            ("folder.rle", IsADirectoryError, errno.EISDIR),
            ("short.lfd", ValueError, None),
            ("multi.rle", ValueError, None),
            ("highlife.rle", ValueError, None),
            ("wide.rle", ValueError, None),
        ]
        for name, kind, number in cases:
            with self.subTest(name=name):
                with self.assertRaises(kind) as raised:
                    zoltemia.load(self.path(name))
                self.assertEqual(str(raised.exception), cli_error("info", self.path(name)))
                if number is not None:
                    self.assertEqual(raised.exception.errno, number)

    def test_saves_raise_what_the_cli_says(self):
        board = zoltemia.load(self.path("glider.rle"))
        target = self.path("no/such/folder.lfd")
        with self.assertRaises(FileNotFoundError) as raised:
            board.save(target)
        self.assertEqual(str(raised.exception), cli_error("convert", self.path("glider.rle"), target))
        self.assertFalse(os.path.exists(self.path("no")))

    def test_formats_are_told_by_extension_or_name(self):
        board = zoltemia.load(self.path("glider.rle"))
        for call in (lambda: board.save(self.path("board.txt")), lambda: board.save(self.path("b.lfd"), format="png"),
                     lambda: zoltemia.load(self.path("glider.txt"))):
            with self.assertRaisesRegex(ValueError, r"\.lfd, \.rle or \.cells|one of \"lfd\", \"rle\" or \"cells\""):
                call()
        self.assertFalse(os.path.exists(self.path("board.txt")))
        board.save(self.path("named.txt"), format="rle")
        self.assertEqual(zoltemia.load(self.path("named.txt"), format="RLE").cells.sum(), 5)

    def test_losses_are_warned_about_as_the_cli_does(self):
        board = zoltemia.load(self.path("glider.rle"), rule="B36/S236")
        board.step(3)
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            board.save(self.path("module.cells"))
        board.save(self.path("module.lfd"))
        result = run_cli("convert", self.path("module.lfd"), self.path("cli.cells"), check=False)
        expected = [line.replace(self.path("cli.cells"), self.path("module.cells"))
                    for line in result.stderr.splitlines()]
        self.assertEqual(len(expected), 3)  # the rule, the generation and the place
        self.assertEqual(["zoltemia-cli: warning: " + str(w.message) for w in caught], expected)
        self.assertTrue(all(w.category is UserWarning for w in caught))

    def test_a_full_device_is_no_space_left(self):
        # A device takes the bytes as they come, a board file where its name tells no format.
        for call in (lambda: zoltemia.Board().save("/dev/full"), lambda: zoltemia.Board().save("/dev/full", "rle")):
            with self.assertRaises(OSError) as raised:
                call()
            self.assertEqual(raised.exception.errno, errno.ENOSPC)
            self.assertEqual(str(raised.exception), "/dev/full: cannot write: the disk is full")
        zoltemia.Board().save("/dev/null")

    def test_a_merge_of_no_census_is_refused(self):
        with self.assertRaisesRegex(ValueError, "merge needs one census database or more"):
            zoltemia.CensusDatabase.merge([], self.path("merged.sqlite"))
        self.assertFalse(os.path.exists(self.path("merged.sqlite")))

    @unittest.skipUnless(os.geteuid() == 0, "needs root to become another user")
    def test_refused_access_is_permission_error(self):
        os.chmod(self.dir, 0o755)
        secret = self.path("secret.rle")
        shutil.copy(self.path("glider.rle"), secret)
        os.chmod(secret, 0o600)
        locked = self.path("locked")
        os.mkdir(locked, 0o755)
        script = ("import sys, zoltemia\n"
                  "for call in (lambda: zoltemia.load(sys.argv[1]), lambda: zoltemia.Board().save(sys.argv[2])):\n"
                  "    try:\n"
                  "        call()\n"
                  "    except OSError as error:\n"
                  "        print(type(error).__name__, error.errno, error, sep='|')\n")
        module = subprocess.run(NOBODY + [sys.executable, "-c", script, secret, locked + "/board.lfd"],
                                capture_output=True, text=True, env=os.environ, timeout=60, check=True)
        cli = [subprocess.run(NOBODY + [CLI, *args], capture_output=True, text=True, timeout=60)
               for args in (["info", secret], ["convert", self.path("glider.rle"), locked + "/board.lfd"])]
        self.assertEqual(module.stdout.splitlines(),
                         [f"PermissionError|{errno.EACCES}|{c.stderr.strip().removeprefix('zoltemia-cli: ')}"
                          for c in cli])
        self.assertEqual(os.listdir(locked), [])

    @unittest.skipUnless(os.geteuid() == 0 and shutil.which("mount"), "needs root to mount a tmpfs")
    def test_full_disk_is_os_error_and_leaves_nothing(self):
        disk = self.path("disk")
        os.mkdir(disk)
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=16k", "tmpfs", disk], check=True)
        try:
            with self.assertRaises(OSError) as raised:
                zoltemia.Board().save(os.path.join(disk, "board.lfd"))
            self.assertEqual(raised.exception.errno, errno.ENOSPC)
            self.assertEqual(str(raised.exception),
                             cli_error("convert", self.path("glider.rle"), os.path.join(disk, "board.lfd")))
            self.assertEqual(os.listdir(disk), [])
        finally:
            subprocess.run(["umount", disk], check=True)


class ValueErrors(unittest.TestCase):
    def test_rules_the_board_cannot_run_give_the_cli_reason(self):
        for rule in ("B36/S23", "B3/S23/3", "B2e3/S23", "B3/S23:T20,20", "Conway", "B3/S239", ""):
            with self.subTest(rule=rule):
                with self.assertRaises(ValueError) as raised:
                    zoltemia.Board(rule=rule)
                option = "--rule: " if rule == "" else "--rule "  # a rule's reason starts with the rule
                self.assertEqual(option + str(raised.exception),
                                 cli_error("analyse", "/dev/null", "--from", "cells", "--rule", rule))
                with self.assertRaises(ValueError):
                    zoltemia.load("/dev/null", format="cells", rule=rule)

    def test_rule_text_may_be_a_name_a_number_or_the_codes(self):
        for rule in ("Day & Night", "day&night", "day and night", "19089", "222012000", "b3678s34678"):
            with self.subTest(rule=rule):
                self.assertEqual(zoltemia.Board(rule=rule).rule, "B3678/S34678")
        for rule in ("19683", "19683:T96,96", "HighLife", "Seeds", "Day or Night", "１８４６７"):
            with self.subTest(rule=rule):
                with self.assertRaises(ValueError) as raised:
                    zoltemia.Board(rule=rule)
                self.assertEqual("--rule " + str(raised.exception),
                                 cli_error("analyse", "/dev/null", "--from", "cells", "--rule", rule))

    def test_arguments_out_of_range(self):
        board = zoltemia.Board()
        cases = [
            (lambda: zoltemia.Board(np.zeros((96, 95), dtype=int)), "96 x 96"),
            (lambda: zoltemia.Board(np.zeros((96, 96))), "integers"),
            (lambda: zoltemia.Board(np.full((96, 96), 2**31)), "32 bits"),
            (lambda: zoltemia.Board(rule=[2, 2, 1, 0, 2, 2, 2, 2]), "nine"),
            (lambda: zoltemia.Board(rule="221022223"), "nine"),
            (lambda: board.step(-1), r"10\^18"),
            (lambda: board.step(10**18 + 1), r"10\^18"),
            (lambda: board.fate(max_gens=-1), "max_gens"),
            (lambda: board.fate(max_gens=10**7 + 1), "max_gens"),
        ]
        for call, words in cases:
            with self.subTest(words=words):
                with self.assertRaisesRegex(ValueError, words):
                    call()
        with self.assertRaises(TypeError):
            zoltemia.Board(rule=3.5)

    def test_numbers_beyond_their_type_are_the_modules_errors(self):
        # The value the caller gave is named, not one wrapped or cut to fit.
        too_big = 2**64 - 1
        cases = [
            (lambda: zoltemia.Board(np.full((96, 96), too_big, dtype=np.uint64)), ValueError, f"holds {too_big}"),
            (lambda: zoltemia.Board(np.full((96, 96), 2**63 - 1, dtype=np.int64)), ValueError, f"holds {2**63 - 1}"),
            (lambda: zoltemia.Board(None, 2**70), ValueError, f"{2**70}: rule numbers go from 0 to 19682"),
            (lambda: zoltemia.Board(rule=[2, 2, 1, 0, 2, 2, 2, 2, 2**70]), ValueError, "nine"),
            (lambda: zoltemia.Board(rule=[2, 2, 1, 0, 2, 2, 2, 2, 2.0]), TypeError, "codes must be ints, not float"),
            (lambda: zoltemia.census(18467, soups="01"), TypeError, "soups must be ints, not str"),
            (lambda: zoltemia.census(18467, soups=[1.0]), TypeError, "soups must be ints, not float"),
            (lambda: zoltemia.census(18467, soups=[2**70]), ValueError, f"at most {2**63 - 1}, not {2**70}"),
            (lambda: zoltemia.census(18467, soups=[-2**70]), ValueError, f"0 or more, not {-2**70}"),
            (lambda: zoltemia.run_census_unit(18467, "r", ["0"], 10), TypeError, "soups must be ints, not str"),
        ]
        for call, kind, words in cases:
            with self.subTest(words=words):
                with self.assertRaisesRegex(kind, words):
                    call()
        # numpy's integers are ints: as cells, rule numbers, codes and soups.
        self.assertEqual(zoltemia.Board(np.full((96, 96), 1, dtype=np.uint64)).population, 9216)
        codes = np.array([2, 2, 1, 0, 2, 2, 2, 2, 2])
        self.assertEqual(zoltemia.Board(rule=codes).rule, "B3/S23")
        self.assertEqual(zoltemia.Board(rule=np.int64(18467)).rule, "B3/S23")
        self.assertEqual(zoltemia.census(codes, soups=np.arange(2)), zoltemia.census(18467, soups=[0, 1]))


if __name__ == "__main__":
    unittest.main()
