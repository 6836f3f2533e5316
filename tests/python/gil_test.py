# SPDX-License-Identifier: GPL-3.0-or-later
# Long steps and fates let other Python threads run.
import threading
import time
import unittest

import numpy as np

import zoltemia


def chaotic_board():
    """A half-full board under B2/S2, which repeats no state for a long time."""
    rng = np.random.default_rng(2)
    return zoltemia.Board((rng.random((96, 96)) < 0.5).astype(np.int32), rule="B2/S2")


class GilRelease(unittest.TestCase):
    def longest_pause_while(self, work):
        """How long `work` took on its thread, and the longest the main thread waited meanwhile."""
        took = []
        thread = threading.Thread(target=lambda: took.append(self.timed(work)))
        # From before the start to after the end: the thread may take the GIL
        # the moment it starts, and keep it to the end.
        longest, last = 0.0, time.perf_counter()
        thread.start()
        while thread.is_alive():
            now = time.perf_counter()
            longest, last = max(longest, now - last), now
        thread.join()
        return took[0], max(longest, time.perf_counter() - last)

    @staticmethod
    def timed(work):
        start = time.perf_counter()
        work()
        return time.perf_counter() - start

    def test_other_threads_run_during_a_long_step_and_fate(self):
        calls = (("step", lambda board, n: board.step(n)), ("fate", lambda board, n: board.fate(max_gens=n)))
        for name, call in calls:
            with self.subTest(name):
                # Long enough to tell, however fast the machine.
                n = 20000
                while True:
                    board = chaotic_board()
                    took, longest = self.longest_pause_while(lambda: call(board, n))
                    if took > 0.3 or n >= 10**7:
                        break
                    n = min(4 * n, 10**7)
                self.assertGreater(took, 0.3, "the call is too short to tell")
                # Holding the GIL would stop this thread for the whole call.
                self.assertLess(longest, took / 2)

    def test_threads_stepping_one_board_take_turns(self):
        board, copy = chaotic_board(), chaotic_board()
        threads = [threading.Thread(target=board.step, args=(500,)) for _ in range(4)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        copy.step(2000)
        self.assertEqual(board.generation, 2000)
        np.testing.assert_array_equal(board.cells, copy.cells)


if __name__ == "__main__":
    unittest.main()
