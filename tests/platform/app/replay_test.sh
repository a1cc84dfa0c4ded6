#!/usr/bin/env bash
# A throw replayed twice from the same script gives the same dumps, and the throw really moved
# the ball (a replay that does nothing would also be identical).
set -euo pipefail
tintoss=$1
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for run in 1 2; do
  "$tintoss" --headless --seed 3 --data-dir "$tmp/data" --scene "$here/fixtures/throw_scene.json" \
    --script "$here/fixtures/throw.txt" > "$tmp/run$run.jsonl"
done
cmp "$tmp/run1.jsonl" "$tmp/run2.jsonl"
[ "$(wc -l < "$tmp/run1.jsonl")" -eq 2 ]
python3 - "$tmp/run1.jsonl" <<'PY'
import json, sys
first, last = [json.loads(l) for l in open(sys.argv[1])]
ball = lambda d: next(b["position"] for b in d["scene"] if b["path"] == "Ball")
assert ball(last)[2] > ball(first)[2] + 3, (ball(first), ball(last))
PY
