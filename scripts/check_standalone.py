#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Compiles every source and every header of the tree on its own.

The tested trees are unity builds, where a source sees whatever the sources
before it in its batch included. A plain build (scripts/run.sh's, a
packager's) compiles each source alone, so an include missing there breaks
everyone's build but the tests'. This check parses each translation unit of a
non-unity configuration (its compile_commands.json) with -fsyntax-only. A
header that its own source includes first is checked with it; every other
header is included alone into an empty unit, with the flags of a source that
includes it (or of one in its folder). It names every file that fails and
exits 1.

A source that opens a unity batch of another tree (UNITY_TREE) is compiled
alone there already, and is not parsed again. STANDALONE_SOURCES, a list of
folders, limits the sources parsed to theirs; every header is checked still.

usage: check_standalone.py BUILD_DIR SOURCE_ROOT [JOBS [UNITY_TREE]]
"""
import concurrent.futures
import glob
import json
import os
import re
import shlex
import subprocess
import sys

CHECKED_FOLDERS = ("src", "tests", "bench", "fuzz")
OUTPUT_OPTIONS = {"-o", "-MF", "-MT", "-MQ"}  # each followed by a file name


def parse_only(arguments, source):
    """The compile command with no output, no dependency file and no source."""
    result, skip = [], False
    for argument in arguments:
        if skip:
            skip = False
        elif argument in OUTPUT_OPTIONS:
            skip = True
        elif argument not in ("-c", "-MD", "-MMD") and argument != source:
            result.append(argument)
    return result + ["-fsyntax-only"]


def first_include(path):
    with open(path, encoding="utf-8") as file:
        for line in file:
            if line.startswith("#include"):
                return line
    return ""


def quoted_includes(path):
    with open(path, encoding="utf-8") as file:
        return re.findall(r'^#include "([^"]+)"', file.read(), re.MULTILINE)


def batch_openers(tree):
    """The sources that come first in a unity batch of `tree`: nothing before
    them in their batch, so the tree compiles each as a plain build would."""
    openers = set()
    for batch in glob.glob(os.path.join(tree, "**", "Unity", "unity_*.cxx"), recursive=True):
        with open(batch, encoding="utf-8") as file:
            first = re.search(r'^#include "([^"]+)"', file.read(), re.MULTILINE)
        if first:
            openers.add(os.path.normpath(first.group(1)))
    return openers


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    build, root = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    workers = int(sys.argv[3]) if len(sys.argv) > 3 else os.cpu_count() or 1
    alone_elsewhere = batch_openers(sys.argv[4]) if len(sys.argv) > 4 else set()
    source_folders = os.environ.get("STANDALONE_SOURCES", " ".join(CHECKED_FOLDERS)).split()
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as file:
        entries = json.load(file)

    units = []  # (file named in a failure, working folder, command, text on standard input)
    flags_of = {}  # a source's stem, its folder or an included header's name -> (folder, command)
    covered = set()  # headers checked as the first include of their own source
    skipped = 0  # sources compiled alone in the unity tree
    for entry in entries:
        source = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
        relative = os.path.relpath(source, root)
        if relative.split(os.sep)[0] not in CHECKED_FOLDERS:
            continue
        arguments = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
        command = parse_only(arguments, entry["file"])
        command = [a for a in command if os.path.normpath(os.path.join(entry["directory"], a)) != source]
        if source in alone_elsewhere or relative.split(os.sep)[0] not in source_folders:
            skipped += 1
        else:
            units.append((relative, entry["directory"], command + [source], None))
        flags = (entry["directory"], command)
        stem = os.path.splitext(relative)[0]
        flags_of[stem] = flags
        flags_of.setdefault(os.path.dirname(relative), flags)
        for header in quoted_includes(source):
            flags_of.setdefault(os.path.basename(header), flags)
        if os.path.basename(stem) + ".h" in first_include(source):
            covered.add(stem + ".h")
    if not units and not skipped:
        print(f"check_standalone: no sources in {build}/compile_commands.json", file=sys.stderr)
        return 1

    unmatched = []
    for folder in CHECKED_FOLDERS:
        for directory, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                relative = os.path.relpath(os.path.join(directory, name), root)
                if not name.endswith(".h") or relative in covered:
                    continue
                flags = (flags_of.get(os.path.splitext(relative)[0]) or flags_of.get(name)
                         or flags_of.get(os.path.dirname(relative)))
                if flags is None:
                    unmatched.append(relative)
                    continue
                work, command = flags
                units.append((relative, work, command + ["-x", "c++", "-"],
                              f'#include "{os.path.join(directory, name)}"\n'))

    def parse(unit):
        name, work, command, text = unit
        done = subprocess.run(command, cwd=work, input=text, capture_output=True, text=True)
        return name, done.returncode, done.stdout + done.stderr

    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        for name, code, output in pool.map(parse, units):
            if code != 0:
                failed.append(name)
                print(f"--- {name} does not compile on its own:\n{output}", file=sys.stderr)
    for name in unmatched:
        print(f"--- {name}: no source of its folder is built, so nothing says how to compile it", file=sys.stderr)
    if failed or unmatched:
        print(f"check_standalone: {len(failed) + len(unmatched)} files do not compile on their own: "
              + ", ".join(failed + unmatched), file=sys.stderr)
        return 1
    print(f"check_standalone: all {len(units)} sources and headers compile on their own"
          f" ({skipped} sources left to the unity tree or not asked for)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
