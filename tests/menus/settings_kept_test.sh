#!/usr/bin/env bash
# The settings screen as a player uses it, over two runs of the game: what is changed on it is
# in the settings file at once and on the screen again at the next start; a bad line of the file
# is said with its place and kept, the rest of the file is not lost; the effects volume and the
# sound switch agree (0 mutes, the volume is kept for when the sound comes back).
set -euo pipefail
tintoss=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/config"
printf '# my own note\nvibration=maybe\nsomeday=1\n' > "$tmp/config/settings.txt"
panel="Canvas/Settings Panel/Card/Switches"
cat > "$tmp/change.txt" <<TXT
0.30 click SettingsMenu.Open
0.50 slide SettingsMenu.effectsSlider 30
0.60 slide SettingsMenu.musicSlider 0
0.70 click $panel/Vibration/Switch
0.80 click $panel/Fps/Switch
0.90 click $panel/AimPreview/Switch
1.00 dump SettingsMenu.effectsText.text SettingsMenu.musicText.text Fps.frameRate
1.20 slide SettingsMenu.effectsSlider 0
1.30 dump SettingsMenu.effectsText.text
1.40 click SettingsMenu.Close
1.50 dump SettingsMenu.panel.active MainMenu.MainUI.active
1.60 quit
TXT
run() {
  "$tintoss" --headless --services off --frames 100000 --data-dir "$tmp/data" --config-dir "$tmp/config" --script "$1"
}
run "$tmp/change.txt" > "$tmp/first.jsonl" 2> "$tmp/first.err"
grep -q "$tmp/config/settings.txt:2: vibration=\"maybe\": vibration takes a whole number from 0 to 1; using 1" "$tmp/first.err" || {
  cat "$tmp/first.err"; echo "the bad line was not reported with its place"; exit 1; }
cp "$tmp/config/settings.txt" "$tmp/after_first.txt"
cat > "$tmp/look.txt" <<'TXT'
0.30 click SettingsMenu.Open
0.50 dump SettingsMenu.effectsSlider.value SettingsMenu.musicSlider.value SettingsMenu.vibrationToggle.isOn SettingsMenu.fpsToggle.isOn SettingsMenu.aimPreviewToggle.isOn MainMenu.soundToggle.isOn
0.60 slide SettingsMenu.effectsSlider 55
0.70 dump SettingsMenu.effectsText.text MainMenu.soundToggle.isOn
0.80 quit
TXT
run "$tmp/look.txt" > "$tmp/second.jsonl" 2>/dev/null
python3 - "$tmp" <<'PY'
import json, sys
tmp = sys.argv[1]
def lines(name):
    out = [json.loads(l) for l in open(tmp + name)]
    for d in out:
        d.pop("t", None)
    return out
first, second = lines("/first.jsonl"), lines("/second.jsonl")
assert first[0]["SettingsMenu.effectsText.text"] == "30%", first
assert first[0]["SettingsMenu.musicText.text"] == "0%", first
assert "Fps.frameRate" in first[0], first  # the frame-rate box came up with its switch
assert first[1]["SettingsMenu.effectsText.text"] == "0%", first
assert first[2] == {"SettingsMenu.panel.active": False, "MainMenu.MainUI.active": True}, first
settings = open(tmp + "/after_first.txt").read().splitlines()
# The bad line is replaced in its place by the value set; the note and the unknown key stay.
assert settings[1:4] == ["# my own note", "vibration=0", "someday=1"], settings
for line in ["effectsVolume=30", "musicVolume=0", "fps=1", "aimPreview=0"]:
    assert line in settings, (line, settings)
# The next start: the sound is off, so the effects slider reads 0; the rest as left.
assert second[0] == {"SettingsMenu.effectsSlider.value": 0, "SettingsMenu.musicSlider.value": 0,
                     "SettingsMenu.vibrationToggle.isOn": False, "SettingsMenu.fpsToggle.isOn": True,
                     "SettingsMenu.aimPreviewToggle.isOn": False,
                     "MainMenu.soundToggle.isOn": True}, second  # the volume at 0 turned the sound off
assert second[1]["SettingsMenu.effectsText.text"] == "55%", second
assert "effectsVolume=55" in open(tmp + "/config/settings.txt").read().splitlines()
assert second[1]["MainMenu.soundToggle.isOn"] is False, second  # moving it up turned the sound back on
PY
