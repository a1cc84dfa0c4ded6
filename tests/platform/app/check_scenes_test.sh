#!/usr/bin/env bash
# check-scenes on the shipped scenes with one mistake in the room every level includes: it is
# one line, not one for each of the fifty-odd scenes that include it, and the check fails.
set -euo pipefail
tintoss=$1
scenes=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -r "$scenes" "$tmp/scenes"
python3 - "$tmp/scenes/prefabs/level_common.json" <<'PY'
import sys
path = sys.argv[1]
text = open(path).read()
assert '"sprite": "poster_1"' in text
open(path, "w").write(text.replace('"sprite": "poster_1"', '"sprite": "postr_1"', 1))
PY
if "$tintoss" check-scenes --scenes "$tmp/scenes" > "$tmp/out" 2> "$tmp/err"; then
  echo "check-scenes passed a misspelt sprite"; exit 1
fi
lines=$(grep -c 'no picture or shape is named "postr_1"' "$tmp/err" || true)
if [ "$lines" != 1 ]; then
  echo "the finding was printed $lines times:"; head -5 "$tmp/err"; exit 1
fi
grep -q 'prefabs/level_common.json:[0-9]*: object ' "$tmp/err"
