#!/usr/bin/env python3
"""Writes the game's configuration and the chapters' tile sets:

- assets/GameConfig.json: five chapters of ten levels; the fifth is shown as coming soon (Presentation);
- assets/<Chapter>.json: the chapter's tile set (its fifteen pictures in identity order).

Every chapter's boards grow from 4 to 30 tiles. The steps per tile count are the balancing simulator's
proposal (tools/balance/simulate.py --propose): the smallest even count with which a player who remembers
every turned tile earns 3 stars in 90 % of the games.

    tools/content/make-game-config.py
"""
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")

CHAPTERS = ["Animals", "Fruits", "Sea", "Space", "Sweets"]
PRESENTATION = {"Sweets"}
TILES = [4, 6, 8, 12, 14, 18, 20, 24, 26, 30]
STEPS = {4: 10, 6: 20, 8: 30, 10: 30, 12: 40, 14: 50, 16: 50, 18: 60, 20: 70, 22: 70, 24: 80, 26: 80,
         28: 90, 30: 100}
LEVEL_COUNT = 10
SFX = ["victory", "defeat", "swap", "found", "miss", "fireflyLaunch", "fireflyCollect", "explosion", "starCollect",
       "levelStart", "timerTick"]
PICTURES = 15

# AvailableContent flags
STARS, PRESENTATION_FLAG = 2, 4


def write(path, asset):
    with open(path, "w") as f:
        json.dump(asset, f, indent=1)
        f.write("\n")


def check():
    for tiles in TILES:
        steps = STEPS[tiles]
        if tiles % 2 or steps % 2 or steps < tiles:
            sys.exit(f"{tiles} tiles with {steps} steps: counts must be even and the steps enough for a clean game")
        if tiles // 2 > PICTURES:
            sys.exit(f"{tiles} tiles need more than {PICTURES} pictures")
        if not os.path.exists(os.path.join(ROOT, "Presets", f"Preset{tiles}.json")):
            sys.exit(f"no preset for {tiles} tiles (run tools/content/make-presets.py)")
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
    for name in CHAPTERS:
        flags = PRESENTATION_FLAG if name in PRESENTATION else STARS
        chapters.append({
            "name": name,
            "preview": f"Sprites/Chapters/{name}",
            "giftBoxIcon": f"Sprites/Chapters/{name}_Gift",
            "available": flags,
            "levels": [{"preset": f"Presets/Preset{t}", "stepsCount": STEPS[t]} for t in TILES],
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
    print(f"wrote assets/GameConfig.json ({len(chapters)} chapters of {len(TILES)} levels) and "
          f"{len(CHAPTERS)} tile sets")


if __name__ == "__main__":
    main()
