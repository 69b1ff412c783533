#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The opening book wherever the game is started: from an empty directory the game started from the
# build folder plays from the book beside it, and an installed game (cmake --install) from its data
# directory; a book in the current directory comes first. A FIFO or a link to /dev/zero under the
# book's name in the current directory is passed over as a missing book: the game starts and finds
# the next one. A move from the book is played without a search: its line shows N=0.
set -u
BUILD_DIR="${1:-build}"
source "$(dirname "$0")/lib/tmux.sh"
source "$(dirname "$0")/lib/game.sh"

PREFIX="$TMUX_WORK/prefix"
cmake --install "$(realpath "$BUILD_DIR")" --prefix "$PREFIX" >/dev/null || { echo "FAIL: cmake --install" >&2; exit 1; }

# computer_opens DIR PROGRAM: starts PROGRAM in DIR, lets the computer take White at one second a
# move, and leaves its first move's line on rows 3 to 5.
computer_opens() {
    tmux_cmd kill-server >/dev/null 2>&1
    (cd "$1" && tmux_start 80 25 "$2")
    game_to_main_menu
    game_set_seconds_per_move 1
    game_main_menu_item 0  # Announce Openings off: the opening's name would stay up five seconds
    game_main_menu_item 10  # Switch Sides With Computer
    tmux_wait_for "My Move:" "$GAME_MOVE_LIMIT"
    tmux_wait_for "Main Menu" "$GAME_MOVE_LIMIT"
}

# from_book: the move on the panel was played from the book (no node searched).
from_book() {
    local line5
    line5="$(tmux_row 5)"
    [[ "${line5:50}" =~ ^"N=0 " ]] || tmux_fail "the computer searched (row 5: \"${line5:50}\"): no book"
}

empty="$TMUX_WORK/empty"
mkdir -p "$empty"
computer_opens "$empty" "$GAME"
from_book
game_quit

computer_opens "$empty" "$PREFIX/bin/ochess"
from_book
game_quit

# A book of one line for White, a2a3, which the shipped book never plays.
own="$TMUX_WORK/own"
mkdir -p "$own"
printf 'T Own Line\nW\na2a3 h7h6\n\n' >"$own/ochess.bk"
computer_opens "$own" "$GAME"
from_book
tmux_expect_text_at 3 50 "My Move: Pawn   From a2 To a3."
game_quit

for kind in fifo zero; do
    odd="$TMUX_WORK/$kind"
    mkdir -p "$odd"
    if [[ $kind == fifo ]]; then mkfifo "$odd/ochess.bk"; else ln -s /dev/zero "$odd/ochess.bk"; fi
    computer_opens "$odd" "$GAME"
    from_book
    game_quit
done
echo "PASS book_found_anywhere"
