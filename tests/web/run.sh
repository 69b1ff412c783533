#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser tests: builds the web preset, then plays through the page in headless Chromium
# (tests/web/browser_test.py), leaving a screenshot of the board in build-web/artifacts/.
set -e
cd "$(dirname "$0")/../.."
. scripts/web.sh
ochess_web_build
# python3-selenium is Debian's, for Debian's interpreter, whatever python3 comes first on PATH.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
"$python" tests/web/browser_test.py build-web/site build-web/artifacts
