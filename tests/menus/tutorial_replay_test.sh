#!/usr/bin/env bash
# The tutorial's stored script, replayed from a first run (empty data folder): all four cans
# fall, the win panel shows, and skipping the panel recorded level 1 in the save file.
set -euo pipefail
tintoss=$1
repo=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$tintoss" --headless --services off --seed 5 --data-dir "$tmp/data" --scene "$repo/scenes/tutorial.json" \
  --script "$repo/scenes/solutions/level_61.txt" > "$tmp/out.jsonl"
python3 - "$tmp/out.jsonl" <<'PY'
import json, sys
last = json.loads(open(sys.argv[1]).read().splitlines()[-1])
assert last["playerHealth.canCount"] == 4, last
assert last["GameManager.gameWinMenu.active"] is True, last
PY
"$tintoss" save show "$tmp/data/data.sav" | grep -q '"sceneNumber":1,'
