#!/usr/bin/env python3
"""Writes the board layouts: one PresetConfig asset per tile count, with a layout for wide (phone) screens and
one for narrower (tablet) screens. Every layout is symmetric about the board's centre (a cell and its mirror
through the centre are both used or both empty), so the board's fitting, which measures the largest x and y,
frames it exactly.

    tools/content/make-presets.py            # writes assets/Presets/Preset<N>.json
"""
import json
import os
import sys

SPACING = 5.6  # distance between tile centres in board units; a tile is 5.1 wide
COUNTS = [4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30]

# A grid entry: (rows, columns, cells to leave empty as (row, col); each one's mirror through the centre is
# emptied too). A shaped entry: ("rows", [tiles per row, top to bottom]); every row is centred, so rows of
# different lengths interlock like a honeycomb. Wide screens favour few rows, narrower ones more.
PHONE = {
    4: (2, 2, []), 6: (2, 3, []), 8: (2, 4, []), 10: (2, 5, []), 12: (3, 4, []),
    14: (3, 6, [(0, 0), (0, 5)]), 16: ("rows", [5, 6, 5]), 18: (3, 6, []), 20: (4, 6, [(0, 0), (0, 5)]),
    22: ("rows", [7, 8, 7]), 24: (4, 6, []), 26: ("rows", [6, 7, 7, 6]), 28: (4, 7, []), 30: (4, 8, [(0, 0)]),
}
TABLET = {
    4: (2, 2, []), 6: (3, 2, []), 8: (2, 4, []), 10: (3, 4, [(0, 0)]), 12: (3, 4, []),
    14: (4, 4, [(0, 0)]), 16: (4, 4, []), 18: ("rows", [4, 5, 5, 4]), 20: (4, 5, []),
    22: (5, 5, [(2, 2), (0, 0)]), 24: ("rows", [4, 5, 6, 5, 4]), 26: (5, 6, [(0, 0), (0, 5)]),
    28: (5, 6, [(0, 0)]), 30: (5, 6, []),
}


def shaped(counts):
    positions = []
    for r, n in enumerate(counts):
        y = ((len(counts) - 1) / 2 - r) * SPACING
        for c in range(n):
            positions.append([round((c - (n - 1) / 2) * SPACING, 3), round(y, 3)])
    return positions


def layout(rows, cols=None, holes=()):
    if rows == "rows":
        return shaped(cols)
    empty = set()
    for r, c in holes:
        empty.add((r, c))
        empty.add((rows - 1 - r, cols - 1 - c))
    cells = [(r, c) for r in range(rows) for c in range(cols) if (r, c) not in empty]
    positions = []
    for r, c in cells:
        x = (c - (cols - 1) / 2) * SPACING
        y = ((rows - 1) / 2 - r) * SPACING
        positions.append([round(x, 3), round(y, 3)])
    return positions


def check(name, positions, count):
    if len(positions) != count:
        sys.exit(f"{name}: {len(positions)} positions for {count} tiles")
    mirrored = {(round(-x, 3), round(-y, 3)) for x, y in positions}
    if mirrored != {(x, y) for x, y in positions}:
        sys.exit(f"{name}: not symmetric about the centre")


def dump(asset):
    """JSON with one position per line, so that a layout reads as a list of points."""
    fields = asset["fields"]
    def points(values):
        return "[\n" + ",\n".join(f"   [{x}, {y}]" for x, y in values) + "\n  ]"
    return ("{\n \"type\": \"PresetConfig\",\n \"fields\": {\n"
            f"  \"phonePositions\": {points(fields['phonePositions'])},\n"
            f"  \"tabletPositions\": {points(fields['tabletPositions'])},\n"
            f"  \"count\": {fields['count']}\n }}\n}}\n")


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Presets")
    os.makedirs(root, exist_ok=True)
    for count in COUNTS:
        phone = layout(*PHONE[count])
        tablet = layout(*TABLET[count])
        check(f"phone {count}", phone, count)
        check(f"tablet {count}", tablet, count)
        asset = {
            "type": "PresetConfig",
            "fields": {
                "phonePositions": phone,
                "tabletPositions": tablet,
                "count": count,
            },
        }
        with open(os.path.join(root, f"Preset{count}.json"), "w") as f:
            f.write(dump(asset))
    print(f"wrote {len(COUNTS)} presets to assets/Presets")


if __name__ == "__main__":
    main()
