#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser tests: builds the web preset, then plays through the page in headless Chromium
# (tests/web/browser_test.py), leaving a screenshot of the board in build-web/artifacts/.
set -e
cd "$(dirname "$0")/../.."
. scripts/web.sh
. scripts/setup.sh
# shellcheck disable=SC2086
missing=$(ochess_missing_packages $OCHESS_GAME_PACKAGES $OCHESS_WEB_PACKAGES)
if [ -n "$missing" ]; then
    # apt-get's own figure of what it downloads, before anything is installed.
    size=""
    if [ "$(id -u)" -eq 0 ]; then
        apt-get update -q >/dev/null 2>&1 || true
        # shellcheck disable=SC2086
        size=$(LC_ALL=C apt-get install --assume-no --no-install-recommends $missing 2>/dev/null |
            sed -n 's/^Need to get \([^ ]* [^ ]*\).*/\1/p' | head -n 1)
    fi
    echo "The browser tests install these packages first:$missing (${size:-size unknown} to download)."
fi
ochess_web_build
# python3-selenium is Debian's, for Debian's interpreter, whatever python3 comes first on PATH.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
"$python" tests/web/browser_test.py build-web/site build-web/artifacts
