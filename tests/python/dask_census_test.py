# SPDX-License-Identifier: GPL-3.0-or-later
# zoltemia-census on Dask clusters of this machine (127.0.0.1 only), against
# zoltemia-cli census of the same build, table by table.
import json
import os
import signal
import socket
import sqlite3
import subprocess
import sys
import tempfile
import time
import unittest

from support import run_cli

CENSUS = os.environ["ZOLTEMIA_CENSUS"]
HOOK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "census_worker_hook.py")


def run_census(*args, timeout=120):
    return subprocess.run([sys.executable, CENSUS, *map(str, args)], capture_output=True, text=True,
                          timeout=timeout)


def tables(path):
    """Every table of a census, rows sorted, without program_version."""
    with sqlite3.connect(path) as db:
        return {
            "parameters": db.execute("SELECT * FROM parameters WHERE key != 'program_version' ORDER BY key").fetchall(),
            "soups": db.execute("SELECT * FROM soups ORDER BY rule, root, soup").fetchall(),
            "rules": db.execute("SELECT * FROM rules ORDER BY rule").fetchall(),
        }


def soup_count(path):
    try:
        with sqlite3.connect(f"file:{path}?mode=ro", uri=True, timeout=5) as db:
            return db.execute("SELECT count(*) FROM soups").fetchone()[0]
    except sqlite3.Error:
        return 0


class Cluster:
    """dask-scheduler and dask-worker processes on 127.0.0.1, each worker with `hooks` (one environment a
    worker, None for no hook); stopped on leaving."""

    def __init__(self, folder, hooks):
        self.folder, self.hooks, self.processes = folder, hooks, []

    def start(self, *command, env=None):
        log = open(os.path.join(self.folder, f"dask-{len(self.processes)}.log"), "w")
        process = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT, env=env, cwd=self.folder,
                                   start_new_session=True)
        log.close()
        self.processes.append(process)

    def __enter__(self):
        from distributed import Client
        info = os.path.join(self.folder, "scheduler.json")
        self.start("dask-scheduler", "--host", "127.0.0.1", "--port", "0", "--no-dashboard",
                   "--scheduler-file", info)
        for hook in self.hooks:
            env = dict(os.environ, **(hook or {}))
            preload = ["--preload", HOOK] if hook else []
            self.start("dask-worker", "--scheduler-file", info, "--host", "127.0.0.1", "--nworkers", "1",
                       "--nthreads", "1", "--no-dashboard", *preload, env=env)
        deadline = time.monotonic() + 30
        while not os.path.exists(info) and time.monotonic() < deadline:
            time.sleep(0.1)
        with open(info) as f:
            self.address = json.load(f)["address"]
        self.client = Client(self.address, timeout=30)
        self.client.wait_for_workers(len(self.hooks), timeout=30)
        return self

    def worker_pids(self):
        return self.client.run(os.getpid)

    def __exit__(self, *exc):
        self.client.close()
        for process in reversed(self.processes):
            os.killpg(process.pid, signal.SIGTERM)
        for process in reversed(self.processes):
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()


class CensusTest(unittest.TestCase):
    def setUp(self):
        self._dir = tempfile.TemporaryDirectory(prefix="zoltemia-dask-")
        self.dir = self._dir.name

    def tearDown(self):
        self._dir.cleanup()

    def path(self, name):
        return os.path.join(self.dir, name)

    def cli_census(self, name, *args):
        return run_cli("census", *args, "-o", self.path(name))

    def assertSameCensus(self, path, expected):
        got, want = tables(path), tables(expected)
        for table in want:
            self.assertEqual(got[table], want[table], table)

    def assertSucceeds(self, result):
        self.assertEqual(result.returncode, 0, result.stderr)
        return result


class LocalCluster(CensusTest):
    def test_two_worker_processes_equal_the_cli_with_every_task_checked(self):
        # Rules from the first (all birth) on and around B3/S23, so that every fate and long transients occur.
        for rules in ("0..23", "18455..18478"):
            with self.subTest(rules=rules):
                args = ["--rules", rules, "--soups", "3..14", "--root", "r", "--max-gens", "700"]
                expected = self.cli_census(f"cli{rules}.sqlite", *args)
                result = self.assertSucceeds(run_census(*args, "-o", self.path(f"dask{rules}.sqlite"), "--workers",
                                                        "2", "--verify", "1"))
                self.assertSameCensus(self.path(f"dask{rules}.sqlite"), self.path(f"cli{rules}.sqlite"))
                self.assertEqual(result.stdout, expected.replace(f"cli{rules}.sqlite", f"dask{rules}.sqlite"))
                self.assertRegex(result.stderr, r"zoltemia-census: \d+ tasks checked on another worker\n")

    def test_resumes_a_partial_census_of_the_cli(self):
        args = ["--rules", "18460..18470", "--root", "k", "--max-gens", "500"]
        self.cli_census("whole.sqlite", *args, "--soups", "0..9")
        # Half of the soups, and two rules not at all: the rest is run, the rules rows are recomputed.
        self.cli_census("part.sqlite", "--rules", "18460..18468", "--soups", "0..4", "--root", "k",
                        "--max-gens", "500")
        result = self.assertSucceeds(run_census(*args, "--soups", "0..9", "-o", self.path("part.sqlite"),
                                                "--workers", "2"))
        self.assertEqual(result.stdout, f"110 soups of 11 rules in {self.path('part.sqlite')} (45 were there already)\n")
        self.assertSameCensus(self.path("part.sqlite"), self.path("whole.sqlite"))
        # Nothing left: no cluster is started.
        again = self.assertSucceeds(run_census(*args, "--soups", "0..9", "-o", self.path("part.sqlite")))
        self.assertIn("(110 were there already)", again.stdout)

    def test_refusals_are_the_clis(self):
        for args in (["--max-gens", "x"], ["--max-gens", "10000001"], ["--soups", "5..1"], ["--soups", "0..x"],
                     ["--rules", "B9/S1"], ["--rules", "0..19683"], ["--root", ""],
                     ["--rules", "all", "--soups", "0..9999"]):
            with self.subTest(args=args):
                cli = run_cli("census", *args, "-o", self.path("a.sqlite"), check=False)
                dask = run_census(*args, "-o", self.path("a.sqlite"))
                self.assertEqual((dask.returncode, dask.stderr.replace("zoltemia-census", "zoltemia-cli")),
                                 (cli.returncode, cli.stderr))
        self.cli_census("other.sqlite", "--rules", "5", "--soups", "0..1", "--max-gens", "100")
        for args, message in (
                (["--rules", "5", "-o", self.path("other.sqlite")], "holds a census with --max-gens 100, not 1000"),
                (["--rules", "5", "-o", self.path("no/such/folder.sqlite")], "cannot open"),
                (["--rules", "5", "-o", self.path("not.sqlite")], "not a census database")):
            with self.subTest(args=args):
                with open(self.path("not.sqlite"), "w") as f:
                    f.write("some text\n")
                result = run_census(*args)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertNotIn("Traceback", result.stderr)
        for args, message in ((["--verify", "1.5"], "--verify 1.5: give a fraction from 0 to 1"),
                              (["--workers", "0"], "--workers: Value 0 not in range 1 to 4096"),
                              (["--scheduler", "tcp://127.0.0.1:8786", "--workers", "2"], "--workers: the workers"),
                              ([], "census needs -o OUT.sqlite")):
            with self.subTest(args=args):
                result = run_census(*args)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertIn(message, result.stderr)


