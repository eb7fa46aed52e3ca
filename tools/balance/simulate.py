#!/usr/bin/env python3
"""Balancing simulator for the level steps and the chapter prices.

Plays the configured levels with the built-in player's way of playing (game/Dev/Autoplay) over the level
screen's rules, many seeds per level, and prints how the stars fall. The players:

- perfect:  remembers every tile it has seen face up, the preview included, so every tap is part of a pair;
- careful:  the same, but forgets each remembered tile with a chance of 0.2 before every tap: the built-in
            human player at its default (--bot human);
- careless: forgets with a chance of 0.3 (--bot human --bot-forget 0.3).

A player takes a pair it knows; otherwise it turns a tile it does not remember (any of them, at random),
then its partner when it remembers one, else another tile it does not remember. The tiles of the pair just
turned are still face up at the next tap: they cannot be chosen for it, and the player sees both of them
again just before it.

Rules (the level screen's): every tap costs a step; a found pair scores 2; a won level adds the steps left;
the share score / steps lights 1 star (at least, for a victory), 2 from 0.6 and 3 from 0.8. When the steps
run out with pairs left the player may watch a video for 4 more steps (the count is set to 4, not added);
--refills says how many it watches in a level (0: the level is lost).

    tools/balance/simulate.py                   # every board: wins and stars of each player
    tools/balance/simulate.py --progress        # the first pass: stars at the end of each chapter, prices
    tools/balance/simulate.py --propose         # the step count per tile count that the tuning rule picks
    tools/balance/simulate.py --tiles 12 --steps 40

The first pass plays the chapters' levels in order, each until it is won, as a player does before going back
for more stars; a chapter is opened on the first pass when the stars gathered by the end of the chapters
before it reach its price (its index x levelCount x 3).
"""
import argparse
import json
import math
import os
import random
import statistics
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
EXTRA_STEPS = 4
PLAYERS = {"perfect": 0.0, "careful": 0.2, "careless": 0.3}
# The tuning rule of --propose: the careful player wins this share of its games without a video, every board
# forgives at least three wrong pairs, and the counts follow a smooth curve.
CAREFUL_WINS = 0.97
FORGIVEN_PAIRS = 3
# A level played again and again on the first pass is given up after this many attempts (not seen in
# practice with the proposed steps; it keeps a run of very forgetful players finite).
MAX_ATTEMPTS = 50


def stars_for(score, steps):
    """The level screen's rule, in whole numbers so that no rounding decides a threshold."""
    if 5 * score >= 4 * steps:
        return 3
    if 5 * score >= 3 * steps:
        return 2
    return 1


