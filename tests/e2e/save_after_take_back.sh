#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A game saved after a take back restores: at one second a move, play e2e4, wait for the reply, take
# back a move, save to a new file, play on, and restore that file, which gives back the board of the
# save. A file an older build wrote after a take back restores too. The save also clears what a save
# killed between writing and renaming left behind: the game's own hidden temporaries of the saved
# games unchanged for a minute, and nothing else, not even names of the same shape a player chose.
set -u
BUILD_DIR="${1:-build}"
ROOT="$(pwd)"
source "$(dirname "$0")/lib/tmux.sh"
source "$(dirname "$0")/lib/game.sh"

GAME_DIR="$TMUX_WORK/game"
mkdir -p "$GAME_DIR"
cd "$GAME_DIR"
# The older build's file takes the second number, so the save below gets ocsavgm.000.
cp "$ROOT/tests/game_files/data/saved_after_take_back.sav" ocsavgm.001
# Left by saves killed before their rename, two minutes ago; one fresh, as a save writing now has it.
left=(.ocsavgm.003.ochess-tmp-0123456789abcdef .ocsavgm.001.ochess-tmp-fedcba9876543210)
touch -d '2 minutes ago' "${left[@]}"
touch .ocsavgm.000.ochess-tmp-00112233445566aa
# Not temporaries of a save: the player's backups, other names, other shapes, a link and its target.
touch -d '2 minutes ago' .ocsavgm.000.backup .ocsavgm.007.NOTES1 .ocsavgm.003.Zq9Xk2 .notes.txt.Old123 \
    .ocsavgm.003.Short ocsavgm.003.Old123 keep_target
ln -s keep_target .ocsavgm.004.ochess-tmp-0123456789abcdef
touch -h -d '2 minutes ago' .ocsavgm.004.ochess-tmp-0123456789abcdef
kept=(.ocsavgm.000.ochess-tmp-00112233445566aa .ocsavgm.000.backup .ocsavgm.007.NOTES1 .ocsavgm.003.Zq9Xk2
    .notes.txt.Old123 .ocsavgm.003.Short ocsavgm.003.Old123 keep_target .ocsavgm.004.ochess-tmp-0123456789abcdef)

# square_shows ROW COL TEXT [SECONDS]: waits until TEXT stands at ROW, COL (a board square redrawn).
square_shows() {
    local limit="${4:-5}" start=$SECONDS got
    while :; do
        got="$(tmux_row "$1")"
        [[ "${got:$2:${#3}}" == "$3" ]] && return
        ((SECONDS - start >= limit)) && tmux_fail "row $1 column $2 holds \"${got:$2:${#3}}\", expected \"$3\""
        sleep 0.05
    done
}
# play_e2e4: Make A Move, e2e4, the computer's reply, back to the menu.
play_e2e4() {
    game_main_menu_item 3
    tmux_wait_for "Enter Your Move:" 5
    tmux_type "e2e4"
    tmux_keys Enter
    tmux_wait_for "My Move:" "$GAME_MOVE_LIMIT"
    tmux_wait_for "Enter Your Move:" "$GAME_MOVE_LIMIT"
    tmux_type "m"
    tmux_keys Enter
    tmux_wait_for "Main Menu" 5
}

tmux_start 80 25 "$GAME"
game_to_main_menu
game_set_seconds_per_move 1
game_select_input 1

# e2e4 and the reply, then Take Back A Move: the pawn stands on e2 again (rows 18 to 20, e4 12 to 14).
play_e2e4
square_shows 12 26 " P "
game_main_menu_item 11
square_shows 18 26 " P "
square_shows 12 26 "▓▓▓"

# Save The Current Game > Save To New File, with a description.
game_main_menu_item 7
tmux_wait_for "Select File Type" 5
tmux_keys Home Down Enter
tmux_wait_for "Saved Game Description" 5
tmux_type "After take back"
tmux_keys Enter
tmux_wait_gone "Saved Game Description" 5
tmux_wait_for "Main Menu" 5
[[ -f ocsavgm.000 ]] || tmux_fail "no ocsavgm.000 was written"

# Play on, then Restore A Saved Game of the new file (the first listed): the board of the save.
play_e2e4
square_shows 12 26 " P "
game_main_menu_item 6
tmux_wait_for "Select Game To Restore" 5
tmux_expect_text_at 6 20 "After take back"
tmux_keys Enter
tmux_wait_gone "Select Game To Restore" 5
tmux_screen | grep -qF "Is Damaged" && tmux_fail "the save was refused"
square_shows 12 26 "▓▓▓"
square_shows 18 26 " P "
tmux_wait_for "Main Menu" 5
tmux_expect_text_at 2 57 "1 Seconds Per Move"

# The older build's file, the second listed, names Anna for White.
game_main_menu_item 6
tmux_wait_for "Select Game To Restore" 5
tmux_keys Down Enter
tmux_wait_gone "Select Game To Restore" 5
square_shows 0 57 "Anna"
tmux_screen | grep -qF "Is Damaged" && tmux_fail "the older build's file was refused"

# What the save wrote and what it cleared.
sed -n 2p ocsavgm.000 | grep -q "^Human               2 1 0"$'\r'"\$" ||
    tmux_fail "line 2 of the save is \"$(sed -n 2p ocsavgm.000)\", expected irreversible_at 0"
for name in "${left[@]}"; do
    [[ -e "$name" ]] && tmux_fail "the leftover $name is still there"
done
for name in "${kept[@]}"; do
    [[ -e "$name" || -L "$name" ]] || tmux_fail "$name was deleted"
done
[[ -L .ocsavgm.004.ochess-tmp-0123456789abcdef ]] || tmux_fail "the link was replaced"

game_quit
echo "PASS save_after_take_back"
