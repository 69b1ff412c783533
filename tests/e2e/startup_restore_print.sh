#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real files and the real print spooler: start the game in a directory holding one saved game,
# restore it, print its move history through a private CUPS scheduler, and check the exact text
# the printer queue receives. Skipped (status 77 counts as a pass here) when cupsd is missing.
# The computer never moves here, so no level of play is set: nothing waits on its thinking.
set -u
BUILD_DIR="${1:-build}"
ROOT="$(pwd)"
source "$(dirname "$0")/lib/tmux.sh"
GAME="$(realpath "$BUILD_DIR/ochess")"
[[ -x "$GAME" ]] || { echo "FAIL: no game at $GAME" >&2; exit 1; }

unset PRINTER LPDEST
# The scheduler gets a directory of its own under /tmp: its queue runs as another user and
# must reach the output file.
cups_env="$("$ROOT/tests/support/cupsd/start.sh")"
case $? in
0) ;;
77) echo "SKIP: cupsd is not installed"; exit 0 ;;
*) echo "FAIL: the private cupsd did not start" >&2; exit 1 ;;
esac
eval "$cups_env"
export CUPS_SERVER
trap '"$ROOT/tests/support/cupsd/stop.sh" "$CUPS_DIR" >/dev/null 2>&1; tmux_stop' EXIT

GAME_DIR="$TMUX_WORK/game"
mkdir -p "$GAME_DIR"
cp "$ROOT/tests/game_files/data/two_moves.sav" "$GAME_DIR/ocsavgm.000"
cd "$GAME_DIR"
tmux_start 80 25 "$GAME"
tmux_wait_for "Hit Any Key To Continue ..." 10
tmux_keys Space
tmux_wait_for "Main Menu" 10

# Restore (three below "Make A Move"), the first and only file.
tmux_keys Down Down Down Enter
tmux_wait_for "Select Game To Restore" 5
tmux_expect_text_at 6 20 "Opening test"
tmux_keys Enter
tmux_wait_gone "Select Game To Restore" 5
tmux_expect_text_at 0 57 "Human"
tmux_expect_text_at 1 57 "Orvandelkin"
tmux_expect_text_at 2 57 "40 Moves In 120 Minutes"

# Print Move History (two above Restore), to the printer.
tmux_keys Up Up Enter
tmux_wait_for "Select Print Media" 5
tmux_keys Down Enter
for _ in $(seq 1 100); do
    [[ -s "$CUPS_OUTPUT" ]] && break
    sleep 0.1
done
[[ -s "$CUPS_OUTPUT" ]] || { cat "$CUPS_DIR/log/error_log" | tail -5 >&2; tmux_fail "no job reached the printer queue"; }
sleep 0.3

dashes="$(printf '%073d' 0 | tr 0 -)"
expected="$(printf '\n\nLEVEL: 40 Moves In 120 Minutes                    DATE\n\n                White                             Black\n   Move   Human                Score Depth  Orvandelkin          Score Depth\n   %s\n\n    1.         e2-e4             0     0         e7-e5            12     5\fEND' "$dashes")"
got="$(sed -E 's#[0-9]{2}/[0-9]{2}/[0-9]{4}  [0-9]{2}:[0-9]{2}:[0-9]{2}#DATE#' "$CUPS_OUTPUT"; printf 'END')"
if [[ "$got" != "$expected" ]]; then
    diff <(printf '%s' "$expected" | od -c) <(printf '%s' "$got" | od -c) | head -20 >&2
    tmux_fail "the printed listing differs"
fi

# Quit (one below Print Move History).
tmux_keys Down Enter
tmux_wait_for "Exit To DOS ? Confirm (Y/N)" 5
tmux_keys y
status="$(tmux_wait_exit 10)"
[[ "$status" == 0 ]] || tmux_fail "exit status $status, expected 0"
[[ "$(cat ocsavgm.000)" == "$(cat "$ROOT/tests/game_files/data/two_moves.sav")" ]] || tmux_fail "the saved game changed"
echo "PASS startup_restore_print"
