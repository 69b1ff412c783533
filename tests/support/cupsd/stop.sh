#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Stops a scheduler started by start.sh and removes its directory.
#   stop.sh DIR
set -u
dir=${1:?usage: stop.sh DIR}
if [ -f "$dir/cupsd.pid" ]; then
    pid=$(cat "$dir/cupsd.pid")
    kill "$pid" 2>/dev/null
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.02
    done
    kill -9 "$pid" 2>/dev/null
fi
case "$dir" in
/tmp/*) rm -rf "$dir" ;;
esac
exit 0
