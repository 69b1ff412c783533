#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Boxes that stay up for a few seconds in a real terminal of 80 x 25: the "Illegal Move." box must
# be on the screen while the game waits, a window made too small meanwhile shows the notice at once,
# and the game is repainted as soon as the window fits again. The printer's failure line stays
# readable before the main menu comes back.
set -u
BUILD_DIR="${1:-build}"
source "$(dirname "$0")/lib/tmux.sh"
source "$(dirname "$0")/lib/game.sh"

# No print spooler for this test: the printed listing fails.
tmux_start 80 25 env -u PRINTER -u LPDEST CUPS_SERVER=/nonexistent/cups.sock TERM=xterm-256color "$GAME"
game_to_main_menu
game_set_seconds_per_move 1
game_select_input 1

# Make A Move, then a text that names no move: the box shows for its two seconds.
game_main_menu_item 3
tmux_wait_for "Enter Your Move:" "$GAME_SCREEN_LIMIT"
tmux_type "zz"
tmux_keys Enter
tmux_wait_for "║Illegal Move.║" "$GAME_SCREEN_LIMIT"
# The box stays up for about two and a half seconds (its tones, then two seconds). A resize within
# them is seen during the wait: the box comes back with the repaint, before it is taken down.
tmux_resize 80 24
tmux_wait_for "at least 80 columns and 25 lines" "$GAME_SCREEN_LIMIT"
tmux_resize 80 25
tmux_wait_for "Move Instructions" "$GAME_SCREEN_LIMIT"
tmux_screen | grep -qF "║Illegal Move.║" || tmux_fail "the box was not repainted while it was up"
tmux_wait_gone "║Illegal Move.║" "$GAME_SCREEN_LIMIT"
tmux_wait_for "Enter Your Move:" "$GAME_SCREEN_LIMIT"
tmux_expect_text_at 10 54 "To Move Algebraically:"
tmux_type "m"
tmux_keys Enter
tmux_wait_for "Main Menu" "$GAME_SCREEN_LIMIT"

# Print Move History > Print To Printer without a printer.
game_main_menu_item 4
tmux_wait_for "Select Print Media" "$GAME_SCREEN_LIMIT"
tmux_keys Home Down Enter
tmux_wait_for "Printer Error." "$GAME_SCREEN_LIMIT"
sleep 1
tmux_expect_text_at 21 50 "Printer Error."
tmux_wait_gone "Printer Error." "$GAME_SCREEN_LIMIT"
tmux_wait_for "Main Menu" "$GAME_SCREEN_LIMIT"

game_quit
echo "PASS"
