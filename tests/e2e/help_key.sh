#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# F1 in a real terminal: at the main menu it shows the main menu's help text in the viewer's frame,
# and Esc puts the screen back as it was. The game is started in a directory whose help/main.txt is
# a FIFO, which must be passed over without waiting for a writer: the text shown is the copy beside
# the program in the build folder.
set -u
BUILD_DIR="${1:-build}"
source "$(dirname "$0")/lib/tmux.sh"
source "$(dirname "$0")/lib/game.sh"

first_line="$(head -n 1 "$(dirname "$0")/../../help/main.txt")"
odd="$TMUX_WORK/odd"
mkdir -p "$odd/help"
mkfifo "$odd/help/main.txt"
(cd "$odd" && tmux_start 80 25 "$GAME")
game_to_main_menu
before="$(tmux_screen)"

tmux_keys F1
tmux_wait_for "$first_line" "$GAME_SCREEN_LIMIT"
tmux_expect_text_at 0 0 "╔══"
tmux_expect_text_at 1 0 "║ $first_line"
tmux_expect_text_at 22 0 "╠══"
tmux_expect_text_at 23 1 "                        Press any Key to Continue."

tmux_keys Escape
tmux_wait_gone "$first_line" "$GAME_SCREEN_LIMIT"
after="$(tmux_screen)"
[[ "$after" == "$before" ]] || tmux_fail "the screen after the help is not the one before F1"
game_quit
echo "PASS help_key"