class Scheduler(CensusTest):
    def test_a_worker_killed_mid_run_changes_nothing(self):
        args = ["--rules", "18440..18479", "--soups", "0..15", "--root", "r", "--max-gens", "500"]
        self.cli_census("cli.sqlite", *args)
        # Every task checked, so that checks are pinned to the worker that dies and must move.
        args += ["--verify", "1"]
        with Cluster(self.dir, [{"ZOLTEMIA_TEST_WORKER": "slow"}] * 2) as cluster:
            census = subprocess.Popen([sys.executable, CENSUS, *args, "-o", self.path("dask.sqlite"), "--scheduler",
                                       cluster.address], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            # A census that outlives its test (one waiting for ever for a lost worker) is ended with it.
            self.addCleanup(lambda: census.poll() is None and (census.kill(), census.wait()))
            deadline = time.monotonic() + 60
            while soup_count(self.path("dask.sqlite")) == 0 and time.monotonic() < deadline:
                time.sleep(0.05)
            written = soup_count(self.path("dask.sqlite"))
            pids = cluster.worker_pids()
            os.kill(next(iter(pids.values())), signal.SIGKILL)
            out, err = census.communicate(timeout=120)
            self.assertEqual(census.returncode, 0, err)
            self.assertGreater(written, 0)
            self.assertLess(written, 640, "the census ended before the kill")
            # The killed worker's nanny started it again.
            cluster.client.wait_for_workers(2, timeout=30)
            self.assertNotEqual(set(cluster.worker_pids().values()), set(pids.values()))
        self.assertSameCensus(self.path("dask.sqlite"), self.path("cli.sqlite"))

    def test_a_disagreement_is_reported_and_not_written(self):
        # 8 rules of 16 soups on 2 workers: tasks of 128 / (4 * 2) soups, one a rule.
        args = ["--rules", "18463..18470", "--soups", "0..15", "--root", "r", "--max-gens", "500"]
        self.cli_census("cli.sqlite", *args)
        with Cluster(self.dir, [None, {"ZOLTEMIA_TEST_WORKER": "fault:18467"}]) as cluster:
            result = run_census(*args, "-o", self.path("dask.sqlite"), "--scheduler", cluster.address,
                                "--verify", "1")
            workers = sorted(cluster.worker_pids())
        self.assertEqual(result.returncode, 1, result.stderr)
        # Every check runs on the other worker.
        reports = [line for line in result.stderr.splitlines() if "disagree; not written" in line]
        self.assertEqual(len(reports), 1, result.stderr)
        self.assertIn("zoltemia-census: rule 18467 (B3/S23), root 'r', soups 0..15: workers ", reports[0])
        for worker in workers:
            self.assertIn(worker, reports[0])
        self.assertIn("1 tasks disagreed between workers and were not written", result.stderr)
        got, want = tables(self.path("dask.sqlite")), tables(self.path("cli.sqlite"))
        self.assertEqual(got["parameters"], want["parameters"])
        for table in ("soups", "rules"):
            self.assertEqual(got[table], [row for row in want[table] if row[0] != 18467], table)

    def test_an_unreachable_scheduler_is_an_error_not_a_wait(self):
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            port = s.getsockname()[1]
        start = time.monotonic()
        result = run_census("--rules", "5", "-o", self.path("a.sqlite"), "--scheduler", f"tcp://127.0.0.1:{port}",
                            "--timeout", "2", timeout=60)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn(f"zoltemia-census: --scheduler tcp://127.0.0.1:{port}: cannot reach the scheduler within 2 s",
                      result.stderr)
        self.assertLess(time.monotonic() - start, 30)
        bad = run_census("--rules", "5", "-o", self.path("a.sqlite"), "--scheduler", "nonsense")
        self.assertEqual(bad.returncode, 2, bad.stderr)
        self.assertIn("--scheduler nonsense: not a scheduler's address, such as tcp://HOST:8786", bad.stderr)


if __name__ == "__main__":
    unittest.main()
