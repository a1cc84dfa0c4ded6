#!/usr/bin/env bash
# Full screen where no window manager carries the switch out (Xvfb, a bare X server): the game
# keeps drawing into the window it has, and the F11 toggle does the same, instead of the X server
# ending it. The picture is the window's real size.
set -euo pipefail
tintoss=$1
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$tintoss" --fullscreen --window 320x180 --frames 5 --data-dir "$tmp/data" --scene "$here/fixtures/throw_scene.json" \
  --screenshot "$tmp/shot.png" 2> "$tmp/err.txt" || {
  cat "$tmp/err.txt" >&2
  exit 1
}
python3 - "$tmp/shot.png" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
width, height = struct.unpack(">II", data[16:24])
assert width > 0 and height > 0, (width, height)
PY
