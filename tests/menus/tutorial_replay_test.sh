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

# A hard throw (at 2.5) sends can 1 tumbling into the back wall: it must come back off the
# wall, not out behind the bricks, drop to the floor and be counted, and still bring can 2 in,
# or the practice has no can left to throw at.
cat > "$tmp/through_wall.txt" <<'SCRIPT'
0.30 click "SKIP"
0.50 slide GameManager.speedSlider 2.5
1.00 press spot
1.10 drag Can 1
1.20 release Can 1
1.90 dump scene
5.00 dump playerHealth.canCount tutorialCan.tutHand2
5.10 quit
SCRIPT
"$tintoss" --headless --services off --seed 1 --dt 0.0166667 --data-dir "$tmp/data2" --scene "$repo/scenes/tutorial.json" \
  --script "$tmp/through_wall.txt" > "$tmp/out2.jsonl"
python3 - "$tmp/out2.jsonl" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]).read().splitlines()]
can1 = [b for b in next(l for l in lines if "scene" in l)["scene"] if b["path"] == "Can 1"]
assert can1 and can1[0]["position"][2] < 5.2, can1  # the wall's face is at z 5.2
last = lines[-1]
assert last["playerHealth.canCount"] == 1, last
assert last["tutorialCan.tutHand2"] is True, last  # can 2, the first active tutorial can now
PY
