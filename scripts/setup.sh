# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by ./play and ./test: installs the Debian packages that are missing, without the packages
# they merely recommend (for libcups2-dev and cups those are a whole print server with its daemons).

# What the game needs to build and run; rsvg-convert (librsvg2-bin) draws the desktop icons from the SVG.
OCHESS_GAME_PACKAGES="cmake ninja-build g++ pkg-config libncurses-dev libasound2-dev libcups2-dev librsvg2-bin"

# What the tests need on top: GoogleTest and Google Benchmark, a private CUPS scheduler for the printer
# tests, tmux for the end-to-end tests, python3 for the match driver, dpkg-dev and file for the dependencies
# of the .deb, lintian and the desktop's and AppStream's validators for the package test, and runuser
# (util-linux) for the hang-up test.
OCHESS_TEST_PACKAGES="libgtest-dev libgmock-dev libbenchmark-dev cups cups-client tmux python3 dpkg-dev
util-linux file clang-format lintian desktop-file-utils appstream"

# The browser build and its tests (scripts/web.sh, tests/web/run.sh) add these; fonts for the
# screenshot the browser test keeps, rsvg-convert for the page's icons.
OCHESS_WEB_PACKAGES="emscripten chromium chromium-driver python3-selenium fonts-dejavu-core librsvg2-bin"

ochess_missing_packages() {
    local missing="" p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
    done
    printf '%s' "$missing"
}

# ochess_setup PACKAGE...: installs those of the packages that are missing.
ochess_setup() {
    local missing
    missing=$(ochess_missing_packages "$@")
    [ -z "$missing" ] && return 0
    echo "Installing missing packages:$missing"
    local runner=""
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            runner="sudo"
        else
            echo "These packages are missing:$missing" >&2
            echo "Install them as root (apt-get install --no-install-recommends$missing), or install sudo, then run this again." >&2
            return 1
        fi
    fi
    export DEBIAN_FRONTEND=noninteractive
    $runner apt-get update -q || return 1
    # shellcheck disable=SC2086
    $runner apt-get install -y -q --no-install-recommends $missing || return 1
}
