#!/usr/bin/env python3
"""The careful player (--player careful:SEED): the same seed plays the same game, what it played
replays as a plain input script to the very same end at the solver's frame step and at a phone's
1/60 s, its exact aim wins the first level, and a bad --player is refused with one line.

  careful_player_test.py TINTOSS SCENES"""
import json
import os
import subprocess
import sys
import tempfile

tintoss, scenes = sys.argv[1], sys.argv[2]
FIELDS = "playerHealth.canCount playerHealth.totalCan playerHealth.flag GameManager.finishTime scene"


def run(work, level, dt, script_lines, player=None):
    script = os.path.join(work, "s.txt")
    with open(script, "w") as f:
        f.write("\n".join(script_lines) + "\n")
    data = tempfile.mkdtemp(dir=work)
    args = [tintoss, "--headless", "--dt", dt, "--seed", "1", "--scenes", scenes, "--scene", str(level),
            "--script", script, "--data-dir", data]
    if player:
        args += ["--player", player]
    out = subprocess.run(args, capture_output=True, text=True, check=True).stdout
    return [json.loads(line) for line in out.splitlines() if line.startswith("{")]


def as_script(careful, end):
    lines = []
    for t, x, y, s in careful["throws"]:
        lines += [f"{t:.2f} slide GameManager.speedSlider {s:.2f}", f"{t:.2f} press spot",
                  f"{t + 0.05:.2f} drag {x:.3f} {y:.3f}", f"{t + 0.1:.2f} release {x:.3f} {y:.3f}"]
    return lines + [f"{end:.2f} dump {FIELDS}", f"{end:.2f} quit"]


with tempfile.TemporaryDirectory() as work:
    # Level 3's shelf moves: the careful player leads it, and the lead must not depend on how
    # frames fall between physics steps.
    for dt in ("0.02", "0.0166666666667"):
        first = run(work, 3, dt, [], "careful:7")
        again = run(work, 3, dt, [], "careful:7")
        assert first == again, f"the same seed played two games at dt {dt}"
        careful, end = first[-2]["careful"], first[-1]
        assert len(careful["throws"]) >= 1, careful
        replay = run(work, 3, dt, as_script(careful, end["t"]))[-1]
        for key in ("playerHealth.canCount", "playerHealth.flag", "GameManager.finishTime", "scene"):
            assert replay[key] == end[key], (dt, key, replay[key], end[key])
    other = run(work, 3, "0.02", [], "careful:8")[-2]["careful"]
    assert other["throws"] != careful["throws"], "another seed, another finger's error"

    won = run(work, 1, "0.02", [], "careful:1,exact")[-1]
    assert won["playerHealth.flag"] is False, won

    for bad, says in (("careful:x", "whole-number seed"), ("careful:1,sloppy", "SEED or SEED,exact"),
                      ("nobody", "no such player")):
        r = subprocess.run([tintoss, "--headless", "--scenes", scenes, "--scene", "1", "--frames", "1",
                            "--data-dir", work + "/bad", "--player", bad], capture_output=True, text=True)
        assert r.returncode == 2, (bad, r.returncode, r.stderr)
        assert "--player " + bad in r.stderr and says in r.stderr, r.stderr
print("careful player: ok")
