#!/bin/sh
# The processor time the windowed game takes while the player leaves a menu alone: the main
# menu's mode panel (nothing on it moves) for SECONDS seconds after it has settled, read from
# the process's own accounting (/proc/PID/stat, user + system). Needs a display:
#   xvfb-run -a -s "-screen 0 1920x1080x24" bench/idle_menu/idle_menu.sh [build/tintoss] [SECONDS]
# Prints the share of one processor, last line "idle_menu_cpu: P %".
set -eu
game=${1:-build/tintoss}
seconds=${2:-10}
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
# The first panel's play button pulses for ever; the mode panel has nothing that moves.
printf '0.3 click MainMenu.SelectMode(false)\n' >"$work/open.txt"
XDG_CONFIG_HOME="$work/config" "$game" --data-dir "$work/data" --window 1280x720 --script "$work/open.txt" \
  >/dev/null 2>&1 &
pid=$!
sleep 3
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep "$seconds"
after=$(ticks)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" 'BEGIN { printf "idle_menu_cpu: %.1f %%\n", 100 * t / hz / s }'
