#!/usr/bin/env python3
"""The first pass through the chapters, played by the game itself: runs the built-in player (tarvo-memory
--headless --autoplay) once per seed on a fresh data folder and prints, like simulate.py --progress, the stars
at the end of each chapter's first pass against the next chapter's price.

The player plays the levels of the open chapters in order, each until it is won; a level it plays again after
winning it means that the next chapter was still blocked, and ends that seed's first pass there.

    tools/balance/autoplay-passes.py --binary build/release/tarvo-memory --seeds 200
    tools/balance/autoplay-passes.py --binary build/release/tarvo-memory --seeds 200 --forget 0.3
"""
import argparse
import concurrent.futures
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import simulate  # noqa: E402


def run(binary, seed, forget, levels):
    folder = tempfile.mkdtemp(prefix="tarvo-passes-")
    try:
        bot = ["--bot", "perfect"] if forget == 0 else ["--bot", "human", "--bot-forget", str(forget)]
        done = subprocess.run([binary, "--headless", "--autoplay", str(levels), "--seed", str(seed),
                               "--frame-time", "0.05", "--data-dir", folder] + bot,
                              capture_output=True, text=True, check=True)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return [line.split() for line in done.stdout.splitlines() if line.startswith("Level_")]


def first_pass(lines, chapters):
    """Stars at the end of each chapter's first pass, the levels played, and the chapter of the level played
    again after its victory (None when the pass went through)."""
    won = set()
    totals = []
    total = 0
    for played, line in enumerate(lines, 1):
        name, result, stars = line[0], line[1], int(line[3])
        chapter, level = (int(part) for part in name.split("_")[1:])
        if name in won:
            return totals, played - 1, chapter
        if result == "victory":
            won.add(name)
            total += stars
            if level == len(chapters[chapter - 1][2]):
                totals.append(total)
                if len(totals) == len(chapters):
                    return totals, played, None
    return totals, len(lines), None


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--binary", required=True, help="a tarvo-memory executable (a Release build is fastest)")
    ap.add_argument("--seeds", type=int, default=200)
    ap.add_argument("--seed", type=int, default=1, help="the first seed")
    ap.add_argument("--forget", type=float, default=0.2, help="the human player's chance to forget; 0: perfect")
    ap.add_argument("--jobs", type=int, default=4)
    args = ap.parse_args()

    config = simulate.load_config()
    chapters = [c for c in config if c[2]]
    levels = sum(len(c[2]) for c in chapters)
    seeds = range(args.seed, args.seed + args.seeds)
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        runs = list(pool.map(lambda s: run(args.binary, s, args.forget, 2 * levels), seeds))
    passes = [first_pass(lines, chapters) for lines in runs]
    print(f"The built-in player (forgets {args.forget:.0%} per tap), {args.seeds} seeds from {args.seed}, "
          f"{levels} levels: {statistics.mean(p[1] for p in passes):.1f} levels played per first pass")
    print(f"  {'after':<10}{'passes':>7}{'min':>5}{'mean':>7}{'max':>5}   next chapter   price   opened")
    for i, (name, _, _) in enumerate(chapters):
        got = [p[0][i] for p in passes if len(p[0]) > i]
        blocked = sum(1 for p in passes if p[2] is not None and len(p[0]) == i + 1)
        if i + 1 < len(config):
            next_name, price, _ = config[i + 1]
            opened = sum(1 for g in got if g >= price)
            tail = f"{next_name:<15}{price:>5}   {opened}/{len(got)}" + (f", {blocked} replayed" if blocked else "")
        else:
            tail = "(last chapter)"
        if got:
            print(f"  {name:<10}{len(got):>7}{min(got):>5}{statistics.mean(got):>7.1f}{max(got):>5}   {tail}")


if __name__ == "__main__":
    main()
