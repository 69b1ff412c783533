#!/bin/bash
# Boxes that stay up for a few seconds in a real terminal of 80 x 25: the "Illegal Move." box must
# be on the screen while the game waits, a window made too small meanwhile shows the notice at once,
# and the game is repainted as soon as the window fits again. The printer's failure line stays
# readable before the main menu comes back.
set -u
BUILD_DIR="${1:-build}"
source "$(dirname "$0")/lib/tmux.sh"
GAME="$(realpath "$BUILD_DIR/ochess")"
[[ -x "$GAME" ]] || { echo "FAIL: no game at $GAME" >&2; exit 1; }

# No print spooler for this test: the printed listing fails.
tmux_start 80 25 env -u PRINTER -u LPDEST CUPS_SERVER=/nonexistent/cups.sock TERM=xterm-256color "$GAME"
tmux_wait_for "Hit Any Key To Continue ..." 10
tmux_keys Space
tmux_wait_for "Main Menu" 10

# Secondary Menu > Select Input Method > Algebraic Entry, back to the main menu.
tmux_keys Home Up Enter
tmux_wait_for "Secondary Menu" 5
tmux_keys Home Down Down Down Down Down Down Down Down Enter
tmux_wait_for "Select Input Type" 5
tmux_keys Home Down Enter
tmux_wait_for "Secondary Menu" 5
tmux_keys Home Enter
tmux_wait_for "Main Menu" 5

# Make A Move, then a text that names no move: the box shows for its two seconds.
tmux_keys Home Down Down Down Enter
tmux_wait_for "Enter Your Move:" 5
tmux_type "zz"
tmux_keys Enter
tmux_wait_for "║Illegal Move.║" 2
# The box stays up for about two and a half seconds (its tones, then two seconds). A resize within
# them is seen during the wait: the box comes back with the repaint, before it is taken down.
tmux_resize 80 24
tmux_wait_for "at least 80 columns and 25 lines" 3
tmux_resize 80 25
tmux_wait_for "Move Instructions" 2
tmux_screen | grep -qF "║Illegal Move.║" || tmux_fail "the box was not repainted while it was up"
tmux_wait_gone "║Illegal Move.║" 4
tmux_wait_for "Enter Your Move:" 2
tmux_expect_text_at 10 54 "To Move Algebraically:"
tmux_type "m"
tmux_keys Enter
tmux_wait_for "Main Menu" 5

# Print Move History > Print To Printer without a printer.
tmux_keys Home Down Down Down Down Enter
tmux_wait_for "Select Print Media" 5
tmux_keys Home Down Enter
tmux_wait_for "Printer Error." 3
sleep 1
tmux_expect_text_at 21 50 "Printer Error."
tmux_wait_gone "Printer Error." 5
tmux_wait_for "Main Menu" 2

# Quit Chess, confirmed.
tmux_keys Home Down Down Down Down Down Enter
tmux_wait_for "Exit To DOS ? Confirm (Y/N)" 5
tmux_keys y
status="$(tmux_wait_exit 5)"
[[ "$status" == 0 ]] || tmux_fail "exit status $status"
echo "PASS"
