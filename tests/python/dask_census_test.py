# SPDX-License-Identifier: GPL-3.0-or-later
# zoltemia-census on Dask clusters of this machine (127.0.0.1 only), against
# zoltemia-cli census of the same build, table by table.
import json
import os
import re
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
            "soup_objects": db.execute("SELECT * FROM soup_objects ORDER BY rule, root, soup, name, held_by_wall")
            .fetchall(),
            "rules": db.execute("SELECT * FROM rules ORDER BY rule").fetchall(),
            "rule_objects": db.execute("SELECT * FROM rule_objects ORDER BY rule, name, held_by_wall").fetchall(),
        }


def soup_count(path):
    try:
        with sqlite3.connect(f"file:{path}?mode=ro", uri=True, timeout=5) as db:
            return db.execute("SELECT count(*) FROM soups").fetchone()[0]
    except sqlite3.Error:
        return 0


def descendants(pid):
    """`pid` and every process below it."""
    children = {}
    for entry in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{entry}/stat") as f:
                parent = int(f.read().rsplit(")", 1)[1].split()[1])
        except (ValueError, OSError, IndexError):
            continue
        children.setdefault(parent, []).append(int(entry))
    found, waiting = [], [pid]
    while waiting:
        found.append(waiting.pop())
        waiting += children.get(found[-1], [])
    return found


def listening_addresses(pids):
    """The local addresses ("127.0.0.1", "::", ...) of every TCP socket the processes listen on."""
    inodes = set()
    for pid in pids:
        try:
            for fd in os.listdir(f"/proc/{pid}/fd"):
                link = os.readlink(f"/proc/{pid}/fd/{fd}")
                if link.startswith("socket:["):
                    inodes.add(link[8:-1])
        except OSError:
            continue
    addresses = []
    for table, family in (("/proc/net/tcp", socket.AF_INET), ("/proc/net/tcp6", socket.AF_INET6)):
        with open(table) as f:
            for line in f.readlines()[1:]:
                fields = line.split()
                if fields[3] == "0A" and fields[9] in inodes:  # LISTEN
                    raw = bytes.fromhex(fields[1].split(":")[0])
                    # The kernel prints each 32-bit word in host (little-endian) order.
                    raw = b"".join(raw[i:i + 4][::-1] for i in range(0, len(raw), 4))
                    addresses.append(socket.inet_ntop(family, raw))
    return addresses


def catches_sigterm(pid):
    """Whether the process has its own SIGTERM handler in place (Python's own start has none)."""
    with open(f"/proc/{pid}/status") as f:
        caught = next(line for line in f if line.startswith("SigCgt:")).split()[1]
    return bool(int(caught, 16) & (1 << (signal.SIGTERM - 1)))


def wait_for(condition, what, seconds=60):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError(f"no {what} within {seconds} s")
        time.sleep(0.02)


