#!/usr/bin/env python3
"""Writes scenes/solutions/timed.txt: a timed game from the main menu with throws at cans.

The careful player of `tintoss solve --difficulty` plays the minute (`--player careful:1,exact`,
--seed 3): each ball goes at a can in sight, a reaction's time after it rose over the counter,
aimed with the preview where the can will be, and let go exactly there. Its throws are written
out as an ordinary input script after the menu's clicks, so the game replays them with no player.
Rerun it when the throw tuning, the camera or the timed scene's release numbers change (the
replay test then fails).

  python3 tools/scenes/find_timed_throws.py build/tintoss

Run from the repository root."""
import json
import os
import subprocess
import sys
import tempfile

MENU = ["1.00 click MainMenu.SelectMode(false)", "2.00 click MainMenu.PlaySave(false)"]
END = 64.5          # the minute is over at 63 s and the panel has popped in
DUMP = ("TimeLevelManager.canHit TimeLevelManager.Flag TimeLevelManager.TimeOverMenu.active "
        "TimeLevelManager.HitCountText.text TimeLevelManager.BestTxt.text newRecordText.active "
        "playerHealth.scoreCount GameManager.gameOverMenu.active")


def throw_lines(t, u, v, speed):
    # The speed setting, a press on the ball on its stand, a drag to the aim point, let go there.
    return [f"{t:.2f} slide GameManager.speedSlider {speed:.2f}", f"{t:.2f} press spot",
            f"{t + 0.05:.2f} drag {u:.3f} {v:.3f}", f"{t + 0.10:.2f} release {u:.3f} {v:.3f}"]


def play(tintoss, script_lines, work, player=None):
    script = os.path.join(work, "run.txt")
    with open(script, "w") as f:
        f.write("\n".join(script_lines) + "\n")
    args = [tintoss, "--headless", "--seed", "3", "--scenes", "scenes", "--data-dir", os.path.join(work, "data"),
            "--script", script]
    if player:
        args += ["--player", player]
    out = subprocess.run(args, capture_output=True, text=True, check=True).stdout
    return [json.loads(line) for line in out.splitlines() if line.startswith("{")]


def main():
    tintoss = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        lines = play(tintoss, MENU, work, player="careful:1,exact")
        careful = next(d["careful"] for d in lines if "careful" in d)
    throws = [t for t in careful["throws"] if t[0] + 0.1 < END]
    body = []
    for t, u, v, speed in throws:
        body += throw_lines(t, u, v, speed)
    out = [f"# A timed game from the main menu (replay with --seed 3): play, the timed mode, then {len(throws)}",
           "# throws, each at a can in sight, aimed with the preview where it will be; the minute runs",
           "# out and the time-over panel comes up. Made by tools/scenes/find_timed_throws.py with the",
           f"# careful player ({careful.get('hits', 0)} hits)."] + MENU + body + [
        "# The timed scene started at 2 s; its minute ended at 63 s and the panel has popped in by now.",
        f"{END:.2f} dump {DUMP}", f"{END:.2f} quit"]
    with open("scenes/solutions/timed.txt", "w") as f:
        f.write("\n".join(out) + "\n")
    print(f"{len(throws)} throws, {careful.get('hits', 0)} hits")


if __name__ == "__main__":
    main()
