#!/usr/bin/env bash
# Each bad command line ends the game before it starts, with exit code 2 and one line on
# stderr that names the option and the value; nothing is written anywhere.
set -uo pipefail
tintoss=$1
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
echo "not a folder" > "$tmp/afile"
scene=$here/fixtures/throw_scene.json
failed=0
# expected part of the line | the arguments
while IFS='|' read -r expect args; do
  [ -z "$expect" ] && continue
  eval "set -- $args"
  (cd "$tmp" && "$tintoss" "$@" > "$tmp/out.txt" 2> "$tmp/err.txt")
  code=$?
  lines=$(grep -cv "XDG_RUNTIME_DIR\|no audio device" "$tmp/err.txt")
  if [ "$code" -ne 2 ] || [ "$lines" -ne 1 ] || ! grep -qF -- "$expect" "$tmp/err.txt"; then
    echo "tintoss $args: exit $code, expected 2 and one line with \"$expect\"; stderr:" >&2
    cat "$tmp/err.txt" >&2
    failed=1
  fi
done <<CASES
--frames takes a whole number|--headless --frames abc --scene $scene
unknown option "--sceen"|--headless --sceen 3
option --audio-out needs a value|--headless --frames 1 --scene $scene --audio-out --headless
option --data-dir needs a value|--data-dir --headless --frames 1 --scene $scene
--data-dir $tmp/afile: |--headless --frames 1 --scene $scene --data-dir $tmp/afile
--data-dir $tmp/afile/data: |--headless --frames 1 --scene $scene --data-dir $tmp/afile/data
--screenshot $tmp/none/shot.png: |--frames 1 --scene $scene --screenshot $tmp/none/shot.png
--screenshot $tmp/afile/shot.png: |--frames 1 --scene $scene --screenshot $tmp/afile/shot.png
--screenshot needs a frame to show: not --frames 0|--frames 0 --scene $scene --screenshot $tmp/shot.png
--screenshot needs a window|--headless --frames 1 --scene $scene --screenshot $tmp/shot.png
$tmp/build.json: no build list|--headless --frames 1 --scenes $tmp --scene 3
$tmp/build.json: no build list|--headless --frames 1 --scenes $tmp --scene MainMenu
check-scenes: option --scenes needs a value|check-scenes --scenes
check-scenes: unknown argument "extra"|check-scenes extra
tintoss solve: option --out needs a value|solve --levels 1 --out --fresh
tintoss solve: option --scenes needs a value|solve --levels 1 --scenes --fresh
tintoss solve: --jobs takes a number|solve --levels 1 --jobs 0
tintoss solve: unknown option "--bogus"|solve --levels 1 --bogus
CASES
if ls -A "$tmp" | grep -qv '^afile$\|^out.txt$\|^err.txt$'; then
  echo "a bad command line left files behind:" >&2
  ls -A "$tmp" >&2
  failed=1
fi
exit $failed
