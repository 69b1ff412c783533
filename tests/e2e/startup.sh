#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up in a real terminal of 80 x 25: the title page, the title lines, the main menu with its 13
# items and "Make A Move" under the bar, and a confirmed Quit ending with status 0.
# The computer never moves here, so no level of play is set: nothing waits on its thinking.
set -u
BUILD_DIR="${1:-build}"
source "$(dirname "$0")/lib/tmux.sh"
GAME="$(realpath "$BUILD_DIR/ochess")"
[[ -x "$GAME" ]] || { echo "FAIL: no game at $GAME" >&2; exit 1; }

tmux_start 80 25 "$GAME"
tmux_wait_for "Hit Any Key To Continue ..." 10
tmux_expect_text_at 3 32 "Version 3.80"
tmux_expect_text_at 24 26 "Hit Any Key To Continue ..."

tmux_keys Space
tmux_wait_for "Main Menu" 10
tmux_expect_text_at 0 50 "White: Human"
tmux_expect_text_at 1 50 "Black: Orvandelkin"
tmux_expect_text_at 2 50 "Level: 40 Moves in 120 Minutes"

labels=("Announce Openings (Toggle)" "Ask For A Hint" "Enter Players Name" "Make A Move"
    "Print Move History" "Quit Chess" "Restore A Saved Game" "Save The Current Game"
    "Set The Level Of Play" "Start A New Game" "Switch Sides With Computer" "Take Back A Move"
    "Go To Secondary Menu")
for i in "${!labels[@]}"; do
    tmux_expect_text_at $((7 + i)) 51 "${labels[$i]}"
done
row6="$(tmux_row 6)"
[[ "${row6:50:30}" == *"Main Menu"* ]] || tmux_fail "no \"Main Menu\" title on row 6: \"$row6\""

# The bar starts on "Make A Move": two steps down reach "Quit Chess".
tmux_keys Down Down Enter
tmux_wait_for "Exit To DOS ? Confirm (Y/N)" 5
tmux_keys x
sleep 0.2
tmux_expect_text_at 21 50 "Exit To DOS ? Confirm (Y/N)"
tmux_keys y
status="$(tmux_wait_exit 10)"
[[ "$status" == 0 ]] || tmux_fail "exit status $status, expected 0"
echo "PASS startup"
