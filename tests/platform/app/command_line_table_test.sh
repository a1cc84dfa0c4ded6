#!/usr/bin/env bash
# The command line of the game and of each command, end to end: what each line prints, where,
# and its exit code. --help prints on stdout and exits 0 with nothing on stderr; bad input exits
# 2 with one line on stderr naming the option and the value, and nothing on stdout; values are
# given as the next word or after '=', and "--" ends the options.
set -uo pipefail
tintoss=$1
version=$2
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
unset TINTOSS_DATA_ROOT
scene=$here/fixtures/throw_scene.json
failed=0
# exit code | what stdout (0) or stderr (2) holds | the arguments
while IFS='|' read -r want expect args; do
  [ -z "$want" ] && continue
  eval "set -- $args"
  (cd "$tmp" && "$tintoss" "$@" > "$tmp/out.txt" 2> "$tmp/err.txt")
  code=$?
  grep -v "XDG_RUNTIME_DIR\|no audio device" "$tmp/err.txt" > "$tmp/err2.txt"
  if [ "$want" = 0 ]; then
    ok=1
    [ "$code" -eq 0 ] && [ ! -s "$tmp/err2.txt" ] && { [ -z "$expect" ] || grep -qF -- "$expect" "$tmp/out.txt"; } || ok=0
  else
    ok=1
    [ "$code" -eq "$want" ] && [ "$(wc -l < "$tmp/err2.txt")" -eq 1 ] && [ ! -s "$tmp/out.txt" ] &&
      grep -qF -- "$expect" "$tmp/err2.txt" || ok=0
  fi
  if [ $ok = 0 ]; then
    echo "tintoss $args: exit $code, expected $want with \"$expect\"; stdout:" >&2
    head -5 "$tmp/out.txt" >&2
    echo "stderr:" >&2
    cat "$tmp/err.txt" >&2
    failed=1
  fi
done <<CASES
0|usage: tintoss [OPTION...]|--help
0|--data-root DIR|-h
0|TINTOSS_DATA_ROOT|--headless --help
0|usage: tintoss check-scenes|check-scenes --help
0|usage: tintoss save show FILE|save --help
0|usage: tintoss save show FILE|save show --help
0|usage: tintoss solve|solve --help
0|usage: tintoss solve|solve --levels 1 --help
0|tintoss $version|--version
0||--headless --frames=2 --scene=$scene --data-dir=$tmp/data
0||--headless --frames 2 --scene $scene --data-dir $tmp/data --
0|scenes OK|check-scenes --scenes=$here/../../../scenes
0|scenes OK|--data-root $(dirname "$tintoss") check-scenes --
2|--frames takes a whole number of frames >= 0, not "abc"|--headless --frames=abc --scene $scene
2|option --frames needs a value|--headless --frames= --scene $scene
2|option --headless takes no value, not "yes"|--headless=yes --frames 1 --scene $scene
2|unexpected argument "--frames" after --|--headless -- --frames 1
2|unknown option "--sceen"|--sceen=3
2|option --data-root needs a value|--data-root --headless
2|$tmp/nowhere/scenes/prefabs/persistent.json: cannot open|--data-root=$tmp/nowhere --headless --frames=1 --scene=$scene --data-dir=$tmp/data
2|check-scenes: option --scenes needs a value|check-scenes --scenes=
2|check-scenes: unknown argument "extra"|check-scenes -- extra
2|tintoss solve: --jobs takes a number of processes from 1 to 256, not "0"|solve --levels=1 --jobs=0
2|tintoss solve: option --check takes no value|solve --levels 1 --check=yes
2|tintoss solve: unexpected argument "x" after --|solve --levels 1 -- x
2|tintoss solve: which levels?|solve --jobs 2
CASES

# solve's --jobs default is the processors this process may use, not the machine's count.
if command -v taskset > /dev/null; then
  taskset -c 0 "$tintoss" solve --help | grep -q "process may use, 1 here" ||
    { echo "solve --help under taskset -c 0 does not count 1 usable processor:" >&2; taskset -c 0 "$tintoss" solve --help >&2; failed=1; }
fi
exit $failed
