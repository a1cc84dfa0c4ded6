#!/usr/bin/env bash
# check-scenes on the shipped scenes with a mistake in one can instance of level 12: a bad value
# in its "set" (a load error) and then a misspelt tag (a level rule's finding). Each message names
# the level's file and line and the can prefab's.
set -euo pipefail
tintoss=$1
scenes=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# damage OLD NEW: level 12 with the can instance's text OLD replaced by NEW; prints its line.
damage() {
  rm -rf "$tmp/scenes" && cp -r "$scenes" "$tmp/scenes"
  python3 - "$tmp/scenes/levels/level_12.json" "$1" "$2" <<'PY'
import sys
path, old, new = sys.argv[1:]
lines = open(path).read().split("\n")
at = next(i for i, l in enumerate(lines) if '"Can Table 1 1.2"' in l and old in l)
lines[at] = lines[at].replace(old, new, 1)
open(path, "w").write("\n".join(lines))
print(at + 1)
PY
}
expect() {  # expect WHAT PATTERN...: check-scenes fails and its messages hold every pattern
  if "$tintoss" check-scenes --scenes "$tmp/scenes" > "$tmp/out" 2> "$tmp/err"; then
    echo "$1: check-scenes passed"; exit 1
  fi
  local what=$1; shift
  for p in "$@"; do
    grep -q -- "$p" "$tmp/err" || { echo "$what: no \"$p\" in:"; cat "$tmp/err"; exit 1; }
  done
}
line=$(damage '"MeshRenderer.color": "#f2b632"' '"MeshRenderer.color": "#f2b6"')
expect "a bad colour in a set" "levels/level_12.json:$line: object \"Can Table 1 1.2\": field \"MeshRenderer.color\": expected a colour" \
  "(in the instance of $tmp/scenes/prefabs/can.json:[0-9]*)"
line=$(damage '"set": {' '"set": {"tag": "cnae", ')
expect "a misspelt tag" "prefabs/can.json:[0-9]*: object \"Can Table 1 1.2\": a can is tagged \"cnae\"" \
  "(included at $tmp/scenes/levels/level_12.json:$line)"
echo "instance mistakes named by both places"
