#!/usr/bin/env python3
"""Writes the patterns in this folder and what Golly's bgolly makes of them.

Each case is a pattern on the board (NAME.rle, positions as board cells) and,
for each checked generation G, bgolly's result on a bounded 96 x 96 plane
(NAME.G.rle). bgolly places the pattern itself, with the board's cell (0, 0)
at its (-48, -48), and writes only the live cells' box, so the test compares
shapes. Needs bgolly (Debian package golly); run it from this folder.
"""
import random
import subprocess

random.seed(8)


def soup(density, x0=0, y0=0, w=96, h=96):
    return {(x, y) for x in range(x0, x0 + w) for y in range(y0, y0 + h) if random.random() < density}


def parse(rle):
    cells, x, y, n = set(), 0, 0, ''
    for line in rle.splitlines():
        if line.startswith(('#', 'x')):
            continue
        for c in line:
            if c.isdigit():
                n += c
                continue
            k = int(n) if n else 1
            n = ''
            if c == 'b':
                x += k
            elif c == 'o':
                cells |= {(x + i, y) for i in range(k)}
                x += k
            elif c == '$':
                y, x = y + k, 0
            elif c == '!':
                return cells
    return cells


def rle(cells, rule, shift):
    left, top = min(x for x, _ in cells), min(y for _, y in cells)
    right, bottom = max(x for x, _ in cells), max(y for _, y in cells)
    rows = [''.join('o' if (x, y) in cells else 'b' for x in range(left, right + 1)) for y in range(top, bottom + 1)]
    return (f'#CXRLE Pos={left + shift},{top + shift}\nx = {right - left + 1}, y = {bottom - top + 1}, rule = {rule}\n'
            + '$\n'.join(rows) + '!\n')


GLIDER = {(1, 0), (2, 1), (0, 2), (1, 2), (2, 2)}
GUN = parse('24bo$22bobo$12b2o6b2o12b2o$11bo3bo4b2o12b2o$2o8bo5bo3b2o$2o8bo3bob2o4bobo$10bo5bo7bo$11bo3bo$12b2o!')
CASES = [
    # Gliders into a corner and an edge, a blinker against the left edge, a block in a corner.
    ('gliders', {(x + 80, y + 80) for x, y in GLIDER} | {(x + 10, y + 70) for x, y in GLIDER}
     | {(0, 40), (0, 41), (0, 42), (94, 0), (95, 0), (94, 1), (95, 1)}, 'B3/S23', [30, 200]),
    ('gun', {(x + 5, y + 5) for x, y in GUN}, 'B3/S23', [120, 1000]),
    ('replicator', {(48, 48)}, 'B1357/S1357', [31, 100]),
    ('daynight', soup(0.5), 'B3678/S34678', [300]),
    ('life34', soup(0.2, 30, 30, 36, 36), 'B34/S34', [300]),
    ('maze', soup(0.3, 30, 30, 36, 36), 'B3/S12345', [300]),
]

for name, cells, rule, generations in CASES:
    with open(f'{name}.rle', 'w') as out:
        out.write(rle(cells, rule, 0))
    with open('golly-input.rle', 'w') as out:
        out.write(rle(cells, rule + ':P96,96', -48))
    for generation in generations:
        subprocess.run(['bgolly', '-q', '-q', '-m', str(generation), '-o', f'{name}.{generation}.rle',
                        'golly-input.rle'], check=True)
subprocess.run(['rm', 'golly-input.rle'], check=True)
