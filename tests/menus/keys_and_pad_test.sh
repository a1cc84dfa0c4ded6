#!/usr/bin/env bash
# The game played without a pointer, once by keyboard and once by gamepad, on the shipped
# scenes: the back key opens the exit pop-up, whose focus is its own (on NO, its safe answer;
# right keeps it there; pressed, it closes); from the main menu's PLAY through the mode panel
# (left to the level mode) to the level list (its first level takes the focus), into level 1, where the keys aim a throw through the ball's own
# press, drag and release (the aim preview shows while aiming) and knock cans down, and the
# speed keys step the slider.
set -euo pipefail
tintoss=$1
repo=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
[ -n "${KEEP:-}" ] && trap - EXIT && echo "$tmp" >&2

# $1: the device's name; the rest of the lines come from the verbs for it.
play() {
  local name=$1 down=$2 right=$3 left=$4 press=$5 back=$6 faster=$7 aim_up=$8 aim_stop=$9
  mkdir -p "$tmp/$name"
  # Level 12 is open: the level list, not the tutorial, follows the menu's level mode.
  python3 -c "import json; print(json.dumps({'highScoreRat': 0, 'isSoundOn': True, 'sceneNumber': 12,
      'TimeModeHighScores': 0, 'starsCount': [0] * 70}))" | "$tintoss" save write "$tmp/$name/data.sav"
  printf 'saveScene=12\n' > "$tmp/$name/preferences.txt"
  cat > "$tmp/$name.txt" <<SCRIPT
0.30 $back
0.80 dump focus MainMenu.exitPop.active
0.90 $right
0.95 dump focus
1.00 $press
2.50 dump focus MainMenu.exitPop.active
2.60 $down
2.65 dump focus
2.70 $press
3.20 dump focus
3.25 $left
3.28 dump focus
3.30 $press
3.80 dump focus LevelSelect.levelContent.active
3.90 $press
4.50 dump GameManager.currentLevelIndex focus
5.00 $faster
5.05 dump GameManager.SpeedSliderValue
5.10 $aim_up
5.25 dump ballThrow.aimPath[1]
5.25 $aim_stop
5.50 $press
5.55 dump ballThrow.isThrow
8.00 dump playerHealth.canCount playerHealth.remainingBall
8.10 quit
SCRIPT
  "$tintoss" --headless --services off --dt 0.02 --seed 1 --scenes "$repo/scenes" --data-dir "$tmp/$name" \
    --script "$tmp/$name.txt" > "$tmp/$name.jsonl" 2> "$tmp/$name.err" || { cat "$tmp/$name.err" >&2; exit 1; }
  python3 - "$tmp/$name.jsonl" "$name" <<'PY'
import json, sys
d = [json.loads(l) for l in open(sys.argv[1])]
name = sys.argv[2]
def check(i, want):
    got = {k: d[i].get(k) for k in want}
    assert got == want, f"{name}, line {i + 1}: {d[i]} wanted {want}"
check(0, {"focus": "Canvas/ExitPop/Box/No", "MainMenu.exitPop.active": True})  # the safe answer first
check(1, {"focus": "Canvas/ExitPop/Box/No"})
check(2, {"focus": "Canvas/MainUI/FirstPanel/Play", "MainMenu.exitPop.active": False})
check(3, {"focus": "Canvas/MainUI/FirstPanel/Play"})  # nothing below PLAY
check(4, {"focus": "Canvas/MainUI/ModeSlectionUI/Card/TimedMode"})  # the last of two equal cards
check(5, {"focus": "Canvas/MainUI/ModeSlectionUI/Card/LevelMode"})
check(6, {"focus": "Canvas/LevelSelectionUI/Chapter 1/Grid/Level 1", "LevelSelect.levelContent.active": True})
check(7, {"GameManager.currentLevelIndex": 1, "focus": None})  # in play the keys aim: no ring
assert abs(d[8]["GameManager.SpeedSliderValue"] - 2.15) < 1e-4, d[8]
# While aiming, the preview's path runs from the ball (a run stops on an empty path).
assert len(d[9]["ballThrow.aimPath[1]"]) == 3, d[9]
assert d[10]["ballThrow.isThrow"] is True, d[10]
assert d[11]["playerHealth.canCount"] >= 1 and d[11]["playerHealth.remainingBall"] == 1, d[11]
PY
}

play keyboard "key down" "key right" "key left" "key enter" "key escape" "key w" "key up down" "key up up"
play gamepad "pad down" "pad right" "pad left" "pad a" "pad b" "pad rb" "pad stick 0 0.7" "pad stick 0 0"
