#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Game-screen figures of the game in a real terminal (tmux, 80 x 25):
#   - bytes sent to the terminal for one animated move (the human's e2e4, from its Enter to the
#     start of the computer's turn: the field's last echo, the blanked prompt rows and the flicker),
#   - bytes sent for a board redrawn by "Start A New Game" after two moves (ncurses sends only the
#     cells that changed), and for the whole board coming back after the blank principal-variation page,
#   - CPU time used while the game waits ten seconds for a key: in the main menu, in the move field
#     and in mouse entry.
# Usage: bash benchmarks/game_screen_bench.sh [BUILD_DIR]   (from the project root)
set -u
BUILD_DIR="${1:-build}"
source "$(dirname "$0")/../tests/e2e/lib/tmux.sh"
GAME="$(realpath "$BUILD_DIR/ochess")"
[[ -x "$GAME" ]] || { echo "no game at $GAME" >&2; exit 1; }
LOG="$TMUX_WORK/typescript"
CLK_TCK=$(getconf CLK_TCK)

log_size() { tmux_log_size "$LOG"; }
wait_quiet() { tmux_wait_quiet "$LOG" 0.3; }

game_pid() {
    local shell_pid script_pid
    shell_pid="$(tmux_cmd display-message -p -t 0 '#{pane_pid}')"
    script_pid="$(pgrep -P "$shell_pid" -x script | head -1)"
    pgrep -P "$script_pid" -x ochess | head -1
}

# cpu_ticks PID: user plus system time of the process, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# idle_cpu LABEL: CPU milliseconds used in ten seconds of waiting.
idle_cpu() {
    local pid before after
    pid="$(game_pid)"
    before=$(cpu_ticks "$pid")
    sleep 10
    after=$(cpu_ticks "$pid")
    echo "CPU while waiting 10 s $1: $(((after - before) * 1000 / CLK_TCK)) ms"
}

menu_home() { tmux_keys Home; }

tmux_start 80 25 env TERM=xterm-256color script -q -f -c "$GAME" "$LOG"
tmux_wait_for "Hit Any Key To Continue ..." 10
tmux_keys Space
tmux_wait_for "Go To Secondary Menu" 10
wait_quiet
idle_cpu "in the main menu"

# Typed entry, and no thinking display, so that the computer's turn starts with "It's My Move.".
tmux_keys Home Up Enter
tmux_wait_for "Secondary Menu" 5
tmux_keys Home Down Down Down Down Down Enter         # Toggle Show Thinking Process
tmux_wait_for "Secondary Menu" 5
tmux_keys Home Down Down Down Down Down Down Down Down Enter  # Select Input Method
tmux_wait_for "Select Input Type" 5
tmux_keys Home Down Enter                             # Algebraic Entry
tmux_wait_for "Secondary Menu" 5
tmux_keys Home Enter
tmux_wait_for "Main Menu" 5
tmux_keys Home Down Down Down Enter                   # Make A Move
tmux_wait_for "Enter Your Move:" 5
tmux_type "e2e4"
wait_quiet
idle_cpu "in the move field"
start=$(log_size)
tmux_keys Enter
# The book answers at once, so the turn's first line is looked for in the typescript, not on the screen.
offset=""
for ((i = 0; i < 200 && ${#offset} == 0; i++)); do
    sleep 0.05
    offset=$(tail -c +"$((start + 1))" "$LOG" | grep -boa "It's My Move." | head -1 | cut -d: -f1)
done
echo "bytes to the terminal for one animated move (e2e4): $offset"
tmux_wait_for "Enter Your Move:" 60
tmux_type "m"
tmux_keys Enter
tmux_wait_for "Main Menu" 5
wait_quiet

# A menu redraw alone: Esc chooses the first item (a silent toggle) and the menu is drawn again.
start=$(log_size)
tmux_keys Escape
sleep 0.5
wait_quiet
menu_bytes=$(($(log_size) - start))
tmux_keys Escape                                      # toggled back
sleep 0.5
wait_quiet

tmux_keys Home Down Down Down Down Down Down Down Down Down Enter  # Start A New Game
tmux_wait_for "New Game ?" 5
wait_quiet
start=$(log_size)
tmux_keys y
sleep 0.5
wait_quiet
new_game_bytes=$(($(log_size) - start))
echo "bytes to the terminal for New Game after two moves: $new_game_bytes (a menu redraw alone: $menu_bytes)"

# The principal-variation page blanks the whole screen; closing it brings the board back complete.
tmux_keys Home Up Enter
tmux_wait_for "Secondary Menu" 5
tmux_keys Home Up Enter                               # Show Principal Variation
tmux_wait_for "PRINCIPAL VARIATION" 5
wait_quiet
start=$(log_size)
tmux_keys Space
tmux_wait_for "Secondary Menu" 5
wait_quiet
echo "bytes to the terminal for the whole board and panel coming back after a blank page: $(($(log_size) - start))"
tmux_keys Home Enter
tmux_wait_for "Main Menu" 5

# Mouse entry waits in pointer_or_key.
tmux_keys Home Up Enter
tmux_wait_for "Secondary Menu" 5
tmux_keys Home Down Down Down Down Down Down Down Down Enter
tmux_wait_for "Select Input Type" 5
tmux_keys Home Down Down Down Enter
tmux_wait_for "Secondary Menu" 5
tmux_keys Home Enter
tmux_wait_for "Main Menu" 5
tmux_keys Home Down Down Down Enter
tmux_wait_for "To Move With Mouse:" 5
wait_quiet
idle_cpu "in mouse entry"
