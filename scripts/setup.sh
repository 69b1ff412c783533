# Sourced by ./play and ./test: installs the Debian packages the build needs when they are missing.
OCHESS_PACKAGES="cmake ninja-build g++ pkg-config libncurses-dev libasound2-dev libcups2-dev cups cups-client
libgtest-dev libgmock-dev libbenchmark-dev tmux sox python3"
# The browser build and its tests (scripts/web.sh, tests/web/run.sh) add these.
OCHESS_WEB_PACKAGES="emscripten chromium chromium-driver python3-selenium"

ochess_missing_packages() {
    local missing="" p
    for p in $OCHESS_PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
    done
    printf '%s' "$missing"
}

ochess_setup() {
    local missing
    missing=$(ochess_missing_packages)
    [ -z "$missing" ] && return 0
    echo "Installing missing packages:$missing"
    local runner=""
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            runner="sudo"
        else
            echo "These packages are missing:$missing" >&2
            echo "Install them as root (apt-get install$missing), or install sudo, then run this again." >&2
            return 1
        fi
    fi
    export DEBIAN_FRONTEND=noninteractive
    $runner apt-get update -q || return 1
    # shellcheck disable=SC2086
    $runner apt-get install -y -q $missing || return 1
}
