#!/usr/bin/env bash
# Without a display the windowed game says so on one line and exits 1, instead of running on in
# a window nobody sees; SDL's offscreen driver still runs when it is asked for by name, and a
# headless run needs no display at all.
set -euo pipefail
tintoss=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# run [VAR=VALUE] GAME [OPTION...]: the game with no display (and SDL_VIDEODRIVER only as given).
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$tmp" "$@" --frames 3 \
          --data-dir "$tmp/data" --config-dir "$tmp/config"; }
code=0
run "$tintoss" > /dev/null 2> "$tmp/err.txt" || code=$?
[ "$code" -eq 1 ] || { cat "$tmp/err.txt"; echo "exit code $code, not 1"; exit 1; }
grep -q "^tintoss: .*display" "$tmp/err.txt" || { cat "$tmp/err.txt"; echo "no line that says there is no display"; exit 1; }
run SDL_VIDEODRIVER=offscreen "$tintoss" > /dev/null 2> "$tmp/err.txt" || {
  code=$?
  # An SDL built without the offscreen driver says so itself; that is no fault of the game.
  grep -qi "offscreen\|not available" "$tmp/err.txt" && exit 0
  cat "$tmp/err.txt"; echo "asked for by name, the offscreen driver failed with $code"; exit 1; }
run "$tintoss" --headless > /dev/null 2>&1
