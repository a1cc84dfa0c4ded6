#!/usr/bin/env bash
# With --dt a window steps by it like a headless run, so a replay shown on screen (and its
# screenshot) reaches the same state at the same moment.
set -euo pipefail
tintoss=$1
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
common=(--dt 0.02 --seed 3 --scene "$here/fixtures/throw_scene.json" --script "$here/fixtures/throw.txt")
"$tintoss" --headless --data-dir "$tmp/a" "${common[@]}" > "$tmp/headless.jsonl"
"$tintoss" --window 320x180 --data-dir "$tmp/b" "${common[@]}" > "$tmp/window.jsonl" 2> "$tmp/err.txt" || {
  cat "$tmp/err.txt" >&2
  exit 1
}
cmp "$tmp/headless.jsonl" "$tmp/window.jsonl"
