#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up figures of the game in a real terminal (tmux, 80 x 25):
#   - milliseconds from the start of the process to the title page on the screen,
#   - bytes sent to the terminal for the title page, for the whole start-up screen (title lines,
#     board, main menu) and for one move of the menu bar,
#   - peak resident memory of the process at the main menu.
# Usage: bash benchmarks/startup_bench.sh [BUILD_DIR] [RUNS]   (from the project root)
set -u
BUILD_DIR="${1:-build}"
RUNS="${2:-5}"
source "$(dirname "$0")/../tests/e2e/lib/tmux.sh"
GAME="$(realpath "$BUILD_DIR/ochess")"
[[ -x "$GAME" ]] || { echo "no game at $GAME" >&2; exit 1; }
LOG="$TMUX_WORK/typescript"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
log_size() { tmux_log_size "$LOG"; }
wait_quiet() { tmux_wait_quiet "$LOG" 0.2; }

game_pid() {
    local shell_pid
    shell_pid="$(tmux_cmd display-message -p -t 0 '#{pane_pid}')"
    # The pane runs run.sh, which runs script, which runs the game.
    local script_pid
    script_pid="$(pgrep -P "$shell_pid" -x script | head -1)"
    pgrep -P "$script_pid" -x ochess | head -1
}

total_ms=0
for ((run = 1; run <= RUNS; ++run)); do
    rm -f "$LOG"
    start=$(now_ms)
    tmux_start 80 25 script -q -f -c "$GAME" "$LOG"
    tmux_wait_for "Version 3.80" 10
    ms=$(($(now_ms) - start))
    total_ms=$((total_ms + ms))
    echo "run $run: title page after $ms ms"
    if ((run == RUNS)); then
        wait_quiet
        title_bytes=$(log_size)
        tmux_keys Space
        tmux_wait_for "Go To Secondary Menu" 10
        wait_quiet
        menu_bytes=$(log_size)
        tmux_keys Down
        sleep 0.3
        wait_quiet
        bar_bytes=$(log_size)
        pid="$(game_pid)"
        peak_kb="$(awk '/VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null)"
    fi
    tmux_cmd kill-server >/dev/null 2>&1
    sleep 0.1
done

# The typescript starts with a header line of its own; count from the end of that line.
header=$(head -1 "$LOG" 2>/dev/null | grep -c '^Script started' || true)
echo "title page: mean $((total_ms / RUNS)) ms over $RUNS runs (tmux polling every 50 ms)"
echo "bytes to the terminal: title page $title_bytes (typescript header line included: $header)"
echo "bytes to the terminal: title lines, board and main menu $((menu_bytes - title_bytes))"
echo "bytes to the terminal: one move of the menu bar $((bar_bytes - menu_bytes))"
echo "peak resident memory at the main menu: ${peak_kb:-?} kB"
