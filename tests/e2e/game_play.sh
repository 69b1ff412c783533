#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Playing in a real terminal of 80 x 25: typed entry of e2e4 shows the pawn on e4 and the computer's
# move line with its score and counters; mouse entry by SGR 1006 clicks on d2 and d4 plays d2d4.
set -u
BUILD_DIR="${1:-build}"
source "$(dirname "$0")/lib/tmux.sh"
source "$(dirname "$0")/lib/game.sh"

# With xterm's terminfo ncurses decodes the raw SGR mouse sequences written into the pane.
tmux_start 80 25 env TERM=xterm-256color "$GAME"
game_to_main_menu
# One second a move: the computer's replies out of the book never take the start-up level's minutes.
game_set_seconds_per_move 1

# make_a_move: the main menu's fourth item.
make_a_move() {
    game_main_menu_item 3
}

game_select_input 1
make_a_move
tmux_wait_for "Enter Your Move:" "$GAME_SCREEN_LIMIT"
tmux_expect_text_at 10 54 "To Move Algebraically:"
tmux_type "e2e4"
tmux_keys Enter
tmux_wait_for "My Move:" "$GAME_MOVE_LIMIT"
# The move entry comes back once the computer's move is wholly shown.
tmux_wait_for "Enter Your Move:" "$GAME_SCREEN_LIMIT"
# e4: rows 12 to 14, columns 25 to 30; the pawn's picture in its columns 26 to 28.
tmux_expect_text_at 12 26 " P "
tmux_expect_text_at 13 26 "╔╧╗"
tmux_expect_text_at 18 26 "▓▓▓"
tmux_expect_row 3 ""
line3="$(tmux_row 3)"
[[ "${line3:50}" =~ ^"My Move: "(Pawn  |Knight|Bishop|Rook  |Queen |King  )" From "[a-h][1-8]" To "[a-h][1-8]"." ]] ||
    tmux_fail "row 3 holds \"${line3:50}\""
line4="$(tmux_row 4)"
[[ "${line4:50}" =~ ^"Score = "-?[0-9]+"." ]] || tmux_fail "row 4 holds \"${line4:50}\""
line5="$(tmux_row 5)"
[[ "${line5:50}" =~ ^"N="[0-9]+"  E="[0-9]+"  R="[0-9]+ ]] || tmux_fail "row 5 holds \"${line5:50}\""
tmux_type "m"
tmux_keys Enter
tmux_wait_for "Main Menu" "$GAME_SCREEN_LIMIT"

# Mouse entry: a press and a release on the middle cell of d2 (row 19, column 21), then of d4
# (row 13, column 21); SGR coordinates count from 1.
game_select_input 3
make_a_move
tmux_wait_for "To Move With Mouse:" "$GAME_SCREEN_LIMIT"
tmux_type $'\e[<0;22;20M'
tmux_type $'\e[<0;22;20m'
tmux_wait_for "Your Move Is: d2" "$GAME_SCREEN_LIMIT"
tmux_type $'\e[<0;22;14M'
tmux_type $'\e[<0;22;14m'
tmux_wait_for "Your Move Is: d2d4" "$GAME_SCREEN_LIMIT"
# The computer's turn clears the panel; its move shown, the mouse instructions come back.
tmux_wait_gone "Your Move Is: d2d4" "$GAME_MOVE_LIMIT"
tmux_wait_for "To Move With Mouse:" "$GAME_MOVE_LIMIT"
tmux_expect_text_at 12 20 " P "
tmux_expect_text_at 19 20 "▒▒▒"
tmux_keys Escape
tmux_wait_for "Main Menu" "$GAME_SCREEN_LIMIT"

game_quit
echo "PASS game_play"
