#!/usr/bin/env python3
"""Writes scenes/solutions/timed.txt: a timed game from the main menu with throws that hit cans.

Throws are found one at a time in headless runs (--seed 3): from a start time on, each candidate
(time, aim) is replayed after the throws kept so far, and the first that raises the hit count is
kept; the next search starts GAP seconds later. Rerun it when the throw tuning, the camera or the
timed scene's release numbers change (the replay test then fails).

  python3 tools/scenes/find_timed_throws.py build/tintoss [HITS]

Run from the repository root."""
import json
import os
import shutil
import subprocess
import sys
import tempfile

MENU = ["1.00 click MainMenu.SelectMode(false)", "2.00 click MainMenu.PlaySave(false)"]
SCENE_START = 2.0   # the timed scene loads in the frame after the menu's play
FIRST = 1.2         # seconds into the timed game of the first throw
GAP = 4.5           # at least this long between two kept throws
END = 64.5          # the minute is over at 63 s and the panel has popped in
DUMP = ("TimeLevelManager.canHit TimeLevelManager.Flag TimeLevelManager.TimeOverMenu.active "
        "TimeLevelManager.HitCountText.text TimeLevelManager.BestTxt.text newRecordText.active "
        "playerHealth.scoreCount GameManager.gameOverMenu.active")
AIMS = [(0.5 + 0.05 * du, v) for v in (0.6, 0.65, 0.7, 0.75, 0.8, 0.85, 0.9) for du in range(-8, 9)]


def throw_lines(t, u, v):
    # Press the ball on its stand, drag up to the aim point, let go there.
    return [f"{t:.2f} press spot", f"{t + 0.05:.2f} drag {u:.2f} {v:.2f}",
            f"{t + 0.10:.2f} release {u:.2f} {v:.2f}"]


def hits_after(tintoss, throws, until, work):
    lines = list(MENU)
    for t in throws:
        lines += throw_lines(*t)
    lines += [f"{until:.2f} dump TimeLevelManager.canHit", f"{until:.2f} quit"]
    script = os.path.join(work, "try.txt")
    shutil.rmtree(os.path.join(work, "data"), ignore_errors=True)  # every try is a first game
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    out = subprocess.run([tintoss, "--headless", "--seed", "3", "--scenes", "scenes",
                          "--data-dir", os.path.join(work, "data"), "--script", script],
                         capture_output=True, text=True, check=True).stdout
    return json.loads(out.splitlines()[-1])["TimeLevelManager.canHit"]


def main():
    tintoss = sys.argv[1]
    want = int(sys.argv[2]) if len(sys.argv) > 2 else 12
    throws, hits, t = [], 0, SCENE_START + FIRST
    with tempfile.TemporaryDirectory() as work:
        while hits < want and t < SCENE_START + 56:
            found = None
            for k in range(16):
                when = t + 0.25 * k
                for u, v in AIMS:
                    if hits_after(tintoss, throws + [(when, u, v)], when + 3, work) > hits:
                        found = (when, round(u, 2), v)
                        break
                if found:
                    break
            if not found:
                break
            throws.append(found)
            hits += 1
            t = found[0] + GAP
            print(f"throw at {found[0]:.2f} s, aim ({found[1]:.2f}, {found[2]:.2f}): {hits} hits",
                  flush=True)
    lines = [f"# A timed game from the main menu (replay with --seed 3): play, the timed mode, then "
             f"{len(throws)}",
             "# throws, each at a can as it rises over the counter; the minute runs out and the time-over",
             "# panel comes up. Each throw presses the ball on its stand, drags up to the aim point and",
             "# lets go there. Made by tools/scenes/find_timed_throws.py."] + MENU
    for throw in throws:
        lines += throw_lines(*throw)
    lines += ["# The timed scene started at 2 s; its minute ended at 63 s and the panel has popped in by now.",
              f"{END:.2f} dump {DUMP}", f"{END:.2f} quit"]
    with open("scenes/solutions/timed.txt", "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
