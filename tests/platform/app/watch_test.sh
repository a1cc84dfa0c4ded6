#!/usr/bin/env bash
# A designer's half-written scene under --watch: the error is reported with its file and line,
# and the game keeps running (exit 0) instead of stopping with exit 2 as it does without --watch.
set -euo pipefail
tintoss=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf '{ "objects": [ { "name": "Box", \n' > "$tmp/level.json"
set +e
"$tintoss" --headless --frames 20 --data-dir "$tmp/data" --scene "$tmp/level.json" 2> "$tmp/plain.txt"
plain=$?
"$tintoss" --headless --watch --frames 20 --data-dir "$tmp/data" --scene "$tmp/level.json" 2> "$tmp/watch.txt"
watched=$?
set -e
[ "$plain" -eq 2 ] || { echo "without --watch: exit $plain"; exit 1; }
[ "$watched" -eq 0 ] || { echo "with --watch: exit $watched"; cat "$tmp/watch.txt"; exit 1; }
grep -q "level.json:2" "$tmp/watch.txt" || { echo "no file and line in:"; cat "$tmp/watch.txt"; exit 1; }
