#!/usr/bin/env python3
"""Measures what each level's ball count does to the careful player's wins, to bring the levels
onto the designed curve (make_levels.py's designed_win_rate). For every ball count asked for,
the levels are written with that count into a scenes folder of their own (the prefabs and the
rest linked from scenes/), `tintoss solve --difficulty` plays them there, and a table shows the
win rate at each count beside the designed one, with the count that comes nearest.

  python3 tools/scenes/tune_difficulty.py build/tintoss [--balls 4,5,6,7,8] [--levels 1-60] [--tries 40]

Run from the repository root. It writes nothing in scenes/; change LEVELS by hand from what it
shows, then run make_levels.py and the solver."""
import argparse
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_levels as ml  # noqa: E402


def level_range(text):
    out = []
    for part in text.split(","):
        a, _, b = part.partition("-")
        out += list(range(int(a), int(b or a) + 1))
    return out


def write_variant(folder, balls, levels):
    os.makedirs(os.path.join(folder, "levels"))
    for entry in os.listdir("scenes"):
        if entry != "levels":
            os.symlink(os.path.abspath(os.path.join("scenes", entry)), os.path.join(folder, entry))
    for n in range(1, ml.LEVEL_COUNT + 1):
        desc = ml.LEVELS[n]
        if n in levels:
            desc = ml.L(desc.name, *desc.pieces, ball=desc.ball, balls=balls, total=desc.total)
        jump = next((b for b, (src, _) in ml.BONUS.items() if src == n), None)
        doc, _, _ = ml.build_level(n, desc, jump_to=jump)
        with open(os.path.join(folder, "levels", f"level_{n:02d}.json"), "w") as f:
            f.write(ml.dumps(doc))
    for b, (src, desc) in ml.BONUS.items():
        doc, _, _ = ml.build_level(b, desc, bonus_after=src + 1, bonus=True)
        with open(os.path.join(folder, "levels", f"bonus_{b:02d}.json"), "w") as f:
            f.write(ml.dumps(doc))


def measure(tintoss, folder, levels, tries):
    wanted = ",".join(str(n) for n in levels)
    out = subprocess.run([tintoss, "solve", "--difficulty", "--levels", wanted, "--tries", str(tries),
                          "--scenes", folder], capture_output=True, text=True).stdout
    rates = {}
    for line in out.splitlines():
        m = re.match(r"level +(\d+): careful player wins +(\d+) of (\d+)", line)
        if m:
            rates[int(m.group(1))] = int(m.group(2)) / int(m.group(3))
    return rates


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("tintoss")
    ap.add_argument("--balls", default="4,5,6,7,8")
    ap.add_argument("--levels", default="1-60")
    ap.add_argument("--tries", type=int, default=40)
    a = ap.parse_args()
    levels = level_range(a.levels)
    counts = [int(b) for b in a.balls.split(",")]
    table = {}
    with tempfile.TemporaryDirectory() as tmp:
        for b in counts:
            folder = os.path.join(tmp, f"balls{b}")
            write_variant(folder, b, levels)
            table[b] = measure(a.tintoss, folder, levels, a.tries)
    print("level designed " + " ".join(f"{b:>5}" for b in counts) + "  nearest")
    for n in levels:
        want = ml.designed_win_rate(n)
        row = [table[b].get(n) for b in counts]
        best = min((abs(r - want), b) for r, b in zip(row, counts) if r is not None)[1] if any(
            r is not None for r in row) else None
        cells = " ".join(f"{r * 100:4.0f}%" if r is not None else "    -" for r in row)
        print(f"{n:5d} {want * 100:7.0f}% {cells}  {best} (now {ml.LEVELS[n].balls})")


if __name__ == "__main__":
    main()
