#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A short game of ochess-tool uci against itself through the match driver, which keeps the rules of
# chess on its own: every move must be legal, and each side must answer every "go".
set -u
BUILD_DIR="${1:-build}"
TOOL="$(realpath "$BUILD_DIR/ochess-tool")"
[[ -x "$TOOL" ]] || { echo "FAIL: no tool at $TOOL" >&2; exit 1; }
command -v python3 >/dev/null || { echo "FAIL: python3 is needed for the match driver" >&2; exit 1; }
out="$(python3 tools/match/match.py --engine "uci:$TOOL uci" --engine "uci:$TOOL uci" \
    --games 2 --depth 3 --max-plies 60 2>&1)"
status=$?
echo "$out"
[[ $status == 0 ]] || { echo "FAIL: the driver stopped with status $status" >&2; exit 1; }
grep -q "illegal" <<<"$out" && { echo "FAIL: an illegal move" >&2; exit 1; }
[[ "$(grep -c '^game [0-9]*: .*score' <<<"$out")" == 2 ]] || { echo "FAIL: two games were not played" >&2; exit 1; }
echo "PASS uci_self_play"
