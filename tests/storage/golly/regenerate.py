#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the patterns in this folder and where Golly's bgolly places them.

Each case is a pattern file (NAME.rle) and, in placements.txt, the live cells
bgolly puts on its bounded 96 x 96 grid, as X,Y from -48 to 47. A rule that
ends in :P96,96 is read by bgolly as it stands; a file without it holds board
cells (0 to 95), so bgolly reads it moved by -48 onto its grid. bgolly writes
absolute positions only in macrocell files, which HashLife writes; the frame of
those is found by placing single cells with Pos first. Needs bgolly (Debian
package golly); run it from this folder.
"""
import subprocess
import tempfile

SUFFIX = ':P96,96'
CASES = [
    # name, Pos or None, width, height, rule, RLE data
    ('odd-centred', None, 3, 3, 'B3/S23' + SUFFIX, 'bo$2bo$3o!'),
    ('even-centred', None, 4, 2, 'B3/S23' + SUFFIX, '2obo$3bo!'),
    ('declared-box-centred', None, 5, 4, 'B3/S23' + SUFFIX, '$bo$2bo!'),
    ('odd-wide-centred', None, 95, 1, 'B36/S236' + SUFFIX, 'o93bo!'),
    ('whole-board-centred', None, 96, 96, 'B3/S23' + SUFFIX, 'o94bo94$o!'),
    ('odd-in-the-corner', (-48, -48), 3, 3, 'B3/S23' + SUFFIX, '3o$o$bo!'),
    ('even-in-the-far-corner', (44, 46), 4, 2, 'B3/S23' + SUFFIX, 'o2bo$4o!'),
    ('odd-inside', (10, -20), 5, 3, 'B3/S23' + SUFFIX, '5o$o$4bo!'),
    ('odd-on-the-board', (0, 93), 3, 3, 'B3/S23', 'bo$2bo$3o!'),
    ('even-on-the-board', (60, 7), 2, 4, 'B3/S23', 'o$bo$2o$o!'),
]


def rle(pos, width, height, rule, data):
    head = f'#CXRLE Pos={pos[0]},{pos[1]}\n' if pos else ''
    return f'{head}x = {width}, y = {height}, rule = {rule}\n{data}\n'


def macrocell_cells(path):
    """The live cells of a macrocell file, in its own frame: the root's
    top-left corner at minus half its side."""
    nodes = [None]
    for line in open(path):
        line = line.strip()
        if not line or line.startswith(('[', '#')):
            continue
        if line[0] in '.*$':
            cells, x, y = set(), 0, 0
            for c in line:
                if c == '$':
                    x, y = 0, y + 1
                else:
                    if c == '*':
                        cells.add((x, y))
                    x += 1
            nodes.append((3, cells))
        else:
            level, *children = map(int, line.split())
            nodes.append((level, children))

    def expand(index, left, top):
        if index == 0:
            return set()
        level, content = nodes[index]
        if level == 3:
            return {(left + x, top + y) for x, y in content}
        half = 1 << (level - 1)
        corners = [(0, 0), (half, 0), (0, half), (half, half)]
        return set().union(*(expand(child, left + dx, top + dy) for child, (dx, dy) in zip(content, corners)))

    half = 1 << (nodes[-1][0] - 1)
    return {(x - half, y - half) for x, y in expand(len(nodes) - 1, 0, 0)}


def golly_cells(text):
    with tempfile.TemporaryDirectory() as folder:
        with open(f'{folder}/in.rle', 'w') as out:
            out.write(text)
        subprocess.run(['bgolly', '-a', 'HashLife', '-q', '-q', '-m', '0', '-o', f'{folder}/out.mc', f'{folder}/in.rle'],
                       check=True, capture_output=True)
        return macrocell_cells(f'{folder}/out.mc')


# The macrocell frame against Golly's Pos, from single cells at known places.
shifts = set()
for pos in [(-48, -48), (47, 47), (0, 0), (-1, 5)]:
    [(x, y)] = golly_cells(rle(pos, 1, 1, 'B3/S23' + SUFFIX, 'o!'))
    shifts.add((pos[0] - x, pos[1] - y))
assert len(shifts) == 1, shifts
[(shift_x, shift_y)] = shifts

with open('placements.txt', 'w') as table:
    table.write('# Written by regenerate.py: NAME, then the live cells bgolly places, as X,Y on its grid.\n')
    for name, pos, width, height, rule, data in CASES:
        with open(f'{name}.rle', 'w') as out:
            out.write(rle(pos, width, height, rule, data))
        golly_pos = pos if rule.endswith(SUFFIX) or pos is None else (pos[0] - 48, pos[1] - 48)
        golly_rule = rule if rule.endswith(SUFFIX) else rule + SUFFIX
        cells = sorted((x + shift_x, y + shift_y) for x, y in golly_cells(rle(golly_pos, width, height, golly_rule, data)))
        table.write(name + ''.join(f' {x},{y}' for x, y in cells) + '\n')
