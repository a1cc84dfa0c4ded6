#!/usr/bin/env bash
# A new player's first run, from an empty data folder: the menu's play and level mode open the
# tutorial (build index 61); its script knocks all four cans off; the win's next button leads
# to level 1; home goes back to the menu, where level mode now shows the list with level 1 open
# and level 2 locked. It plays the shipped build list, where the tutorial sits at 61.
set -euo pipefail
tintoss=$1
repo=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
[ -n "${KEEP:-}" ] && trap - EXIT && echo "$tmp" >&2
# The tutorial keeps the level rules (its steps, the hand, the "NextCan" volume) at its place.
"$tintoss" check-scenes --scenes "$repo/scenes" > /dev/null
# The tutorial part is the stored script shifted to start once the tutorial has loaded.
{
  echo '0.30 click "PLAY"'
  echo '0.80 click "LEVELS"'
  echo '1.00 dump GameManager.currentLevelIndex howToPlayMenu.holder.active'
  grep -v '^#' "$repo/scenes/solutions/level_61.txt" | grep -v ' quit$' |
    awk 'NF { printf "%.2f", $1 + 1.0; $1 = ""; print }'
  echo '14.50 dump playerHealth.bonusStage playerHealth.AfterBonouseStage'
  echo '14.60 click "NEXT"'
  echo '15.50 dump GameManager.currentLevelIndex'
  echo '15.60 click GameManager.PauseGame'
  echo '16.00 click "HOME"'
  echo '17.00 click "PLAY"'
  echo '17.50 click "LEVELS"'
  echo '18.00 dump LevelSelect.progress LevelButton.levelTxt.text LevelButton.levelButton.interactable MainMenu.saveScene'
  echo '18.10 click "2"'
  echo '18.60 dump MainMenu.saveScene LevelSelect.levelContent.active'
  echo '18.70 quit'
} > "$tmp/first_play.txt"
"$tintoss" --headless --services off --seed 7 --scenes "$repo/scenes" --data-dir "$tmp/data" --script "$tmp/first_play.txt" \
  > "$tmp/out.jsonl" 2> "$tmp/err.txt" || { cat "$tmp/err.txt" >&2; exit 1; }
python3 - "$tmp/out.jsonl" <<'PY'
import json, sys
d = [json.loads(l) for l in open(sys.argv[1])]
assert d[0]["GameManager.currentLevelIndex"] == 61 and d[0]["howToPlayMenu.holder.active"] is True, d[0]
win = d[1]
assert win["playerHealth.canCount"] == 4 and win["GameManager.gameWinMenu.active"] is True, win
assert d[2] == {**d[2], "playerHealth.bonusStage": True, "playerHealth.AfterBonouseStage": 1}, d[2]
assert d[3]["GameManager.currentLevelIndex"] == 1, d[3]
menu = d[4]
assert menu["LevelSelect.progress"] == 1 and menu["LevelButton.levelTxt.text"] == "1", menu
assert menu["LevelButton.levelButton.interactable"] is True and menu["MainMenu.saveScene"] == 1, menu
# Level 2 is locked: its press did nothing, the menu is still there.
assert d[5]["MainMenu.saveScene"] == 1 and d[5]["LevelSelect.levelContent.active"] is True, d[5]
PY
