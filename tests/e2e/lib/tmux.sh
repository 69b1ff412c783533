# SPDX-License-Identifier: GPL-3.0-or-later
# Shared helpers for the end-to-end tests: run a program inside a detached tmux server of its own,
# read its screen, type at it, resize it and collect its exit status.
#
# Usage (from a test script):
#   source "$(dirname "$0")/lib/tmux.sh"
#   tmux_start 80 25 build/ochess      # a fresh server, the program in an 80 x 25 pane
#   tmux_wait_for "Main Menu" 5        # poll the screen until the text shows (seconds)
#   tmux_keys Enter                    # tmux key names; tmux_type types text literally
#   row="$(tmux_row 0)"                # one screen row, trailing blanks kept
#   status="$(tmux_wait_exit 5)"       # the program's exit status once it has ended
# The server is killed when the script exits (tmux_stop is installed as an EXIT trap).

TMUX_NAME="ochess-e2e-$$-${RANDOM}"
TMUX_WORK="$(mktemp -d "${TMPDIR:-/tmp}/ochess-e2e.XXXXXX")"
TMUX_STATUS_FILE="$TMUX_WORK/status"

export LANG=C.UTF-8 LC_ALL=C.UTF-8
# The game's log of standard error goes to the test's own folder, not to the home of whoever runs it.
export XDG_STATE_HOME="$TMUX_WORK/state"

tmux_cmd() { tmux -u -L "$TMUX_NAME" -f /dev/null "$@"; }

tmux_stop() {
    tmux_cmd kill-server >/dev/null 2>&1 || true
    rm -rf "$TMUX_WORK"
}
trap tmux_stop EXIT

# Fails the test with a message and the screen as it is now.
tmux_fail() {
    echo "FAIL: $*" >&2
    echo "---- screen ----" >&2
    tmux_screen >&2 || true
    echo "----------------" >&2
    exit 1
}

# tmux_start COLS ROWS COMMAND [ARGS...]: starts COMMAND in the current directory. The pane stays
# open after the program ends, so that its last screen and exit status can still be read.
tmux_start() {
    local cols="$1" rows="$2"
    shift 2
    local wrapper="$TMUX_WORK/run.sh"
    {
        echo '#!/bin/bash'
        printf 'cd %q\n' "$PWD"
        printf '%q ' "$@"
        echo
        printf 'echo $? > %q\n' "$TMUX_STATUS_FILE"
        echo 'exec sleep 3600'
    } >"$wrapper"
    chmod +x "$wrapper"
    rm -f "$TMUX_STATUS_FILE"
    tmux_cmd new-session -d -x "$cols" -y "$rows" "$wrapper" || tmux_fail "tmux could not start"
}

# The whole visible screen, one line per row, trailing blanks kept.
tmux_screen() { tmux_cmd capture-pane -p -N -t 0; }

# tmux_row N: row N (0-based) of the screen, trailing blanks kept.
tmux_row() { tmux_cmd capture-pane -p -N -t 0 -S "$1" -E "$1"; }

# tmux_keys KEY...: key names as tmux knows them (Enter, Escape, Down, Up, F1, y, ...).
tmux_keys() { tmux_cmd send-keys -t 0 "$@"; }

# tmux_type TEXT: types TEXT literally.
tmux_type() { tmux_cmd send-keys -t 0 -l "$1"; }

# tmux_resize COLS ROWS
tmux_resize() { tmux_cmd resize-window -t 0 -x "$1" -y "$2"; }

# tmux_wait_for TEXT [SECONDS]: waits until TEXT is on the screen; fails the test after SECONDS
# (default 10).
tmux_wait_for() {
    local text="$1" limit="${2:-10}" start=$SECONDS
    while ! tmux_screen | grep -qF -- "$text"; do
        ((SECONDS - start >= limit)) && tmux_fail "\"$text\" did not appear within $limit s"
        sleep 0.05
    done
}

# tmux_wait_gone TEXT [SECONDS]: waits until TEXT has left the screen.
tmux_wait_gone() {
    local text="$1" limit="${2:-10}" start=$SECONDS
    while tmux_screen | grep -qF -- "$text"; do
        ((SECONDS - start >= limit)) && tmux_fail "\"$text\" stayed on the screen for $limit s"
        sleep 0.05
    done
}

# tmux_wait_exit [SECONDS]: prints the program's exit status once it has ended; fails the test when
# it is still running after SECONDS (default 10).
tmux_wait_exit() {
    local limit="${1:-10}" start=$SECONDS
    while [[ ! -s "$TMUX_STATUS_FILE" ]]; do
        ((SECONDS - start >= limit)) && tmux_fail "the program did not end within $limit s"
        sleep 0.05
    done
    cat "$TMUX_STATUS_FILE"
}

# tmux_expect_row N TEXT: row N must start with TEXT.
tmux_expect_row() {
    local got
    got="$(tmux_row "$1")"
    [[ "$got" == "$2"* ]] || tmux_fail "row $1 is \"$got\", expected it to start with \"$2\""
}

# tmux_expect_text_at N COL TEXT: row N holds TEXT from column COL (0-based, counted in characters).
tmux_expect_text_at() {
    local got
    got="$(tmux_row "$1")"
    [[ "${got:$2:${#3}}" == "$3" ]] ||
        tmux_fail "row $1 column $2 holds \"${got:$2:${#3}}\", expected \"$3\""
}

# Bytes written so far to a typescript file (0 before it exists).
tmux_log_size() { stat -c %s "$1" 2>/dev/null || echo 0; }

# Waits until the typescript file $1 has not grown for $2 seconds, so that one screen's output is
# complete.
tmux_wait_quiet() {
    local last=-1 size
    while :; do
        size=$(tmux_log_size "$1")
        [[ "$size" == "$last" ]] && return
        last=$size
        sleep "$2"
    done
}
