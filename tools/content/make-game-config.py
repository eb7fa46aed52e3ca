#!/usr/bin/env python3
"""Writes the game's configuration and the chapters' tile sets:

- assets/GameConfig.json: five chapters of ten levels and, after them, a chapter shown as coming soon
  (Presentation) that has no levels yet, so that it is never presented as opened nor entered;
- assets/<Chapter>.json: the chapter's tile set (its fifteen pictures in identity order).

Level j of chapter c (both from 0) has 4 + 2 x (c + j) tiles: each chapter's boards grow from level to level,
and each chapter starts and ends one board larger than the one before it, from 4 tiles to 30. The steps per
tile count are the balancing simulator's proposal (tools/balance/simulate.py --propose): the smallest even
count with which the careful player wins 97 % of its games without a video, smoothed over the tile counts,
and never fewer than the tiles plus three wrong pairs. The chapter price is its index x levelCount x 3 stars;
levelCount 6 (18 stars a chapter, 1.8 a level) lets the careful player open every chapter on its first pass
through the levels and leaves the perfect one 12 stars to spare in each chapter (tools/README.md, "Balance").

    tools/content/make-game-config.py
"""
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")

PLAYABLE = ["Animals", "Fruits", "Sea", "Space", "Sweets"]
COMING_SOON = ["Toys"]
CHAPTERS = PLAYABLE + COMING_SOON
LEVELS = 10
STEPS = {4: 10, 6: 12, 8: 16, 10: 22, 12: 28, 14: 36, 16: 46, 18: 56, 20: 66, 22: 78, 24: 90, 26: 102,
         28: 116, 30: 132}
LEVEL_COUNT = 6
SFX = ["victory", "defeat", "swap", "found", "miss", "fireflyLaunch", "fireflyCollect", "explosion", "starCollect",
       "levelStart", "timerTick"]
PICTURES = 15

# AvailableContent flags
STARS, PRESENTATION_FLAG = 2, 4


def tiles(chapter, level):
    return 4 + 2 * (chapter + level)


def write(path, asset):
    with open(path, "w") as f:
        json.dump(asset, f, indent=1)
        f.write("\n")


def check():
    counts = sorted(STEPS)
    for a, b in zip(counts, counts[1:]):
        if STEPS[b] <= STEPS[a]:
            sys.exit(f"{b} tiles get {STEPS[b]} steps, no more than {a} tiles: the steps must grow with the board")
    for count in {tiles(c, j) for c in range(len(PLAYABLE)) for j in range(LEVELS)}:
        steps = STEPS.get(count)
        if steps is None:
            sys.exit(f"no step count for {count} tiles")
        if count % 2 or steps % 2 or steps <= count:
            sys.exit(f"{count} tiles with {steps} steps: counts must be even and the steps more than a clean game")
        if count // 2 > PICTURES:
            sys.exit(f"{count} tiles need more than {PICTURES} pictures")
        if not os.path.exists(os.path.join(ROOT, "Presets", f"Preset{count}.json")):
            sys.exit(f"no preset for {count} tiles (run tools/content/make-presets.py)")
    if not os.path.exists(os.path.join(ROOT, "Materials", "Grayscale.material")):
        sys.exit("missing material Materials/Grayscale.material")
    for name in SFX:
        if not os.path.exists(os.path.join(ROOT, "Sounds", "Sfx", f"{name}.json")):
            sys.exit(f"missing sound Sounds/Sfx/{name}.json")
    for name in CHAPTERS:
        for i in range(PICTURES):
            if not os.path.exists(os.path.join(ROOT, "Sprites", "Tiles", name, f"{i:02d}.png")):
                sys.exit(f"missing picture Sprites/Tiles/{name}/{i:02d}.png")


def main():
    check()
    chapters = []
    for c, name in enumerate(CHAPTERS):
        playable = name in PLAYABLE
        chapters.append({
            "name": name,
            "preview": f"Sprites/Chapters/{name}",
            "giftBoxIcon": f"Sprites/Chapters/{name}_Gift",
            "available": STARS if playable else PRESENTATION_FLAG,
            "levels": [{"preset": f"Presets/Preset{tiles(c, j)}", "stepsCount": STEPS[tiles(c, j)]}
                       for j in range(LEVELS if playable else 0)],
        })
        write(os.path.join(ROOT, f"{name}.json"), {
            "type": "TileSet",
            "fields": {"images": [f"Sprites/Tiles/{name}/{i:02d}" for i in range(PICTURES)]},
        })
    write(os.path.join(ROOT, "GameConfig.json"), {
        "type": "GameConfig",
        "fields": {
            "grayscaleMaterial": "Materials/Grayscale",
            "vfx": {"explosionTemplate": "Templates/Vfx/Explosion", "fireflyTemplate": "Templates/Vfx/Firefly"},
            "sfx": {name: f"Sounds/Sfx/{name}" for name in SFX},
            "chapterSettings": {"levelCount": LEVEL_COUNT},
            "chapters": chapters,
        },
    })
    print(f"wrote assets/GameConfig.json ({len(PLAYABLE)} chapters of {LEVELS} levels, {len(COMING_SOON)} coming "
          f"soon) and {len(CHAPTERS)} tile sets")


if __name__ == "__main__":
    main()