def play(tiles, steps, forget, refills, rng):
    """One level; returns (stars, taps), with 0 stars for a defeat.

    Forgetting each remembered tile with the same chance before every tap is the same as giving each memory a
    lifetime drawn once, when the tile is seen: the number of taps until the first draw that forgets it."""
    pictures = [i // 2 for i in range(tiles)]
    rng.shuffle(pictures)
    board = list(range(tiles))
    tap = 0
    log_keep = math.log(1 - forget) if 0 < forget < 1 else None

    def lifetime():
        if forget <= 0:
            return math.inf
        if forget >= 1:
            return 1
        return 1 + int(math.log(1 - rng.random()) / log_keep)

    # Tile -> the first tap at which it is forgotten. The preview shows every tile before the first tap.
    expiry = {t: lifetime() for t in board}

    def known(t):
        return expiry.get(t, 0) > tap

    def unknown_or_any(candidates):
        fresh = [t for t in candidates if not known(t)]
        return rng.choice(fresh or candidates)

    remaining = steps
    score = 0
    used = 0
    last = ()
    while board:
        if remaining <= 0:
            if used >= refills:
                return 0, tap
            used += 1
            remaining = EXTRA_STEPS
        tap += 1
        closed = [t for t in board if t not in last]
        first = None
        seen = {}
        for t in closed:
            if known(t):
                if pictures[t] in seen:
                    first = seen[pictures[t]]
                    break
                seen[pictures[t]] = t
        if first is None:
            first = unknown_or_any(closed)
        expiry[first] = tap + lifetime()
        remaining -= 1
        tap += 1
        closed = [t for t in board if t != first]
        partner = next((t for t in closed if known(t) and pictures[t] == pictures[first]), None)
        second = partner if partner is not None else unknown_or_any(closed)
        # Both tiles stay face up until the next tap, so the first one is seen afresh after this one.
        expiry[first] = tap + lifetime()
        expiry[second] = tap + lifetime()
        remaining -= 1
        if pictures[first] == pictures[second]:
            board.remove(first)
            board.remove(second)
            score += 2
        last = (first, second)
    return stars_for(score + remaining, steps), tap


def level_rng(seed, player, tiles, steps, game):
    return random.Random(f"{seed}/{player}/{tiles}/{steps}/{game}")


def figures(tiles, steps, player, args):
    forget = PLAYERS[player]
    results = [play(tiles, steps, forget, args.refills, level_rng(args.seed, player, tiles, steps, g))
               for g in range(args.seeds)]
    won = [r for r in results if r[0] > 0]
    return {
        "win": len(won) / len(results),
        "stars": {s: sum(1 for r in results if r[0] == s) / len(results) for s in (1, 2, 3)},
        "mean": statistics.mean(r[0] for r in results),
        "taps": statistics.mean(r[1] for r in results),
    }


PRESENTATION = 4  # AvailableContent: a coming-soon chapter, never entered


def load_config():
    """[(chapter name, price, [(tiles, steps), ...]), ...] of assets/GameConfig.json; a coming-soon chapter
    keeps its place and price but has no levels to play."""
    with open(os.path.join(ROOT, "assets", "GameConfig.json")) as f:
        config = json.load(f)["fields"]
    level_count = config["chapterSettings"]["levelCount"]
    chapters = []
    for index, chapter in enumerate(config["chapters"]):
        levels = []
        for level in [] if chapter.get("available", 0) & PRESENTATION else chapter.get("levels", []):
            with open(os.path.join(ROOT, "assets", level["preset"] + ".json")) as f:
                levels.append((json.load(f)["fields"]["count"], level["stepsCount"]))
        chapters.append((chapter["name"], index * level_count * 3, levels))
    return chapters


def level_lines(chapters, args):
    """One line per board (tile and step count) with the levels that play it, as chapter-level."""
    boards = {}
    for c, (_, _, levels) in enumerate(chapters):
        for j, board in enumerate(levels):
            boards.setdefault(board, []).append(f"{c + 1}-{j + 1}")
    players = args.players
    head = f"{'tiles':>5}{'steps':>6}"
    for p in players:
        head += f" | {p + ' (forgets ' + format(PLAYERS[p], '.0%') + ')':<34}"
    print(head + " | levels")
    print(f"{'':<11}" + "".join(f" | {'win':>4} {'3*':>4} {'2*':>4} {'1*':>4} {'mean':>5} {'taps':>5} "
                                  for _ in players) + " |")
    for (tiles, steps), names in sorted(boards.items()):
        line = f"{tiles:>5}{steps:>6}"
        for p in players:
            f = figures(tiles, steps, p, args)
            s = f["stars"]
            line += (f" | {f['win']:4.0%} {s[3]:4.0%} {s[2]:4.0%} {s[1]:4.0%} {f['mean']:5.2f} "
                     f"{f['taps']:5.1f} ")
        print(line + " | " + " ".join(names))


def first_pass(chapters, player, seed, refills):
    """Stars gathered by the end of each chapter's first pass, and the attempts it took."""
    rng = random.Random(f"pass/{seed}/{player}")
    forget = PLAYERS[player]
    totals = []
    attempts = 0
    total = 0
    for _, _, levels in chapters:
        for tiles, steps in levels:
            for _ in range(MAX_ATTEMPTS):
                attempts += 1
                stars, _ = play(tiles, steps, forget, refills, rng)
                if stars:
                    total += stars
                    break
        totals.append(total)
    return totals, attempts


def progress_lines(chapters, args):
    playable = [c for c in chapters if c[2]]
    levels = sum(len(c[2]) for c in playable)
    print(f"The first pass over {levels} levels, {args.seeds} passes per player: the stars at the end of each "
          f"chapter's pass against the next chapter's price")
    for player in args.players:
        runs = [first_pass(playable, player, s, args.refills) for s in range(args.seed, args.seed + args.seeds)]
        mean_attempts = statistics.mean(a for _, a in runs)
        print(f"\n{player} (forgets {PLAYERS[player]:.0%} per tap): {mean_attempts:.1f} attempts for {levels} "
              f"levels on average")
        print(f"  {'after':<10}{'min':>5}{'mean':>7}{'max':>5}   next chapter   price   opened on the first pass")
        for i, (name, _, _) in enumerate(playable):
            got = [t[i] for t, _ in runs]
            if i + 1 < len(chapters):
                next_name, price, _ = chapters[i + 1]
                opened = sum(1 for g in got if g >= price) / len(got)
                tail = f"{next_name:<15}{price:>5}   {opened:6.1%}"
            else:
                tail = "(last chapter)"
            print(f"  {name:<10}{min(got):>5}{statistics.mean(got):>7.1f}{max(got):>5}   {tail}")


def propose(args):
    """Per tile count the smallest even step count with which the careful player wins CAREFUL_WINS of its
    games; then a least-squares line through steps per tile against tiles, so that the counts grow smoothly,
    rounded to even, with room for FORGIVEN_PAIRS wrong pairs on every board."""
    raw = {}
    for tiles in range(4, 31, 2):
        steps = tiles + 2
        while True:
            wins = sum(1 for g in range(args.seeds)
                       if play(tiles, steps, PLAYERS["careful"], 0,
                               level_rng(args.seed, "careful", tiles, steps, g))[0] > 0)
            if wins >= CAREFUL_WINS * args.seeds:
                break
            steps += 2
        raw[tiles] = steps
    xs = list(raw)
    ys = [raw[t] / t for t in xs]
    mx, my = statistics.mean(xs), statistics.mean(ys)
    slope = sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)
    base = my - slope * mx
    smooth = {}
    last = 0
    for t in xs:
        steps = 2 * round(t * (base + slope * t) / 2)
        smooth[t] = last = max(steps, t + 2 * FORGIVEN_PAIRS, last + 2)
    return raw, smooth, (base, slope)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--seeds", type=int, default=500, help="games per level and player (passes for --progress)")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--players", default="perfect,careful,careless")
    ap.add_argument("--refills", type=int, default=0, help="videos a player watches per level")
    ap.add_argument("--progress", action="store_true")
    ap.add_argument("--propose", action="store_true")
    ap.add_argument("--tiles", type=int)
    ap.add_argument("--steps", type=int)
    args = ap.parse_args()
    args.players = args.players.split(",")
    for p in args.players:
        if p not in PLAYERS:
            sys.exit(f"unknown player {p!r}; known: {', '.join(PLAYERS)}")

    if args.propose:
        raw, smooth, (base, slope) = propose(args)
        print(f"steps = tiles x ({base:.3f} + {slope:.4f} x tiles), rounded to even, at least tiles + "
              f"{2 * FORGIVEN_PAIRS}; the careful player wins {CAREFUL_WINS:.0%} of its games with the first column")
        for t in raw:
            print(f"{t:>3} tiles: {raw[t]:>4} -> {smooth[t]:>4} steps")
        return
    if args.tiles:
        if not args.steps or args.steps % 2 or args.tiles % 2:
            sys.exit("--tiles and --steps must be even")
        chapters = [("custom", 0, [(args.tiles, args.steps)])]
    else:
        chapters = load_config()
    if args.progress:
        progress_lines(chapters, args)
    else:
        level_lines(chapters, args)


if __name__ == "__main__":
    main()
