#!/usr/bin/env python3
"""Balancing simulator for the level steps.

Plays levels with two bots over the game's scoring rules and prints, per level, how the stars fall:

- the careful bot ("perfect") remembers every tile it has turned during play (nothing from the preview);
- the careless bot ("human") plays the same way but forgets each remembered tile with a probability per
  turn (--forget, 0.25 by default).

Rules (the level screen's): every tap costs a step; a matched pair scores 2; a won level adds the steps
left; f = score / stepsCount gives 3 stars from 0.8, 2 from 0.6, otherwise 1. When the steps run out with
pairs left the player may watch a video for 4 more steps (the count is set to 4, not added); --refills says
how many times the bot accepts (0: the level is lost).

    tools/balance/simulate.py                    # figures for assets/GameConfig.json
    tools/balance/simulate.py --propose          # the step count per tile count that the tuning rule picks
    tools/balance/simulate.py --tiles 12 --steps 40
"""
import argparse
import json
import os
import random
import statistics
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
EXTRA_STEPS = 4


def stars_for(fraction):
    if fraction >= 0.8:
        return 3
    if fraction >= 0.6:
        return 2
    return 1


def play(tiles, steps, forget, refills, rng):
    """One level; returns (won, stars, taps, refills used)."""
    pictures = [i // 2 for i in range(tiles)]
    rng.shuffle(pictures)
    left = set(range(tiles))        # face-down tiles still on the board
    known = {}                      # tile -> picture, as the bot remembers it
    score = 0
    remaining = steps
    used = 0
    taps = 0

    def forget_some():
        if forget > 0:
            for t in list(known):
                if rng.random() < forget:
                    del known[t]

    def pick_unknown(exclude):
        pool = [t for t in left if t not in known and t != exclude]
        if not pool:
            pool = [t for t in left if t != exclude]
        return rng.choice(pool)

    while left:
        if remaining <= 0:
            if used >= refills:
                return False, 0, taps, used
            used += 1
            remaining = EXTRA_STEPS
        # A pair the bot knows: take it.
        by_picture = {}
        pair = None
        for t, p in known.items():
            if t in left:
                if p in by_picture:
                    pair = (by_picture[p], t)
                    break
                by_picture[p] = t
        if pair:
            first, second = pair
        else:
            first = pick_unknown(None)
            known[first] = pictures[first]
            partner = [t for t, p in known.items() if t != first and t in left and p == pictures[first]]
            second = partner[0] if partner else pick_unknown(first)
            known[second] = pictures[second]
        taps += 2
        remaining -= 2
        if pictures[first] == pictures[second]:
            left.discard(first)
            left.discard(second)
            known.pop(first, None)
            known.pop(second, None)
            score += 2
        forget_some()
    score += remaining
    return True, stars_for(score / steps), taps, used


_cache = {}


def figures(tiles, steps, forget, refills, games, seed):
    key = (tiles, steps, forget, refills, games, seed)
    if key not in _cache:
        _cache[key] = _figures(tiles, steps, forget, refills, games, seed)
    return _cache[key]


def _figures(tiles, steps, forget, refills, games, seed):
    rng = random.Random(seed * 1000003 + tiles * 101 + steps)
    results = [play(tiles, steps, forget, refills, rng) for _ in range(games)]
    won = [r for r in results if r[0]]
    share = {s: sum(1 for r in won if r[1] == s) / games for s in (1, 2, 3)}
    return {
        "win": len(won) / games,
        "stars": share,
        "mean_stars": sum(r[1] for r in results) / games,
        "taps": statistics.mean(r[2] for r in results),
        "refilled": sum(1 for r in results if r[3] > 0) / games,
    }


def propose(tiles, args):
    """The smallest even step count with which the careful bot earns 3 stars in --target of its games."""
    steps = tiles + 2
    while True:
        f = figures(tiles, steps, 0.0, 0, args.games, args.seed)
        if f["stars"][3] >= args.target:
            return steps
        steps += 2


def load_config():
    path = os.path.join(ROOT, "assets", "GameConfig.json")
    with open(path) as f:
        config = json.load(f)
    levels = []
    for chapter in config["fields"]["chapters"]:
        for i, level in enumerate(chapter.get("levels", [])):
            preset = level["preset"]
            with open(os.path.join(ROOT, "assets", preset + ".json")) as f:
                count = json.load(f)["fields"]["count"]
            levels.append((f"{chapter['name']} {i + 1}", count, level["stepsCount"]))
    return levels


def line(name, tiles, steps, args):
    careful = figures(tiles, steps, 0.0, args.refills, args.games, args.seed)
    careless = figures(tiles, steps, args.forget, args.refills, args.games, args.seed)
    def part(f):
        s = f["stars"]
        return (f"win {f['win']:4.0%}  3*{s[3]:4.0%} 2*{s[2]:4.0%} 1*{s[1]:4.0%}  "
                f"mean {f['mean_stars']:.2f}  taps {f['taps']:5.1f}")
    return f"{name:<12} {tiles:>3} {steps:>4} | {part(careful)} | {part(careless)}"


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--games", type=int, default=2000)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--forget", type=float, default=0.25, help="careless bot: chance to forget a tile per turn")
    ap.add_argument("--refills", type=int, default=0, help="times a bot accepts the 4 extra steps")
    ap.add_argument("--target", type=float, default=0.9, help="--propose: careful bot's share of 3 stars")
    ap.add_argument("--propose", action="store_true")
    ap.add_argument("--tiles", type=int)
    ap.add_argument("--steps", type=int)
    args = ap.parse_args()

    if args.propose:
        for tiles in range(4, 31, 2):
            print(f"{tiles:>3} tiles: {propose(tiles, args)} steps")
        return
    header = (f"{'level':<12} {'N':>3} {'S':>4} | careful (perfect memory)"
              f"{'':<43}| careless (forgets {args.forget:.0%} per turn)")
    print(header)
    if args.tiles:
        if not args.steps or args.steps % 2:
            sys.exit("--tiles needs an even --steps")
        print(line("custom", args.tiles, args.steps, args))
        return
    for name, tiles, steps in load_config():
        print(line(name, tiles, steps, args))


if __name__ == "__main__":
    main()
