# SPDX-License-Identifier: GPL-3.0-or-later
# The game and the steps through its own screens for the end-to-end tests, on top of tmux.sh (source
# that first). Every step waits for what the screen shows before it goes on; the limits are only there
# so that a broken game fails the test instead of hanging it.
#
#   game_to_main_menu                # past the title page
#   game_set_seconds_per_move 1      # Set The Level Of Play > Time Per Move
#   game_select_input 1              # 1 Algebraic, 2 Cursor, 3 Mouse Entry
#   game_quit                        # Quit Chess, confirmed; fails unless the exit status is 0

# The game of the build folder the script was given (BUILD_DIR, set from its first argument before
# this file is sourced).
GAME="$(realpath "${BUILD_DIR:-build}/ochess")"
[[ -x "$GAME" ]] || { echo "FAIL: no game at $GAME" >&2; exit 1; }

# Generous limits for what the game shows at once, and for the computer's move at one second per
# move (its search may take up to eleven times the allotment).
GAME_SCREEN_LIMIT=20
GAME_MOVE_LIMIT=90

game_to_main_menu() {
    tmux_wait_for "Hit Any Key To Continue ..." "$GAME_SCREEN_LIMIT"
    tmux_keys Space
    tmux_wait_for "Main Menu" "$GAME_SCREEN_LIMIT"
}

# game_main_menu_item N: the bar to item N of the main menu (0 "Announce Openings" .. 12), chosen.
game_main_menu_item() {
    tmux_keys Home
    local i
    for ((i = 0; i < $1; i++)); do tmux_keys Down; done
    tmux_keys Enter
}

# game_set_seconds_per_move N: the computer thinks N seconds a move, so that no test waits on the
# start-up level's minutes of thinking.
game_set_seconds_per_move() {
    game_main_menu_item 8
    tmux_wait_for "Level Menu" "$GAME_SCREEN_LIMIT"
    tmux_keys Home Down Down Enter
    tmux_wait_for "Enter Number Of Seconds" "$GAME_SCREEN_LIMIT"
    tmux_type "$1"
    tmux_keys Enter
    tmux_wait_for "Level: $1 Seconds Per Move" "$GAME_SCREEN_LIMIT"
    tmux_wait_for "Main Menu" "$GAME_SCREEN_LIMIT"
}

# game_select_input N: Secondary Menu > Select Input Method > item N, back to the main menu.
game_select_input() {
    game_main_menu_item 12
    tmux_wait_for "Secondary Menu" "$GAME_SCREEN_LIMIT"
    tmux_keys Home Down Down Down Down Down Down Down Down Enter
    tmux_wait_for "Select Input Type" "$GAME_SCREEN_LIMIT"
    tmux_keys Home
    local i
    for ((i = 0; i < $1; i++)); do tmux_keys Down; done
    tmux_keys Enter
    tmux_wait_for "Secondary Menu" "$GAME_SCREEN_LIMIT"
    tmux_keys Home Enter
    tmux_wait_for "Main Menu" "$GAME_SCREEN_LIMIT"
}

game_quit() {
    game_main_menu_item 5
    tmux_wait_for "Exit To DOS ? Confirm (Y/N)" "$GAME_SCREEN_LIMIT"
    tmux_keys y
    local status
    status="$(tmux_wait_exit "$GAME_SCREEN_LIMIT")"
    [[ "$status" == 0 ]] || tmux_fail "exit status $status, expected 0"
}
