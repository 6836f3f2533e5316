#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""zoltemia-census: zoltemia-cli census on a Dask cluster.

The census is cut into tasks of whole (rule, soup range) pieces; workers run
them with the module's census runner and hand back plain values, and this
process alone writes them through the module's CensusDatabase, the same code
as zoltemia-cli census: one transaction a task, soups already stored are
skipped. A random sample of finished tasks is run again on another worker and
written only if both agree.
"""
# Ctrl+C or SIGTERM is noted from the first moment and acted on where the census can stop cleanly, never as an
# exception in the middle of starting or stopping the cluster; one before the handlers are in place ends it
# here, before anything has begun.
try:
    import signal
    import sys

    class Interrupt:
        requested = False

        @staticmethod
        def note(number, frame):
            Interrupt.requested = True

    if __name__ == "__main__":
        for _number in (signal.SIGINT, signal.SIGTERM):
            signal.signal(_number, Interrupt.note)
except KeyboardInterrupt:
    import zoltemia
    raise SystemExit(zoltemia.EXIT_INTERRUPTED) from None

import argparse  # noqa: E402 (after the handlers: the imports take a second)
import logging  # noqa: E402
import math  # noqa: E402
import os  # noqa: E402
import random  # noqa: E402
import time  # noqa: E402

import zoltemia  # noqa: E402

PROGRAM = "zoltemia-census"
# zoltemia-cli census's exit statuses and limits, from the module.
EXIT_SUCCESS, EXIT_BAD_INPUT = zoltemia.EXIT_SUCCESS, zoltemia.EXIT_BAD_INPUT
EXIT_USAGE, EXIT_INTERRUPTED = zoltemia.EXIT_USAGE, zoltemia.EXIT_INTERRUPTED
# A task this long keeps Dask's cost per task (a few milliseconds between
# scheduler, worker and this process) to about 1% of the work.
TASK_SOUPS = 2048
# Tasks a worker has queued beyond the one it runs, so it never waits for us.
QUEUED_PER_WORKER = 3


class Failure(Exception):
    """Ends the program with `status` after printing its message."""

    def __init__(self, status, message):
        super().__init__(message)
        self.status = status


def usage_error(message):
    return Failure(EXIT_USAGE, message)


class Parser(argparse.ArgumentParser):
    def error(self, message):
        raise usage_error(message)


def decimal(option, text, least, most):
    """A number option as zoltemia-cli reads it: decimal digits, in least..most."""
    body = text[1:] if text.startswith("-") else text
    if not body.isdigit() or not body.isascii():
        raise usage_error(f"{option}: {text} is not a decimal number")
    value = int(text)
    if not least <= value <= most:
        raise usage_error(f"{option}: Value {text} not in range {least} to {most}")
    return value


def parse_arguments(argv):
    parser = Parser(
        prog=PROGRAM,
        description="Find every soup's fate under every rule chosen, as zoltemia-cli census does, on a Dask "
        "cluster, into the same census database. Without --scheduler it starts one worker process per core on "
        "this machine. A census stopped by Ctrl+C or by a crash goes on where it stopped when run again.",
        epilog=f"Exit status: {EXIT_SUCCESS} done, {EXIT_BAD_INPUT} a file, the cluster or a verification failed, "
        f"{EXIT_USAGE} bad options, {EXIT_INTERRUPTED} interrupted. A cluster: run dask-scheduler on one machine, "
        "dask-worker tcp://HOST:8786 on every machine that has zoltemia installed, then zoltemia-census --scheduler "
        "tcp://HOST:8786 ...")
    rules, soups, root = zoltemia.CENSUS_DEFAULT_RULES, zoltemia.CENSUS_DEFAULT_SOUPS, zoltemia.CENSUS_DEFAULT_ROOT
    max_gens = zoltemia.CENSUS_DEFAULT_MAX_GENS
    parser.add_argument("--rules", default=rules, metavar="RULES",
                        help=f"{rules} (default), a rule (B3/S23, nine codes 221022222 or its number 18467) or rule "
                        f"numbers FROM..TO, 0..{zoltemia.RULE_NUMBERS - 1}")
    parser.add_argument("--soups", default=soups, metavar="A..B", help="Soup indices A..B, both included "
                        f"(default {soups})")
    parser.add_argument("--root", default=root, metavar="R", help=f"The root of the soups' seeds (default {root})")
    parser.add_argument("--max-gens", default=str(max_gens), metavar="G",
                        help=f"Look for a repeat among generations 0 to G (default {max_gens})")
    wall, torus = zoltemia.TOPOLOGIES
    parser.add_argument("--topology", default=wall, choices=zoltemia.TOPOLOGIES,
                        help=f"{wall}: the cells beyond the edges are dead (default); {torus}: the edges join. "
                        "One database keeps one topology")
    parser.add_argument("-o", "--output", metavar="OUT", help="The census database (.sqlite), created or resumed")
    parser.add_argument("--scheduler", metavar="ADDRESS",
                        help="The Dask scheduler, tcp://HOST:8786; without it a cluster of this machine's cores")
    parser.add_argument("--workers", metavar="N", help="Without --scheduler: this many worker processes "
                        "(default one per core)")
    parser.add_argument("--verify", default="0.05", metavar="FRACTION",
                        help="Run this fraction of the tasks again on another worker and write them only if both "
                        "agree (default 0.05; 0 for none, 1 for all)")
    parser.add_argument("--timeout", default="10", metavar="S",
                        help="Give up reaching the scheduler after S seconds (default 10)")
    parser.add_argument("--version", action="version", version=f"{PROGRAM} {zoltemia.__version__}")
    args = parser.parse_args(argv)
    # The host's bytes that are not UTF-8 come as lone surrogates; the census stores text.
    for option in ("rules", "soups", "root", "max_gens", "output", "scheduler", "workers", "verify", "timeout"):
        value = getattr(args, option)
        if value is not None and not value.isascii():
            try:
                value.encode("utf-8")
            except UnicodeEncodeError:
                name = "-o" if option == "output" else "--" + option.replace("_", "-")
                raise usage_error(f"{name}: not valid UTF-8") from None
    try:
        args.rule_numbers, args.first, args.last = zoltemia.census_selection(args.rules, args.soups, args.root)
    except ValueError as error:
        raise usage_error(str(error)) from None
    args.max_gens = decimal("--max-gens", args.max_gens, 0, zoltemia.MOST_GENERATIONS)
    if args.workers is not None:
        if args.scheduler is not None:
            raise usage_error("--workers: the workers of --scheduler are started with dask-worker")
        args.workers = decimal("--workers", args.workers, 1, 4096)
    args.timeout = decimal("--timeout", args.timeout, 1, 3600)
    try:
        fraction = float(args.verify)
    except ValueError:
        fraction = math.nan
    if not 0 <= fraction <= 1:
        raise usage_error(f"--verify {args.verify}: give a fraction from 0 to 1")
    args.verify = fraction
    if not args.output:
        raise usage_error("census needs -o OUT.sqlite")
    if args.output == "-":
        raise usage_error("-o -: a census is a database file")
    return args


def pieces_to_run(database, args):
    """(rule, root, first, stop) for every run of soups not stored yet, stop excluded; all of them without a
    database."""
    pieces = []
    for rule in args.rule_numbers:
        start = args.first
        stored = database.stored_soups(rule, args.root, args.first, args.last) if database else []
        for soup in stored + [args.last + 1]:
            if soup > start:
                pieces.append((rule, args.root, start, soup))
            start = soup + 1
    return pieces


def tasks_of(pieces, soups, workers):
    """The pieces cut and grouped into tasks of about TASK_SOUPS soups, smaller when the census is small, so
    that every worker gets several."""
    size = max(1, min(TASK_SOUPS, soups // (4 * workers)))
    tasks, task, held = [], [], 0
    for rule, root, first, stop in pieces:
        while first < stop:
            take = min(stop - first, size - held)
            task.append((rule, root, first, first + take))
            first += take
            held += take
            if held == size:
                tasks.append(task)
                task, held = [], 0
    if task:
        tasks.append(task)
    return tasks


class TaskError(Exception):
    pass


def run_task(task, max_gens, topology):
    """On a worker: (its address, the task's results, one (fates, thumbnail) a piece). An error comes back as
    its text: this version of distributed leaves a client waiting for ever for an error whose traceback it
    cannot send."""
    from distributed import get_worker
    try:
        results = [zoltemia.run_census_unit(rule, root, range(first, stop), max_gens, topology)
                   for rule, root, first, stop in task]
    except Exception as error:
        results = f"{type(error).__name__}: {error}"
    return get_worker().address, results


def describe_pieces(task):
    return "; ".join(f"rule {rule} ({zoltemia.Board(rule=rule).rule}), root {root!r}, soups {first}..{stop - 1}"
                     for rule, root, first, stop in task)


class Progress:
    """A bar on standard error on a terminal, as zoltemia-cli draws it; else a line now and then."""

    def __init__(self, total):
        self.total = total
        self.terminal = sys.stderr.isatty()
        self.start = self.last = time.monotonic()
        quiet = os.environ.get("ZOLTEMIA_PROGRESS_AFTER_MS")
        self.quiet = int(quiet) / 1000 if quiet else 0.5
        self.shown = False

    def update(self, done):
        now = time.monotonic()
        if self.total <= 0 or now - self.start < self.quiet:
            return
        if self.terminal:
            if self.shown and now - self.last < 0.1:
                return
            filled = done * 40 // self.total
            sys.stderr.write(f"\r[{'#' * filled}{'.' * (40 - filled)}] {done * 100 // self.total:3d}% "
                             f"{done}/{self.total} soups")
        else:
            if self.shown and now - self.last < 10:
                return
            sys.stderr.write(f"{PROGRAM}: {done} of {self.total} soups\n")
        sys.stderr.flush()
        self.shown, self.last = True, now

    def close(self):
        if self.shown and self.terminal:
            sys.stderr.write("\r\033[K")
            sys.stderr.flush()


class Census:
    """Hands the tasks to the cluster, checks a sample on other workers and writes what agrees."""

    def __init__(self, database, args):
        self.client, self.database, self.args = None, database, args
        self.waiting = []
        self.random = random.Random()
        self.written = 0
        self.disagreements = 0
        self.unverified = 0
        self.verified = 0
        self.checks = {}  # verification future -> (task, results, first worker, pinned worker)
        self.tasks = {}  # future's key -> its task, for runs and checks
        self.moved = set()  # keys of checks cancelled here to pin them elsewhere
        self.orphans = []  # (task, results, worker, since when): checks waiting for another worker
        self.without_workers = None  # since when the cluster has had none

    def workers(self):
        """The workers' addresses; TaskError once the scheduler is lost (the client cancels every future then)."""
        info = self.client.scheduler_info()
        if self.client.status != "running" or "workers" not in info:
            raise TaskError(f"lost the connection to the scheduler {self.client.scheduler.address}")
        return list(info["workers"])

    def look_for_workers(self):
        """TaskError once the cluster has had no worker for --timeout seconds: the tasks would wait for ever."""
        if self.workers():
            self.without_workers = None
        elif self.without_workers is None:
            self.without_workers = time.monotonic()
        elif time.monotonic() - self.without_workers > self.args.timeout:
            raise TaskError(f"the cluster has had no workers for {self.args.timeout} s")

    def on_cluster(self, pieces, pending):
        """Runs the pieces on the cluster, creating the database once it answers; the exit status."""
        if Interrupt.requested:
            return EXIT_INTERRUPTED
        silence_the_cluster()
        client, cluster = connect(self.args)
        try:
            self.client = client
            workers = self.wait_for_workers()
            if Interrupt.requested:
                return EXIT_INTERRUPTED
            if self.database is None:
                self.database = open_database(self.args)
            self.waiting = list(reversed(tasks_of(pieces, pending, workers)))
            progress = Progress(pending)
            try:
                self.run(progress)
            except ValueError as error:  # the database's
                raise Failure(EXIT_BAD_INPUT, str(error)) from None
            except TaskError as error:
                raise Failure(EXIT_BAD_INPUT, str(error)) from None
            except Exception as error:  # the cluster's: its workers kept dying, say
                first_line = str(error).strip().split("\n")[0]
                raise Failure(EXIT_BAD_INPUT, f"the cluster failed: {type(error).__name__}: {first_line}") from None
            finally:
                progress.close()
        finally:
            disconnect(client, cluster)
        return EXIT_INTERRUPTED if Interrupt.requested else EXIT_SUCCESS

    def wait_for_workers(self):
        """How many workers the cluster has, once it has one; TaskError after --timeout without any."""
        deadline = time.monotonic() + self.args.timeout
        while not Interrupt.requested:
            try:
                workers = len(self.workers())
            except TaskError as error:
                raise Failure(EXIT_BAD_INPUT, str(error)) from None
            if workers:
                return workers
            if time.monotonic() > deadline:
                raise Failure(EXIT_BAD_INPUT, f"the cluster has no workers: none came within {self.args.timeout} s")
            time.sleep(0.1)
        return 0

    def discard(self):
        """The database this run created and wrote nothing into goes again."""
        if self.database is None:
            return
        self.database = None  # closed: the module's object is its only holder
        for suffix in ("", "-journal", "-wal", "-shm"):
            try:
                os.remove(self.args.output + suffix)
            except FileNotFoundError:
                pass

    def check_elsewhere(self, ac, task, results, worker):
        """Runs `task` again pinned to a worker other than `worker`; False if there is none."""
        others = [other for other in self.workers() if other != worker]
        if not others:
            return False
        pinned = self.random.choice(others)
        # Ahead of the queued tasks, so that checks do not pile up at the end for one worker while others idle.
        check = self.client.submit(run_task, task, self.args.max_gens, self.args.topology, pure=False,
                                   workers=[pinned], allow_other_workers=False, priority=1)
        self.checks[check] = (task, results, worker, pinned)
        self.tasks[check.key] = task
        ac.add(check)
        return True

    def write(self, task, results):
        self.database.begin()
        for (rule, root, first, stop), (fates, thumbnail) in zip(task, results):
            self.database.add(rule, root, range(first, stop), fates, thumbnail)
        self.database.commit()
        self.written += sum(stop - first for _, _, first, stop in task)

    def finished(self, ac, future, task, worker, results):
        if isinstance(results, str):
            raise TaskError(f"a task failed on {worker}: {results}")
        if future in self.checks:
            task, first_results, first_worker, _ = self.checks.pop(future)
            if results == first_results:
                self.verified += 1
                self.write(task, results)
            else:
                self.disagreements += 1
                print(f"{PROGRAM}: {describe_pieces(task)}: workers {first_worker} and {worker} disagree; "
                      "not written", file=sys.stderr)
            return
        if self.args.verify > 0 and self.random.random() < self.args.verify:
            if not self.check_elsewhere(ac, task, results, worker):
                self.orphans.append((task, results, worker, time.monotonic()))
            return
        self.write(task, results)

    def place_orphans(self, ac):
        """Checks that found no other worker try again (a lost worker's nanny may be starting it again); after
        --timeout they are written unchecked, and counted."""
        waiting, self.orphans = self.orphans, []
        for task, results, worker, since in waiting:
            if self.check_elsewhere(ac, task, results, worker):
                continue
            if time.monotonic() - since <= self.args.timeout:
                self.orphans.append((task, results, worker, since))
            else:
                self.unverified += 1
                self.write(task, results)

    def repin_orphans(self, ac):
        """A check pinned to a worker that left would wait for ever: pin it to another."""
        present = set(self.workers())
        for check, (task, results, worker, pinned) in list(self.checks.items()):
            if pinned not in present:
                del self.checks[check]
                self.moved.add(check.key)
                check.cancel()
                self.orphans.append((task, results, worker, time.monotonic()))
        self.place_orphans(ac)

    def run(self, progress):
        from distributed import as_completed
        ac = as_completed(with_results=True)
        queued = max(1, len(self.workers())) * (1 + QUEUED_PER_WORKER)

        def top_up():
            while self.waiting and not Interrupt.requested and ac.count() < queued + len(self.checks):
                task = self.waiting.pop()
                future = self.client.submit(run_task, task, self.args.max_gens, self.args.topology, pure=False)
                self.tasks[future.key] = task
                ac.add(future)

        top_up()
        last_look = time.monotonic()
        while not ac.is_empty() or self.orphans:
            if Interrupt.requested:
                ac.clear()
                break
            if not ac.has_ready():
                time.sleep(0.01)
                if time.monotonic() - last_look > 1:
                    self.look_for_workers()
                    self.repin_orphans(ac)
                    queued = max(1, len(self.workers())) * (1 + QUEUED_PER_WORKER)
                    last_look = time.monotonic()
                continue
            # next_batch hands over what came back as it is: a cancelled future (a check moved to another
            # worker, or every future once the scheduler is lost) with a CancelledError, a failed one with (type,
            # error, traceback).
            for future, outcome in ac.next_batch(block=False):
                if future.cancelled():
                    if future.key in self.moved:
                        continue
                    self.workers()  # says the scheduler is lost, if it is
                    raise TaskError(f"the cluster cancelled a task: {describe_pieces(self.tasks[future.key])}")
                if future.status == "error":
                    error = outcome[1]
                    # KilledWorker's text runs over lines of advice; its first says what happened.
                    first_line = str(error).strip().split("\n")[0]
                    raise TaskError(f"{describe_pieces(self.tasks[future.key])}: failed on the cluster: "
                                    f"{type(error).__name__}: {first_line}")
                worker, results = outcome
                self.finished(ac, future, self.tasks.pop(future.key), worker, results)
                progress.update(self.written)
            top_up()


def connect(args):
    """A client of the scheduler at --scheduler, or of a new cluster of this machine's cores."""
    import dask
    import multiprocessing.forkserver
    import multiprocessing.resource_tracker
    from distributed import Client, LocalCluster
    from distributed.utils import get_mp_context
    if args.scheduler is None:
        # Worker processes forked from a server that has imported distributed start in a fraction of the time
        # spawned ones take (a second or two of every census). Workers leave logs of their own; their deaths
        # and restarts are told by the census. Every server (scheduler, workers, their HTTP ports) listens on
        # 127.0.0.1 alone, on ports the system picks; there is no dashboard.
        with dask.config.set({"distributed.worker.multiprocessing-method": "forkserver"}):
            get_mp_context()  # sets what the server preloads
            # The workers are forked from a server started with SIGINT blocked, and keep it blocked: Ctrl+C at
            # the terminal reaches the whole process group, and only this process is to act on it. Blocked, not
            # ignored, so that one arriving meanwhile is kept for this process. The resource tracker comes first:
            # starting, it guards itself and unblocks SIGINT on the way out.
            multiprocessing.resource_tracker.ensure_running()
            held = signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGINT})
            try:
                multiprocessing.forkserver.ensure_running()
            finally:
                signal.pthread_sigmask(signal.SIG_SETMASK, held)
            try:
                cluster = LocalCluster(n_workers=args.workers or os.cpu_count(), threads_per_worker=1,
                                       processes=True, host="127.0.0.1", dashboard_address="127.0.0.1:0",
                                       worker_dashboard_address="127.0.0.1:0", scheduler_kwargs={"dashboard": False},
                                       silence_logs=logging.CRITICAL)
            except Exception as error:
                raise Failure(EXIT_BAD_INPUT, f"the cluster could not start: {type(error).__name__}: "
                              f"{error}") from None
        return Client(cluster), cluster
    try:
        return Client(args.scheduler, timeout=args.timeout), None
    except (OSError, TimeoutError) as error:
        raise Failure(EXIT_BAD_INPUT, f"--scheduler {args.scheduler}: cannot reach the scheduler within "
                      f"{args.timeout} s ({error or type(error).__name__})") from None
    except (ValueError, TypeError) as error:
        raise usage_error(f"--scheduler {args.scheduler}: not a scheduler's address, such as tcp://HOST:8786 "
                          f"({error})") from None


