#!/usr/bin/env bash
# A whole timed game played from the main menu by its stored script, twice: both runs end on the
# time-over panel with the same hits, the count the script earns is the first game's new best (on
# the panel, in the save file, with the new-record banner up), and a second game with no throws
# keeps that best and hides the banner.
set -euo pipefail
tintoss=$1
scenes=$2
script="$scenes/solutions/timed.txt"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
play() {  # data-dir script output
  "$tintoss" --headless --seed 3 --data-dir "$1" --scenes "$scenes" --script "$2" > "$3"
}
play "$tmp/data" "$script" "$tmp/run1.jsonl"
play "$tmp/data2" "$script" "$tmp/run2.jsonl"
cmp "$tmp/run1.jsonl" "$tmp/run2.jsonl"
"$tintoss" save show "$tmp/data/data.sav" > "$tmp/save1.json"
# The same minute without a throw, on top of the first game's save.
grep -v -E ' (press|drag|release) ' "$script" > "$tmp/idle.txt"
play "$tmp/data" "$tmp/idle.txt" "$tmp/idle.jsonl"
"$tintoss" save show "$tmp/data/data.sav" > "$tmp/save2.json"
python3 - "$tmp/run1.jsonl" "$tmp/save1.json" "$tmp/idle.jsonl" "$tmp/save2.json" <<'PY'
import json, sys
def last(path):
    return json.loads(open(path).read().splitlines()[-1])
game, idle = last(sys.argv[1]), last(sys.argv[3])
hits = game["TimeLevelManager.canHit"]
assert hits >= 5, f"the stored throws should hit at least 5 cans, hit {hits}"
# Twelve throws and more balls to come: balls never run out, and no loss is ever decided.
assert game["GameManager.gameOverMenu.active"] is False, game
assert game["playerHealth.scoreCount"] == hits, game
for name, d, count, best in (("game", game, hits, hits), ("idle game", idle, 0, hits)):
    assert d["TimeLevelManager.Flag"] is False, (name, d)
    assert d["TimeLevelManager.TimeOverMenu.active"] is True, (name, d)
    assert d["TimeLevelManager.HitCountText.text"] == str(count), (name, d)
    assert d["TimeLevelManager.BestTxt.text"] == f"Best: {best}", (name, d)
assert game["newRecordText.active"] is True, game
# A hidden banner is not found by the dump at all.
assert idle["newRecordText.active"] in (False, None), idle
for save in (sys.argv[2], sys.argv[4]):
    saved = json.load(open(save))["TimeModeHighScores"]
    assert saved == hits, (save, saved, hits)
PY
