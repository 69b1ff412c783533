#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The mouse in a real terminal, without mouse entry: a click ends the title page's wait, a click on
# a menu item chooses it, and a click on the Y of "Confirm (Y/N)" answers it. The clicks are typed
# as the SGR reports an xterm sends (1-based column and row, M for a press, m for its release).
set -u
BUILD_DIR="${1:-build}"
source "$(dirname "$0")/lib/tmux.sh"
GAME="$(realpath "$BUILD_DIR/ochess")"
[[ -x "$GAME" ]] || { echo "FAIL: no game at $GAME" >&2; exit 1; }

# click ROW COL: a left press and its release on one cell (0-based).
click() { tmux_type $'\e'"[<0;$(($2 + 1));$(($1 + 1))M"$'\e'"[<0;$(($2 + 1));$(($1 + 1))m"; }

# With TERM=xterm-256color ncurses asks for and decodes the SGR form of the reports.
tmux_start 80 25 env TERM=xterm-256color "$GAME"
tmux_wait_for "Hit Any Key To Continue ..." 10
click 10 40
tmux_wait_for "Main Menu" 10
tmux_expect_text_at 10 51 "Make A Move"

# "Set The Level Of Play" is item 9, on row 15: the level menu opens, and Esc brings the main menu
# back with the bar on the item clicked.
click 15 60
tmux_wait_for "Level Menu" 5
tmux_keys Escape
tmux_wait_for "Main Menu" 5

# "Quit Chess" (row 12), then the Y of "Exit To DOS ? Confirm (Y/N)" at column 73 of row 21.
click 12 55
tmux_wait_for "Exit To DOS ? Confirm (Y/N)" 5
click 21 73
status="$(tmux_wait_exit 10)"
[[ "$status" == 0 ]] || tmux_fail "the game ended with status $status, expected 0"
echo "ok: clicks choose menu items and answer a Y/N question"
