#!/bin/bash
# Playing in a real terminal of 80 x 25: typed entry of e2e4 shows the pawn on e4 and the computer's
# move line with its score and counters; mouse entry by SGR 1006 clicks on d2 and d4 plays d2d4.
set -u
BUILD_DIR="${1:-build}"
source "$(dirname "$0")/lib/tmux.sh"
GAME="$(realpath "$BUILD_DIR/ochess")"
[[ -x "$GAME" ]] || { echo "FAIL: no game at $GAME" >&2; exit 1; }

# With xterm's terminfo ncurses decodes the raw SGR mouse sequences written into the pane.
tmux_start 80 25 env TERM=xterm-256color "$GAME"
tmux_wait_for "Hit Any Key To Continue ..." 10
tmux_keys Space
tmux_wait_for "Main Menu" 10

# select_input N: Secondary Menu > Select Input Method > item N (1 Algebraic, 2 Cursor, 3 Mouse).
select_input() {
    tmux_keys Home Up Enter
    tmux_wait_for "Secondary Menu" 5
    tmux_keys Down Down Down Down Down Down Down Down Enter
    tmux_wait_for "Select Input Type" 5
    tmux_keys Home
    for ((i = 0; i < $1; i++)); do tmux_keys Down; done
    tmux_keys Enter
    tmux_wait_for "Secondary Menu" 5
    tmux_keys Home Enter
    tmux_wait_for "Main Menu" 5
}

# make_a_move: the main menu's fourth item.
make_a_move() {
    tmux_keys Home Down Down Down Enter
}

select_input 1
make_a_move
tmux_wait_for "Enter Your Move:" 5
tmux_expect_text_at 10 54 "To Move Algebraically:"
tmux_type "e2e4"
tmux_keys Enter
tmux_wait_for "My Move:" 30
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
tmux_wait_for "Enter Your Move:" 10
tmux_type "m"
tmux_keys Enter
tmux_wait_for "Main Menu" 5

# Mouse entry: a press and a release on the middle cell of d2 (row 19, column 21), then of d4
# (row 13, column 21); SGR coordinates count from 1.
select_input 3
make_a_move
tmux_wait_for "To Move With Mouse:" 5
tmux_type $'\e[<0;22;20M'
tmux_type $'\e[<0;22;20m'
tmux_wait_for "Your Move Is: d2" 5
tmux_type $'\e[<0;22;14M'
tmux_type $'\e[<0;22;14m'
tmux_wait_for "Your Move Is: d2d4" 5
# The computer's turn clears the panel; its move shown, the mouse instructions come back.
tmux_wait_gone "Your Move Is: d2d4" 30
tmux_wait_for "To Move With Mouse:" 30
tmux_expect_text_at 12 20 " P "
tmux_expect_text_at 19 20 "▒▒▒"
tmux_keys Escape
tmux_wait_for "Main Menu" 5

tmux_keys Home Down Down Down Down Down Enter
tmux_wait_for "Exit To DOS ? Confirm (Y/N)" 5
tmux_keys y
status="$(tmux_wait_exit 10)"
[[ "$status" == 0 ]] || tmux_fail "exit status $status, expected 0"
echo "PASS game_play"
