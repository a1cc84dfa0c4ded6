#!/usr/bin/env bash
# Each level named replays its stored winning script headless and ends won: the win panel is up
# and every can the level counts has fallen.
set -euo pipefail
tintoss=$1
solutions=$2
shift 2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for n in "$@"; do
  script="$solutions/level_$(printf %02d "$n").txt"
  "$tintoss" --headless --scene "$n" --data-dir "$tmp/data$n" --script "$script" > "$tmp/out$n.jsonl"
  python3 - "$n" "$tmp/out$n.jsonl" <<'PY'
import json, sys
level, path = sys.argv[1], sys.argv[2]
lines = [json.loads(l) for l in open(path) if l.startswith("{")]
assert lines, f"level {level}: the script dumped nothing"
last = lines[-1]
won = last.get("GameManager.gameWinMenu.active")
fell, total = last.get("playerHealth.canCount"), last.get("playerHealth.totalCan")
assert won is True and fell == total, f"level {level} not won by its script: {last}"
PY
done
