#!/usr/bin/env bash
# The road through a bonus stage, played as a player plays it with the stored winning runs: level
# 15 won, its NEXT opens bonus stage 62 (stored progress 16, 15's stars kept); the bonus stage won,
# its NEXT opens level 16 and the stored progress is still 16.
set -euo pipefail
tintoss=$1
scenes=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
run() {  # level, its solution with NEXT pressed once the win panel is up, the dump after it
  local level=$1 sol="$scenes/solutions/level_$1.txt"
  local end
  end=$(awk '/ dump / { print $1 }' "$sol")
  { grep -v '^#' "$sol" | grep -v ' quit$' | grep -v ' dump '
    echo "$end click \"NEXT\""
    awk -v t="$end" 'BEGIN { printf "%.2f dump GameManager.currentLevelIndex\n%.2f quit\n", t + 0.2, t + 0.2 }'
  } > "$tmp/$level.txt"
  "$tintoss" --headless --dt 0.02 --seed 1 --services off --scenes "$scenes" --data-dir "$tmp/data" \
    --scene "$level" --script "$tmp/$level.txt" > "$tmp/$level.jsonl"
  "$tintoss" save show "$tmp/data/data.sav" > "$tmp/$level.save.json"
}
run 15
run 62
python3 - "$tmp" <<'PY'
import json, sys
d = sys.argv[1]
def last(n): return json.loads(open(f"{d}/{n}.jsonl").read().splitlines()[-1])
def save(n): return json.load(open(f"{d}/{n}.save.json"))
assert last(15)["GameManager.currentLevelIndex"] == 62, last(15)
after15 = save(15)
assert after15["sceneNumber"] == 16 and after15["starsCount"][15] > 0, after15
assert last(62)["GameManager.currentLevelIndex"] == 16, last(62)
# The bonus stage stores no progress (its points may still make a new high score).
assert save(62)["sceneNumber"] == 16 and save(62)["starsCount"][15] == after15["starsCount"][15], save(62)
PY
