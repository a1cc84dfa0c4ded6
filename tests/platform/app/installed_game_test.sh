#!/usr/bin/env bash
# `cmake --install` into a fresh prefix gives a game that runs from there alone: level 1 plays
# headless with every sound found, the installed scenes pass the checker, and a copy of the
# binary away from any data root does not fall back on the source tree that built it; it finds
# its data again when told with --data-root or TINTOSS_DATA_ROOT.
set -uo pipefail
cmake=$1
build=$2
version=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0
fail() { echo "$*" >&2; failed=1; }
# The game's own settings must not leak in from the environment running the tests.
unset TINTOSS_DATA_ROOT TINTOSS_SOUNDS
export XDG_DATA_HOME=$tmp/xdg

prefix=$tmp/prefix
if ! "$cmake" --install "$build" --prefix "$prefix" > "$tmp/install.txt" 2>&1; then
  cat "$tmp/install.txt" >&2
  echo "cmake --install failed" >&2
  exit 1
fi
game=$prefix/bin/tintoss
[ -x "$game" ] || fail "no $game"
for f in share/tintoss/scenes/build.json share/tintoss/assets/sounds/canHit.wav \
         share/tintoss/assets/pictures/index.txt \
         share/tintoss/assets/icon.png share/applications/tintoss.desktop \
         share/icons/hicolor/scalable/apps/tintoss.svg share/metainfo/com.tintoss.TinToss.metainfo.xml \
         share/man/man6/tintoss.6 share/doc/tintoss/LICENSE; do
  [ -s "$prefix/$f" ] || fail "not installed: $f"
done

# The desktop's files: each accepted by its own validator, all of one version.
desktop-file-validate "$prefix/share/applications/tintoss.desktop" > "$tmp/v.txt" 2>&1 ||
  { fail "desktop-file-validate refuses the menu entry:"; cat "$tmp/v.txt" >&2; }
# validate-tree checks the metainfo together with the menu entry it launches.
appstreamcli validate-tree --no-net --strict "$prefix" > "$tmp/v.txt" 2>&1 ||
  { fail "appstreamcli refuses the installed metainfo:"; cat "$tmp/v.txt" >&2; }
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/com.tintoss.TinToss.metainfo.xml" ||
  fail "the metainfo's release is not $version"
LC_ALL=C MANWIDTH=80 man --warnings -l "$prefix/share/man/man6/tintoss.6" > "$tmp/man.txt" 2> "$tmp/man-err.txt"
# (A machine without the locale its environment names says so; that is no fault of the page.)
grep -v "set the locale" "$tmp/man-err.txt" > "$tmp/v.txt"
if [ -s "$tmp/v.txt" ] || ! grep -q "Tin Toss $version" "$tmp/man.txt" || ! grep -q -- "--data-root" "$tmp/man.txt"; then
  fail "man -l does not render the manual page of $version cleanly:"
  cat "$tmp/v.txt" >&2
fi
# The manual describes each option and variable that --help lists.
for word in $("$prefix/bin/tintoss" --help | grep -oE -- '^  (-h, )?--[a-z-]+|^  [A-Z_]{6,}' | sed 's/^ *\(-h, \)\?//'); do
  grep -qF -- "$word" "$tmp/man.txt" || fail "the manual page does not describe $word"
done
[ "$("$prefix/bin/tintoss" --version)" = "tintoss $version" ] || fail "tintoss --version: $("$prefix/bin/tintoss" --version)"
# Each PNG icon is a PNG of its folder's size.
for size in 16 22 24 32 48 64 128 256 512; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/tintoss.png
  got=$(python3 -c 'import struct,sys
d=open(sys.argv[1],"rb").read(24)
print("%dx%d" % struct.unpack(">II", d[16:24]) if d[:8] == b"\x89PNG\r\n\x1a\n" else "not a PNG")' "$png" 2>&1)
  [ "$got" = "${size}x${size}" ] || fail "$png: $got"
done

# Every picture the build drew (its index names them), installed.
while read -r picture; do
  [ -s "$prefix/share/tintoss/assets/pictures/$picture" ] || fail "not installed: the picture $picture"
done < "$build/assets/pictures/index.txt"

# Level 1 headless, started from an unrelated folder.
mkdir -p "$tmp/elsewhere"
(cd "$tmp/elsewhere" && "$game" --headless --frames 30 --scene 1 --data-dir "$tmp/data" > "$tmp/out.txt" 2> "$tmp/err.txt")
code=$?
[ "$code" -eq 0 ] || fail "installed game, level 1: exit $code"
if grep -q "silent\|cannot open" "$tmp/err.txt"; then
  fail "installed game, level 1: a sound was not found:"
  cat "$tmp/err.txt" >&2
fi
(cd "$tmp/elsewhere" && "$game" check-scenes > "$tmp/check.txt" 2>&1) || { fail "installed check-scenes failed:"; cat "$tmp/check.txt" >&2; }
grep -q "scenes OK" "$tmp/check.txt" || fail "installed check-scenes did not report: $(cat "$tmp/check.txt")"

# In a window (the suite runs under xvfb-run) it finds its icon too.
if [ -n "${DISPLAY:-}" ]; then
  (cd "$tmp/elsewhere" && "$game" --frames 3 --scene 1 --window 320x180 --data-dir "$tmp/data" > /dev/null 2> "$tmp/err.txt")
  code=$?
  # (Nor a picture it would have to draw itself.)
  if [ "$code" -ne 0 ] || grep -q "window icon\|silent\|cannot open\|picture" "$tmp/err.txt"; then
    fail "installed game in a window: exit $code; stderr:"
    cat "$tmp/err.txt" >&2
  fi
fi

# A lone copy of the binary: no data root next to it, and the source tree is not one either.
mkdir -p "$tmp/lone"
cp "$prefix/bin/tintoss" "$tmp/lone/tintoss"
(cd "$tmp/elsewhere" && "$tmp/lone/tintoss" --headless --frames 1 --scene 1 --data-dir "$tmp/data" > /dev/null 2> "$tmp/err.txt")
code=$?
[ "$code" -eq 2 ] || fail "a binary without data: exit $code, expected 2"
grep -q "$tmp/lone/scenes/build.json" "$tmp/err.txt" || { fail "a binary without data should name where it looked:"; cat "$tmp/err.txt" >&2; }
for how in option env "option over env"; do
  if [ "$how" = option ]; then
    (cd "$tmp/elsewhere" && "$tmp/lone/tintoss" --data-root="$prefix/share/tintoss" --headless --frames 5 --scene 1 --data-dir "$tmp/data" > /dev/null 2> "$tmp/err.txt")
  elif [ "$how" = "option over env" ]; then
    (cd "$tmp/elsewhere" && TINTOSS_DATA_ROOT=$tmp/nowhere "$tmp/lone/tintoss" --data-root "$prefix/share/tintoss" --headless --frames 5 --scene 1 --data-dir "$tmp/data" > /dev/null 2> "$tmp/err.txt")
  else
    (cd "$tmp/elsewhere" && TINTOSS_DATA_ROOT=$prefix/share/tintoss "$tmp/lone/tintoss" --headless --frames 5 --scene 1 --data-dir "$tmp/data" > /dev/null 2> "$tmp/err.txt")
  fi
  code=$?
  if [ "$code" -ne 0 ] || grep -q "silent\|cannot open" "$tmp/err.txt"; then
    fail "a binary given its data root by $how: exit $code; stderr:"
    cat "$tmp/err.txt" >&2
  fi
done
exit $failed
