#!/usr/bin/env bash
# The stored scripts of the levels built around one mechanic each (3 to 7), replayed headless as
# the game plays them: each ends won, every can the level counts fallen and the win panel up.
set -euo pipefail
tintoss=$1
scenes=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for n in 3 4 5 6 7; do
  script="$scenes/solutions/level_0$n.txt"
  grep -v ' quit$' "$script" > "$tmp/$n.txt"
  last=$(awk '/^[0-9]/ { t = $1 } END { print t }' "$script")
  echo "$last dump playerHealth.flag playerHealth.canCount playerHealth.totalCan GameManager.gameWinMenu.active" >> "$tmp/$n.txt"
  echo "$last quit" >> "$tmp/$n.txt"
  "$tintoss" --headless --dt 0.02 --seed 1 --scenes "$scenes" --data-dir "$tmp/d$n" --scene "$n" \
    --script "$tmp/$n.txt" > "$tmp/$n.jsonl"
  python3 - "$n" "$tmp/$n.jsonl" <<'PY'
import json, sys
level, path = sys.argv[1], sys.argv[2]
end = [json.loads(l) for l in open(path).read().splitlines()][-1]
assert end["playerHealth.flag"] is False, f"level {level} not won: {end}"
assert end["playerHealth.canCount"] >= end["playerHealth.totalCan"], f"level {level}: {end}"
assert end["GameManager.gameWinMenu.active"] is True, f"level {level}: no win panel: {end}"
PY
done
