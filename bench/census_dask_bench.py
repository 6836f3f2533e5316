#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The same census through zoltemia-cli census (one thread a core) and through
zoltemia-census on a LocalCluster of one worker process a core, side by side,
alternating, each into a fresh database; wall time of the whole command, so
Dask's start-up counts. The two databases are compared table by table.

census_dask_bench.py CLI CENSUS [--rules R] [--soups A..B] [--max-gens G] [--rounds N]
"""
import argparse
import os
import sqlite3
import subprocess
import sys
import tempfile
import time


def rows(path):
    with sqlite3.connect(path) as db:
        return [db.execute(f"SELECT * FROM {table} ORDER BY 1, 2").fetchall() for table in ("soups", "rules")]


def timed(command):
    start = time.monotonic()
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"{' '.join(command)}: status {result.returncode}\n{result.stderr}")
    return time.monotonic() - start


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("cli")
    parser.add_argument("census")
    parser.add_argument("--rules", default="all")
    parser.add_argument("--soups", default="0..7")
    parser.add_argument("--max-gens", default="1000")
    parser.add_argument("--rounds", type=int, default=1)
    args = parser.parse_args()
    work = ["--rules", args.rules, "--soups", args.soups, "--max-gens", args.max_gens]
    first, last = (int(n) for n in args.soups.split(".."))
    rules = 19683 if args.rules == "all" else int(args.rules.split("..")[-1]) - int(args.rules.split("..")[0]) + 1
    soups = rules * (last - first + 1)
    cores = os.cpu_count()
    runs = {
        f"zoltemia-cli census ({cores} threads)": lambda out: [args.cli, "census", *work, "-o", out],
        f"zoltemia-census LocalCluster({cores}), --verify 0": lambda out: [sys.executable, args.census, *work,
                                                                         "-o", out, "--verify", "0"],
        f"zoltemia-census LocalCluster({cores}), --verify 0.05": lambda out: [sys.executable, args.census, *work,
                                                                            "-o", out],
    }
    best = {name: float("inf") for name in runs}
    with tempfile.TemporaryDirectory(prefix="census-dask-bench-") as folder:
        outputs = {}
        for round in range(args.rounds):
            for i, (name, command) in enumerate(runs.items()):
                out = os.path.join(folder, f"{i}-{round}.sqlite")
                best[name] = min(best[name], timed(command(out)))
                outputs[name] = out
        reference = rows(next(iter(outputs.values())))
        same = all(rows(out) == reference for out in outputs.values())
    print(f"census of {rules} rules x soups {args.soups} = {soups} soups, --max-gens {args.max_gens}, "
          f"best of {args.rounds} (whole command, start-up included); databases equal: {same}")
    base = soups / best[next(iter(runs))]
    for name in runs:
        rate = soups / best[name]
        print(f"  {name:42} {best[name]:7.2f} s {rate:9.0f} soups/s {100 * rate / base:5.0f}%")
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
