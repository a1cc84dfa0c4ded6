#!/usr/bin/env bash
# The stored scripts of the first two levels, replayed headless as the game plays them:
# level 1's solution wins (win panel, stars, progress saved) and its next button leads to level
# 2 with the score carried; the level 2 script loses, takes the extra ball through the local
# rewarded video and plays on with the ball back on the throw spot.
set -euo pipefail
tintoss=$1
scenes=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
play() {  # level script output data-dir
  "$tintoss" --headless --dt 0.02 --seed 1 --scenes "$scenes" --data-dir "$4" --scene "$1" --script "$2" > "$3"
}

# Level 1 as stored, then the same throws followed by the win panel's next button.
play 1 "$scenes/solutions/level_01.txt" "$tmp/win.jsonl" "$tmp/d1"
grep -v ' quit$' "$scenes/solutions/level_01.txt" > "$tmp/next.txt"
# After the stored run's last line, whenever that is.
end=$(grep -v '^#' "$scenes/solutions/level_01.txt" | awk 'NF { t = $1 } END { print t }')
awk -v e="$end" '{ printf "%.2f %s\n", e + $1, substr($0, index($0, " ") + 1) }' >> "$tmp/next.txt" <<'SCRIPT'
0.10 dump GameManager.gameWinMenu.active GameManager.Stars.active GameManager.finishTime GameManager.Score
0.20 click "NEXT"
0.60 dump playerHealth.activeScene GameManager.currentLevel.text GameManager.scoreText.text
0.60 quit
SCRIPT
play 1 "$tmp/next.txt" "$tmp/next.jsonl" "$tmp/d2"
"$tintoss" save show "$tmp/d2/data.sav" > "$tmp/save.json"

play 2 "$scenes/solutions/lose_level_02_extra_ball.txt" "$tmp/lose.jsonl" "$tmp/d3"

python3 - "$tmp/win.jsonl" "$tmp/next.jsonl" "$tmp/save.json" "$tmp/lose.jsonl" "$tmp/d1" "$tmp/d3" <<'PY'
import json, sys
def lines(path):
    return [json.loads(l) for l in open(path).read().splitlines()]
def events(data):
    return [e["name"] for e in lines(data + "/analytics.jsonl") if e.get("source") == "firebase"]
assert events(sys.argv[5]) == ["LevelCompleted_1"], events(sys.argv[5])
assert events(sys.argv[6]) == ["LevelOver_2"], events(sys.argv[6])
win = lines(sys.argv[1])[-1]
assert win["playerHealth.flag"] is False, win
assert win["playerHealth.canCount"] >= win["playerHealth.totalCan"], win

panel, after = lines(sys.argv[2])[-2:]
assert panel["GameManager.gameWinMenu.active"] is True, panel
stars = 3 if panel["GameManager.finishTime"] <= 15 else 2 if panel["GameManager.finishTime"] <= 25 else 1
assert panel["GameManager.Stars.active"] == [k < stars for k in range(3)], panel
assert json.load(open(sys.argv[3]))["sceneNumber"] == 2, "progress stored"
assert after["playerHealth.activeScene"] == 2, after
assert after["GameManager.currentLevel.text"] == "Level: 2", after
assert after["GameManager.scoreText.text"] == "SCORE: %d" % panel["GameManager.Score"], (panel, after)

over, back, end = lines(sys.argv[4])
assert over["GameManager.flag"] is False and over["GameManager.gameOverMenu.active"] is True, over
assert over["GameManager.continueGame.active"] is True, "the extra ball is offered"
assert over["playerHealth.remainingBall"] == 7 and over["playerHealth.canCount"] == 0, over
assert back["GameManager.flag"] is True and back["GameManager.gameOverMenu.active"] is False, back
assert back["playerHealth.remainingBall"] == 6 and back["playerHealth.scoreCount"] == 1, back
spot = [b["position"] for b in back["scene"] if b["path"] == "Ball"]
assert any(abs(p[0]) < 0.05 and abs(p[1] - 1.17) < 0.05 and abs(p[2] + 2) < 0.05 for p in spot), spot
assert end["playerHealth.canCount"] > 0 and end["GameManager.flag"] is True, end
PY
