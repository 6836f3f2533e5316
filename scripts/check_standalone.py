#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Compiles every source and every header of the tree on its own.

The tested trees are unity builds, where a source sees whatever the sources
before it in its batch included. A plain build (scripts/run.sh's, a
packager's) compiles each source alone, so a missing include there breaks the
build for everyone but the tests. This check parses each translation unit of a
non-unity configuration (its compile_commands.json) with -fsyntax-only, and
each header included alone into an empty unit with the flags of a source
beside it. It names every file that fails and exits 1.

usage: check_standalone.py BUILD_DIR SOURCE_ROOT [JOBS]
"""
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys

CHECKED_FOLDERS = tuple(os.environ.get("CHECK_FOLDERS", "src tests bench fuzz").split())


def syntax_only(arguments):
    """The compile command without its output, parsing only."""
    result = []
    skip = False
    for argument in arguments:
        if skip:
            skip = False
            continue
        if argument == "-o":
            skip = True
            continue
        if argument in ("-c",) or argument.startswith("-MD") or argument in ("-MF", "-MT", "-MQ"):
            skip = argument in ("-MF", "-MT", "-MQ")
            continue
        result.append(argument)
    return result


def split_command(entry):
    if "arguments" in entry:
        return list(entry["arguments"])
    return shlex.split(entry["command"])


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    build, root = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    jobs = int(sys.argv[3]) if len(sys.argv) > 3 else os.cpu_count() or 1
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as file:
        entries = json.load(file)

    jobs_to_run = []  # (name shown, command, standard input or None)
    flags_by_folder = {}
    for entry in entries:
        source = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
        relative = os.path.relpath(source, root)
        if not relative.startswith(CHECKED_FOLDERS) or "unity_" in os.path.basename(source):
            continue
        arguments = syntax_only(split_command(entry))
        # The source itself is the last argument naming it; drop it for headers.
        without_source = [a for a in arguments if os.path.normpath(os.path.join(entry["directory"], a)) != source]
        folder = os.path.dirname(relative)
        stem = os.path.splitext(relative)[0]
        flags_by_folder.setdefault(folder, (entry["directory"], without_source))
        flags_by_folder[stem] = (entry["directory"], without_source)
        jobs_to_run.append((relative, entry["directory"], arguments + ["-fsyntax-only"], None))

    if not jobs_to_run:
        print(f"check_standalone: no sources in {build}/compile_commands.json", file=sys.stderr)
        return 1

    # A header that its own source includes first is checked with that source.
    covered = set()
    for name, work, _, _ in jobs_to_run:
        header = os.path.splitext(name)[0] + ".h"
        with open(os.path.join(root, name), encoding="utf-8") as file:
            first = next((line for line in file if line.startswith("#include")), "")
        if os.path.basename(header) in first:
            covered.add(header)
    # Every other header is included alone, with the flags of a source that includes it.
    includers = {}
    for name, work, command, _ in jobs_to_run:
        with open(os.path.join(root, name), encoding="utf-8") as file:
            for line in file:
                if line.startswith("#include \""):
                    includers.setdefault(os.path.basename(line.split('"')[1]), (work, command))

    unmatched = []
    for folder in CHECKED_FOLDERS:
        for directory, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                header = os.path.join(directory, name)
                relative = os.path.relpath(header, root)
                if not name.endswith(".h") or relative in covered:
                    continue
                flags = flags_by_folder.get(os.path.splitext(relative)[0]) or includers.get(name)
                if flags is None:
                    unmatched.append(relative)
                    continue
                work, arguments = flags
                if arguments[-1] == "-fsyntax-only":
                    arguments = [a for a in arguments[:-1] if not a.endswith((".cpp", ".cxx"))]
                unit = f'#include "{header}"\n'
                jobs_to_run.append((relative, work, arguments + ["-x", "c++", "-fsyntax-only", "-"], unit))

    def run(job):
        name, work, command, unit = job
        done = subprocess.run(command, cwd=work, input=unit, capture_output=True, text=True)
        return name, done.returncode, done.stdout + done.stderr

    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for name, code, output in pool.map(run, jobs_to_run):
            if code != 0:
                failed.append(name)
                print(f"--- {name} does not compile on its own:\n{output}", file=sys.stderr)
    for name in unmatched:
        print(f"--- {name}: no source of its folder is built, so it cannot be checked", file=sys.stderr)
    checked = len(jobs_to_run)
    if failed or unmatched:
        print(f"check_standalone: {len(failed) + len(unmatched)} of {checked + len(unmatched)} files fail: "
              + ", ".join(failed + unmatched), file=sys.stderr)
        return 1
    print(f"check_standalone: {checked} sources and headers compile on their own")
    return 0


if __name__ == "__main__":
    sys.exit(main())