def disconnect(client, cluster):
    """Closes the client and a cluster of our own; what they say on the way out (comms closed under running
    tasks) is no news."""
    for part in (client, cluster):
        if part is not None:
            try:
                part.close()
            except Exception:
                pass


def silence_the_cluster():
    """distributed and the tornado loop under it log every closed comm and lost worker, tracebacks included, on
    loggers with levels of their own; the census logs nothing itself, and says what happened in a line."""
    logging.disable(logging.CRITICAL)


def open_database(args):
    try:
        return zoltemia.CensusDatabase(args.output, args.max_gens, args.topology)
    except ValueError as error:
        raise Failure(EXIT_BAD_INPUT, str(error)) from None


def census(args):
    asked = len(args.rule_numbers) * (args.last - args.first + 1)
    # A census already there tells what is left to do. A new one is created only once the cluster answers, so that
    # a run that cannot start leaves nothing behind, as zoltemia-cli creates nothing on an error.
    existing = os.path.exists(args.output) and not (os.path.isfile(args.output) and os.path.getsize(args.output) == 0)
    database = open_database(args) if existing else None
    try:
        pieces = pieces_to_run(database, args)
    except ValueError as error:
        raise Failure(EXIT_BAD_INPUT, str(error)) from None
    pending = sum(stop - first for _, _, first, stop in pieces)
    if pieces:
        work = Census(database, args)
        try:
            status = work.on_cluster(pieces, pending)
        finally:
            if database is None and work.written == 0:
                work.discard()
        held = asked - pending + work.written
        if work.verified:
            print(f"{PROGRAM}: {work.verified} tasks checked on another worker", file=sys.stderr)
        if work.disagreements:
            print(f"{PROGRAM}: {work.disagreements} tasks disagreed between workers and were not written",
                  file=sys.stderr)
        if work.unverified:
            print(f"{PROGRAM}: {work.unverified} tasks could not be checked, for want of another worker, and were "
                  "written unchecked", file=sys.stderr)
        if status == EXIT_INTERRUPTED:
            if work.database is None:
                print(f"{PROGRAM}: interrupted before any soup was written; {args.output} was not created",
                      file=sys.stderr)
            else:
                print(f"{PROGRAM}: interrupted: {args.output} holds {held} of the {asked} soups asked for; run the "
                      "same command again to go on", file=sys.stderr)
            return EXIT_INTERRUPTED
        if work.disagreements or work.unverified:
            raise Failure(EXIT_BAD_INPUT, f"{args.output} holds {held} of the {asked} soups asked for, not all "
                          f"checked as --verify {args.verify} asks")
    print(f"{asked} soups of {len(args.rule_numbers)} rules in {args.output} ({asked - pending} were there already)")
    return EXIT_SUCCESS


def main(argv=None):
    try:
        return census(parse_arguments(sys.argv[1:] if argv is None else argv))
    except Failure as failure:
        print(f"{PROGRAM}: {failure}", file=sys.stderr)
        if failure.status == EXIT_USAGE:
            print("Run with --help for more information.", file=sys.stderr)
        return failure.status


if __name__ == "__main__":
    sys.exit(main())
