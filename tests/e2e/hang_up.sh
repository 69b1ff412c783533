#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A hang-up always ends the game. The game runs as another user (runuser -u nobody) in tmux, and the
# tmux server is killed: the terminal goes away without a SIGHUP reaching the game, whose input then
# reports the hang-up and reads nothing. The game must end with status 129, as for SIGHUP, instead
# of waiting for keys at full speed. Needs root for runuser; skipped otherwise.
set -u
BUILD_DIR="${1:-build}"
source "$(dirname "$0")/lib/tmux.sh"
source "$(dirname "$0")/lib/game.sh"
if [[ "$(id -u)" != 0 ]] || ! command -v runuser >/dev/null || ! id nobody >/dev/null 2>&1; then
    echo "SKIP: running the game as another user needs root, runuser and the user nobody"
    exit 0
fi

# A folder the other user may work in, for its current directory and its process id, with a copy of
# the game that it may run wherever the build folder is.
SHARED="$(mktemp -d "${TMPDIR:-/tmp}/ochess-hup.XXXXXX")"
chmod 0777 "$SHARED"
cp "$GAME" "$SHARED/ochess"
chmod 0755 "$SHARED/ochess"
GAME="$SHARED/ochess"
stop_game() {
    local pid
    pid="$(cat "$SHARED/pid" 2>/dev/null)"
    [[ -n "$pid" ]] && kill -KILL "$pid" 2>/dev/null
    rm -rf "$SHARED"
    tmux_stop
}
trap stop_game EXIT

# The pane's shell ignores the hang-up so that it lives on to write the game's exit status; the
# game's own process id is written before it starts, so that a game that never ends can be stopped.
wrapper="$TMUX_WORK/hang_up.sh"
cat >"$wrapper" <<WRAPPER
#!/bin/bash
trap '' HUP
cd $(printf %q "$SHARED")
runuser -u nobody -- bash -c 'echo \$\$ >pid; exec "\$0"' $(printf %q "$GAME")
echo \$? >$(printf %q "$TMUX_STATUS_FILE")
WRAPPER
chmod +x "$wrapper"
tmux_cmd new-session -d -x 80 -y 25 "$wrapper" || tmux_fail "tmux could not start"
game_to_main_menu
[[ -s "$SHARED/pid" ]] || tmux_fail "the game wrote no process id"

tmux_cmd kill-server
start=$SECONDS
while [[ ! -s "$TMUX_STATUS_FILE" ]]; do
    ((SECONDS - start >= GAME_MOVE_LIMIT)) && { echo "FAIL: the game did not end after the hang-up" >&2; exit 1; }
    sleep 0.05
done
status="$(cat "$TMUX_STATUS_FILE")"
[[ "$status" == 129 ]] || { echo "FAIL: exit status $status after the hang-up, expected 129" >&2; exit 1; }
echo "PASS hang_up"
