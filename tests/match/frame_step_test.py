#!/usr/bin/env python3
"""One gesture, one game, at every frame rate.

The same gesture (a press on the ball, a drag that is still moving when the finger lifts, a
release at the same game time) is played headless at frame steps from 1/144 s to 1/10 s:
  - level 1, where nothing moves: every body comes to rest in the same place (within 1 mm);
  - level 3, whose shelf travels: the thrown ball and the shelf follow the same path;
  - level 7, whose ball splits in flight: the parts fly the same way.
A release between two frames gives the same game too: the script dates its events within the
frame, as SDL does.
Usage: frame_step_test.py TINTOSS SCENES_DIR
"""
import json
import os
import subprocess
import sys
import tempfile

STEPS = {"1/144": 1 / 144, "1/60": 1 / 60, "1/50": 1 / 50, "1/30": 1 / 30, "1/10": 1 / 10}


def gesture(speed, release_at, path_dumps_from, path_dumps_to):
    lines = [
        f"1.50 slide GameManager.speedSlider {speed}",
        "1.50 press spot",
        "1.70 drag 0.45 0.47",
        "1.93 drag 0.46 0.52",  # the finger still moving up when it lifts
        f"{release_at:.2f} release 0.48 0.56",
    ]
    t = path_dumps_from
    while t <= path_dumps_to + 1e-9:
        lines.append(f"{t:.2f} dump scene")
        t += 0.1
    lines.append(f"{path_dumps_to + 0.05:.2f} quit")
    return "\n".join(lines) + "\n"


def play(tintoss, scenes, level, script, step, tmp):
    path = os.path.join(tmp, f"s{level}.txt")
    with open(path, "w") as f:
        f.write(script)
    data = os.path.join(tmp, f"d{level}_{step}")
    out = subprocess.run(
        [tintoss, "--headless", "--scenes", scenes, "--scene", str(level), "--dt", repr(step),
         "--seed", "1", "--services", "off", "--data-dir", data, "--script", path],
        capture_output=True, text=True, check=True).stdout
    return [json.loads(l) for l in out.splitlines() if l.startswith("{")]


def positions(dump):
    return {b["path"]: b["position"] for b in dump["scene"]}


def worst_gap(a, b):
    """The largest coordinate difference between two runs' dumps, and where."""
    worst, where = 0.0, None
    for da, db in zip(a, b):
        pa, pb = positions(da), positions(db)
        if set(pa) != set(pb):
            return float("inf"), f"t={da['t']}: bodies {sorted(set(pa) ^ set(pb))}"
        for k in pa:
            gap = max(abs(x - y) for x, y in zip(pa[k], pb[k]))
            if gap > worst:
                worst, where = gap, f"t={da['t']} {k}"
    if len(a) != len(b):
        return float("inf"), "a different number of dumps"
    return worst, where


def main():
    tintoss, scenes = sys.argv[1], sys.argv[2]
    failures = []
    cases = [
        # level, speed, release at, dumps from, to, what is compared
        (1, 2.2, 2.00, 8.0, 8.0, "bodies at rest"),
        (1, 2.2, 2.03, 8.0, 8.0, "bodies at rest (a release between frames)"),
        (3, 2.2, 2.00, 2.0, 4.0, "the ball's and the shelf's path"),
        (3, 2.2, 2.03, 2.1, 4.0, "the ball's and the shelf's path (a release between frames)"),
        (7, 2.0, 2.00, 2.0, 3.5, "the split ball's parts"),
    ]
    tolerance = 0.001  # m
    with tempfile.TemporaryDirectory() as tmp:
        for level, speed, release_at, t0, t1, what in cases:
            script = gesture(speed, release_at, t0, t1)
            runs = {name: play(tintoss, scenes, level, script, step, tmp) for name, step in STEPS.items()}
            ref = runs["1/50"]
            if not ref or not ref[-1]["scene"]:
                failures.append(f"level {level}: no bodies dumped")
                continue
            for name, run in runs.items():
                gap, where = worst_gap(ref, run)
                print(f"level {level} at {name} s: {what} within {gap * 1000:.3f} mm of 1/50 s")
                if gap > tolerance:
                    failures.append(f"level {level} at {name} s: {what} {gap * 1000:.2f} mm off ({where})")
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
