#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Typing a move while the computer thinks on the human's time: the key that ends the thinking is
# taken by it ("Hit Any Key To Enter Move."), the keys typed once the entry is up reach the entry
# field from the first one on, and Enter plays the move.
set -u
BUILD_DIR="${1:-build}"
source "$(dirname "$0")/lib/tmux.sh"
source "$(dirname "$0")/lib/game.sh"

# wait_for_either A B: waits until A or B is on the screen and prints which one came.
wait_for_either() {
    local start=$SECONDS screen
    while :; do
        screen="$(tmux_screen)"
        if grep -qF -- "$1" <<<"$screen"; then echo "$1"; return; fi
        if grep -qF -- "$2" <<<"$screen"; then echo "$2"; return; fi
        ((SECONDS - start >= GAME_MOVE_LIMIT)) && tmux_fail "neither \"$1\" nor \"$2\" appeared"
        sleep 0.05
    done
}

# wait_for_text_at N COL TEXT: waits until row N holds TEXT from column COL.
wait_for_text_at() {
    local start=$SECONDS got
    while :; do
        got="$(tmux_row "$1")"
        [[ "${got:$2:${#3}}" == "$3" ]] && return
        ((SECONDS - start >= GAME_MOVE_LIMIT)) && tmux_fail "row $1 column $2 holds \"${got:$2:${#3}}\", expected \"$3\""
        sleep 0.05
    done
}

# wait_for_second_iteration: the thinking display shows the first iteration's line (row 5), so the
# search is past it: a key stops it now, where in the first iteration it is taken and the search
# goes on.
wait_for_second_iteration() {
    local start=$SECONDS got
    while :; do
        got="$(tmux_row 5)"
        [[ "${got:50}" =~ ^" "*[0-9]+[.\&+-] ]] && return
        ((SECONDS - start >= GAME_MOVE_LIMIT)) && tmux_fail "no iteration shown: \"${got:50}\""
        sleep 0.05
    done
}

THINKING="Hit Any Key To Enter Move."
# The entry open again with no thinking ahead (after a move from the book).
ENTRY="Enter Your Move:"

tmux_start 80 25 env TERM=xterm-256color "$GAME"
game_to_main_menu
game_set_seconds_per_move 1
game_select_input 1
# Secondary Menu > Toggle Think Ahead (its eighth item), then back to the main menu.
game_main_menu_item 12
tmux_wait_for "Secondary Menu" "$GAME_SCREEN_LIMIT"
tmux_keys Home Down Down Down Down Down Down Down Enter
tmux_keys Home Enter
tmux_wait_for "Main Menu" "$GAME_SCREEN_LIMIT"
game_main_menu_item 3
tmux_wait_for "$ENTRY" "$GAME_SCREEN_LIMIT"

# Pawn moves on the edges until the computer has left its book and thinks ahead after its reply.
# Each is typed once the entry is up, and the pawn on its new square (the middle row of the square,
# the picture's columns) says it was played before the screen is read for what comes next.
came=""
for step in "a2a3 16 2" "h2h3 16 44" "a3a4 13 2" "h3h4 13 44" "b2b3 16 8"; do
    read -r move row col <<<"$step"
    tmux_type "$move"
    wait_for_text_at 22 50 "$move "
    tmux_keys Enter
    wait_for_text_at "$row" "$col" "╔╧╗"
    came="$(wait_for_either "$THINKING" "$ENTRY")"
    [[ "$came" == "$THINKING" ]] && break
done
[[ "$came" == "$THINKING" ]] || tmux_fail "the computer never thought ahead"

# A key ends the thinking and is taken by it; the move typed then lands in the field whole.
wait_for_second_iteration
tmux_type "x"
tmux_wait_for "$ENTRY" "$GAME_MOVE_LIMIT"
tmux_expect_text_at 22 50 "     "
tmux_type "g"
wait_for_text_at 22 50 "g    "
tmux_type "1f3"
wait_for_text_at 22 50 "g1f3 "
tmux_keys Enter
# The knight on f3 (rows 15 to 17, its picture in columns 32 to 34).
wait_for_text_at 16 32 " N║"

# Back to the menu: a key ends the next thinking ahead if there is one, then m and Enter.
[[ "$(wait_for_either "$THINKING" "$ENTRY")" == "$THINKING" ]] && wait_for_second_iteration && tmux_keys Space
tmux_wait_for "$ENTRY" "$GAME_MOVE_LIMIT"
tmux_type "m"
wait_for_text_at 22 50 "m    "
tmux_keys Enter
tmux_wait_for "Main Menu" "$GAME_SCREEN_LIMIT"

game_quit
echo "PASS think_ahead_keys"