def session_left(session):
    """Processes still in the session the census was started in."""
    left = []
    for entry in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            if int(fields[3]) == session and fields[0] != "Z":
                left.append(int(entry))
        except (ValueError, OSError, IndexError):
            continue
    return left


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

    def kill(self, which):
        """SIGKILL to the scheduler ("scheduler") or to every dask-worker with its nanny ("workers")."""
        if which == "scheduler":
            # Closed while the scheduler still answers: once it is gone the
            # client would spend its timeout trying to reach it again.
            self.client.close(timeout=30)
        for process in self.processes[:1] if which == "scheduler" else self.processes[1:]:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()

    def __exit__(self, *exc):
        self.client.close()
        for process in reversed(self.processes):
            if process.poll() is None:  # not killed by the test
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
        # On the torus too, resumed from half.
        torus = ["--rules", "18464..18467", "--root", "k", "--max-gens", "500", "--topology", "torus"]
        self.cli_census("torus.sqlite", *torus, "--soups", "0..5")
        self.cli_census("torus-part.sqlite", *torus, "--soups", "0..2")
        self.assertSucceeds(run_census(*torus, "--soups", "0..5", "-o", self.path("torus-part.sqlite"),
                                       "--workers", "2"))
        self.assertSameCensus(self.path("torus-part.sqlite"), self.path("torus.sqlite"))

    def test_its_own_cluster_listens_on_127_0_0_1_alone(self):
        # A port the dashboard would have taken, held here: nothing may fall back from it with a warning.
        holder = socket.socket()
        self.addCleanup(holder.close)
        try:
            holder.bind(("127.0.0.1", 8787))
            holder.listen()
        except OSError:
            pass
        census = subprocess.Popen([sys.executable, CENSUS, "--rules", "18400..18470", "--soups", "0..40",
                                   "--max-gens", "3000", "--workers", "2", "-o", self.path("a.sqlite")],
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.addCleanup(lambda: census.poll() is None and (census.kill(), census.wait()))
        wait_for(lambda: soup_count(self.path("a.sqlite")) > 0, "soup written")
        processes = descendants(census.pid)
        addresses = listening_addresses(processes)
        out, err = census.communicate(timeout=300)
        self.assertEqual(census.returncode, 0, err)
        # The scheduler, the nannies and both workers, each with its HTTP port.
        self.assertGreaterEqual(len(addresses), 6, addresses)
        self.assertEqual(set(addresses), {"127.0.0.1"})
        self.assertNotIn("8787", err)

    def test_checks_that_cannot_run_are_said_and_fail(self):
        result = run_census("--rules", "18460..18463", "--soups", "0..9", "--max-gens", "300", "--workers", "1",
                            "--verify", "1", "-o", self.path("a.sqlite"))
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn("zoltemia-census: 4 tasks could not be checked, for want of another worker, and were "
                      "written unchecked\n", result.stderr)
        self.assertIn("a.sqlite holds 40 of the 40 soups asked for, not all checked as --verify 1.0 asks",
                      result.stderr)
        self.assertEqual(soup_count(self.path("a.sqlite")), 40)

    def signalled(self, number, moment):
        """The census stopped by `number` once `moment` (a function of its pid) holds: SIGINT to its process group,
        as a terminal sends Ctrl+C, SIGTERM to it alone, as kill does. (status, standard error)."""
        census = subprocess.Popen([sys.executable, CENSUS, "--rules", "18400..18470", "--soups", "0..40",
                                   "--max-gens", "3000", "--workers", "2", "-o", self.path("a.sqlite")],
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, start_new_session=True)
        self.addCleanup(lambda: census.poll() is None and (os.killpg(census.pid, signal.SIGKILL), census.wait()))
        wait_for(lambda: moment(census.pid), "moment to signal")
        (os.killpg if number == signal.SIGINT else os.kill)(census.pid, number)
        out, err = census.communicate(timeout=300)
        # Its workers, the fork server and the resource tracker go with it.
        wait_for(lambda: not session_left(census.pid), "end of every process of the census")
        self.assertNotIn("Traceback", err)
        self.assertNotIn("leaked", err)
        for line in err.splitlines():
            self.assertTrue(line.startswith("zoltemia-census: "), err)
        return census.returncode, err

    def test_ctrl_c_or_sigterm_at_any_moment_stops_it_cleanly(self):
        def starting(pid):
            # The fork server is up and the cluster not yet: no worker has a socket.
            return len(descendants(pid)) >= 3 and not listening_addresses(descendants(pid)[1:])

        moments = {"as the program starts": catches_sigterm, "while the cluster starts": starting}
        for number in (signal.SIGINT, signal.SIGTERM):
            for name, moment in moments.items():
                with self.subTest(signal=number.name, moment=name):
                    status, err = self.signalled(number, moment)
                    self.assertEqual(status, 130, err)
                    self.assertIn("interrupted", err)
                    self.assertFalse(os.path.exists(self.path("a.sqlite")), "a census that wrote nothing")
        for number in (signal.SIGINT, signal.SIGTERM):
            with self.subTest(signal=number.name, moment="mid-run"):
                # Resumed by the second: signalled once it has written some of its own.
                before = soup_count(self.path("a.sqlite"))
                status, err = self.signalled(number, lambda pid: soup_count(self.path("a.sqlite")) > before)
                self.assertEqual(status, 130, err)
                held = soup_count(self.path("a.sqlite"))
                self.assertIn(f"interrupted: {self.path('a.sqlite')} holds {held} of the 2911 soups asked for", err)
                self.assertLess(held, 2911)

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
                (["--rules", "5", "--max-gens", "100", "--topology", "torus", "-o", self.path("other.sqlite")],
                 "holds a census with --topology wall, not torus"),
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
                              ([], "census needs -o OUT.sqlite"),
                              (["--root", os.fsdecode(b"\xff"), "-o", self.path("b.sqlite")],
                               "--root: not valid UTF-8")):
            with self.subTest(args=args):
                result = run_census(*args)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertNotIn("Traceback", result.stderr)
                self.assertFalse(os.path.exists(self.path("b.sqlite")))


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
        # Nothing was created, so a run with another --max-gens is not refused for it.
        self.assertFalse(os.path.exists(self.path("a.sqlite")))

    def test_failures_of_the_cluster_are_said_in_a_line(self):
        args = ["--rules", "18440..18479", "--soups", "0..15", "--root", "r", "--max-gens", "500", "--verify", "0"]
        slow = [{"ZOLTEMIA_TEST_WORKER": "slow"}] * 2
        cases = [
            ("scheduler", slow, 3, "zoltemia-census: lost the connection to the scheduler tcp://127.0.0.1:"),
            ("workers", slow, 3, "zoltemia-census: the cluster has had no workers for 3 s$"),
            # Dask gives up on a task once it has killed four workers; the nannies start them again meanwhile.
            (None, [{"ZOLTEMIA_TEST_WORKER": "die:18470"}] * 2, 60,
             r"zoltemia-census: rule 18470 \(B4567/S234567\), root 'r', soups 0..15; .*: failed on the cluster: "
             "KilledWorker: "),
        ]
        for killed, hooks, timeout, message in cases:
            with self.subTest(killed=killed, message=message):
                os.mkdir(self.path(str(killed)))
                output = self.path(f"{killed}/census.sqlite")
                with Cluster(self.path(str(killed)), hooks) as cluster:
                    census = subprocess.Popen([sys.executable, CENSUS, *args, "--timeout", str(timeout), "-o", output,
                                               "--scheduler", cluster.address], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                              text=True)
                    self.addCleanup(lambda: census.poll() is None and (census.kill(), census.wait()))
                    if killed:
                        wait_for(lambda: soup_count(output) > 0, "soup written")
                        cluster.kill(killed)
                    out, err = census.communicate(timeout=300)
                self.assertEqual(census.returncode, 1, err)
                said = [line for line in err.splitlines() if not re.fullmatch(r"zoltemia-census: \d+ of 640 soups", line)]
                self.assertEqual(len(said), 1, err)
                self.assertRegex(said[0], "^" + message)


if __name__ == "__main__":
    unittest.main()
