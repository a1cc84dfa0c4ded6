#!/usr/bin/env bash
# The back key opens the exit pop-up on the main menu; NO closes it, the back key opens it
# again and YES ends the game at once with success (the dump after it never runs).
set -euo pipefail
tintoss=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat > "$tmp/quit.txt" <<'TXT'
0.30 key escape
1.50 dump MainMenu.exitPop.active
1.60 click "NO"
2.80 dump MainMenu.exitPop.active
3.00 key escape
4.20 click "YES"
5.00 dump MainMenu.exitPop.active
TXT
"$tintoss" --headless --services off --frames 100000 --data-dir "$tmp/data" --script "$tmp/quit.txt" > "$tmp/out.jsonl"
python3 - "$tmp/out.jsonl" <<'PY'
import json, sys
d = [json.loads(l) for l in open(sys.argv[1])]
assert [x["MainMenu.exitPop.active"] for x in d] == [True, False], d
PY
