#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game in a web browser: installs what the browser build needs, builds it (the web preset, into
# build-web/site/) and serves it on 127.0.0.1, printing the address to open. `./play --web` runs it;
# tests/web/run.sh sources it for ochess_web_build. OCHESS_WEB_PORT chooses the port (8080 unless
# set; a free one when that is taken).

# Sets up the packages of the native and the web build and builds the page; run in the project's root.
ochess_web_build() {
    . scripts/setup.sh
    # shellcheck disable=SC2086
    ochess_setup $OCHESS_GAME_PACKAGES $OCHESS_WEB_PACKAGES || return 1
    # Debian's emscripten finds its JavaScript parser among Debian's node modules, which a node
    # installed from elsewhere does not search by itself.
    export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
    cmake --preset web >/dev/null || return 1
    cmake --build --preset web
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -e
    cd "$(dirname "$0")/.."
    ochess_web_build
    exec python3 web/serve.py build-web/site --port "${OCHESS_WEB_PORT:-8080}" --any-port-if-taken
fi
