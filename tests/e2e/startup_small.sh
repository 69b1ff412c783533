#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up in a terminal of 80 x 24, one row too few: the game asks for a larger window and shows
# nothing of the game; once the window is 80 x 25 it goes on with the title page and the menus.
# The computer never moves here, so no level of play is set: nothing waits on its thinking.
set -u
BUILD_DIR="${1:-build}"
source "$(dirname "$0")/lib/tmux.sh"
GAME="$(realpath "$BUILD_DIR/ochess")"
[[ -x "$GAME" ]] || { echo "FAIL: no game at $GAME" >&2; exit 1; }

tmux_start 80 24 "$GAME"
tmux_wait_for "25" 10
screen="$(tmux_screen)"
grep -qF "Version 3.80" <<<"$screen" && tmux_fail "the title page shows in a window of 24 rows"
grep -qi "80" <<<"$screen" || tmux_fail "the message does not give the size the game needs"

tmux_resize 80 25
tmux_wait_for "Hit Any Key To Continue ..." 10
tmux_expect_text_at 3 32 "Version 3.80"
tmux_keys Enter
tmux_wait_for "Main Menu" 10
tmux_expect_text_at 0 50 "White: Human"
tmux_expect_text_at 10 51 "Make A Move"

tmux_keys Down Down Enter
tmux_wait_for "Exit To DOS ? Confirm (Y/N)" 5
tmux_keys Y
status="$(tmux_wait_exit 10)"
[[ "$status" == 0 ]] || tmux_fail "exit status $status, expected 0"
echo "PASS startup_small"
