#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Nothing but the game writes on the game's screen. The sound library is given a device whose
# plug-in complains on standard error when it is opened, as a sound server's plug-in does without a
# home directory; an illegal move opens it with its error sound. With a home that does not exist
# the complaint goes nowhere; with a state folder it goes to the game's log. It never shows on the
# screen, neither while the game runs nor after it has ended.
set -u
BUILD_DIR="${1:-build}"
source "$(dirname "$0")/lib/tmux.sh"
source "$(dirname "$0")/lib/game.sh"

COMPLAINT="Failed to create secure directory (/nonexistent/.config/pulse)"
SPOKE="$TMUX_WORK/plug-in spoke"
config="$TMUX_WORK/asound.conf"
cat >"$config" <<CONF
pcm.!default {
    type file
    slave.pcm { type null }
    format "raw"
    file "|echo '$COMPLAINT' >&2; touch '$SPOKE'; exec cat >/dev/null"
}
CONF

# illegal_move_with_sound ENV...: starts the game with those variables, makes the error sound, and
# quits once the plug-in has spoken.
illegal_move_with_sound() {
    tmux_cmd kill-server >/dev/null 2>&1
    rm -f "$SPOKE"
    tmux_start 80 25 env "$@" ALSA_CONFIG_PATH="$config" "$GAME"
    game_to_main_menu
    game_set_seconds_per_move 1
    game_select_input 1
    game_main_menu_item 3  # Make A Move
    tmux_wait_for "Enter Your Move:" "$GAME_SCREEN_LIMIT"
    tmux_type "zz"
    tmux_keys Enter
    tmux_wait_for "Illegal Move." "$GAME_SCREEN_LIMIT"
    local start=$SECONDS
    while [[ ! -e "$SPOKE" ]]; do
        ((SECONDS - start >= GAME_SCREEN_LIMIT)) && tmux_fail "the sound device was never opened"
        sleep 0.05
    done
    tmux_wait_for "Enter Your Move:" "$GAME_SCREEN_LIMIT"
    tmux_screen | grep -qF "secure directory" && tmux_fail "the complaint is on the game's screen"
    tmux_type "m"
    tmux_keys Enter
    tmux_wait_for "Main Menu" "$GAME_SCREEN_LIMIT"
    game_quit
    tmux_screen | grep -qF "secure directory" && tmux_fail "the complaint is on the screen after the game"
    return 0
}

illegal_move_with_sound -u XDG_STATE_HOME HOME=/nonexistent/ochess-home
[[ ! -e /nonexistent/ochess-home ]] || tmux_fail "a home was made"

illegal_move_with_sound XDG_STATE_HOME="$TMUX_WORK/state"
grep -qxF "$COMPLAINT" "$TMUX_WORK/state/ochess/ochess.log" || tmux_fail "the complaint is not in the log"
echo "PASS quiet_screen"
