#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installing as a Debian program: `cmake --install` into a scratch prefix (programs in bin/) and the
# .deb of `cpack -G DEB` unpacked into a scratch root (programs in /usr/games) each hold both programs,
# the book, the help texts, the manual pages, the copyright file, the desktop entry, its icons and the
# AppStream metadata, which the desktop's and AppStream's validators pass. lintian has nothing to say
# about the .deb. The programs run from there, started in an empty directory: --help and --version
# print and exit without a terminal, a wrong option is refused with status 2, `ochess-tool uci` plays
# from the installed book, and so does the game from the .deb's /usr/games.
set -u
BUILD_DIR="$(realpath "${1:-build}")"
ROOT="$(pwd)"
source "$ROOT/tests/e2e/lib/tmux.sh"
source "$ROOT/tests/e2e/lib/game.sh"
WORK="$TMUX_WORK"
fail() { echo "FAIL: $*" >&2; exit 1; }

APPSTREAM_ID=io.github.ochess.ochess
ICON_SIZES="48 64 128 256"
# The package's maintainer for this test: an address lintian takes for a real one.
MAINTAINER="ochess test <ochess-test@example.org>"

for tool in desktop-file-validate appstreamcli file; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done

# check_installed PREFIX PROGRAMS: the files of an installed game under PREFIX, with its programs in
# PREFIX/PROGRAMS, and the programs run.
check_installed() {
    local prefix="$1" programs="$2" file size
    for file in "$programs/ochess" "$programs/ochess-tool" share/ochess/ochess.bk share/man/man6/ochess.6.gz \
        share/man/man6/ochess-tool.6.gz share/doc/ochess/copyright "share/applications/$APPSTREAM_ID.desktop" \
        "share/metainfo/$APPSTREAM_ID.metainfo.xml" share/icons/hicolor/scalable/apps/ochess.svg; do
        [[ -f "$prefix/$file" ]] || fail "$prefix/$file is missing"
    done
    cmp -s "$prefix/share/ochess/ochess.bk" "$ROOT/ochess.bk" || fail "the installed book differs"
    if [[ -d "$ROOT/help" ]]; then
        diff -r "$ROOT/help" "$prefix/share/ochess/help" >&2 || fail "the installed help texts differ from help/"
    fi
    gzip -dc "$prefix/share/man/man6/ochess.6.gz" | grep -q '^\.TH OCHESS 6' || fail "ochess(6) is no manual page"
    gzip -dc "$prefix/share/man/man6/ochess-tool.6.gz" | grep -q '^\.TH OCHESS-TOOL 6' ||
        fail "ochess-tool(6) is no manual page"
    head -1 "$prefix/share/doc/ochess/copyright" |
        grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
        fail "the copyright file is not machine-readable"

    # The desktop: the entry runs the installed game in a terminal under its own icon, at each size.
    local entry="$prefix/share/applications/$APPSTREAM_ID.desktop" out
    out="$(desktop-file-validate "$entry" 2>&1)" || fail "desktop-file-validate: $out"
    [[ -z "$out" ]] || fail "desktop-file-validate: $out"
    for file in Exec=ochess Icon=ochess Terminal=true 'Categories=Game;BoardGame;'; do
        grep -qx "$file" "$entry" || fail "the desktop entry lacks $file"
    done
    for size in $ICON_SIZES; do
        file="$prefix/share/icons/hicolor/${size}x$size/apps/ochess.png"
        [[ "$(file -b "$file")" == "PNG image data, $size x $size,"* ]] || fail "$file: $(file -b "$file")"
    done
    local metainfo="$prefix/share/metainfo/$APPSTREAM_ID.metainfo.xml"
    out="$(appstreamcli validate --no-net "$metainfo" 2>&1)" || fail "appstreamcli validate: $out"
    local version
    version="$("$prefix/$programs/ochess" --version </dev/null)"
    grep -q "<release version=\"${version#ochess }\"" "$metainfo" ||
        fail "the AppStream metadata has no release for $version"

    local elsewhere="$WORK/elsewhere"
    mkdir -p "$elsewhere"
    (
        cd "$elsewhere" || exit 1
        # No terminal at all: the options must not need one.
        out="$("$prefix/$programs/ochess" --version </dev/null 2>"$WORK/err")" || fail "ochess --version: status $?"
        [[ "$out" =~ ^ochess\ [0-9]+\.[0-9]+$ ]] || fail "ochess --version printed \"$out\""
        [[ ! -s "$WORK/err" ]] || fail "ochess --version wrote on standard error: $(cat "$WORK/err")"
        out="$("$prefix/$programs/ochess" --help </dev/null 2>"$WORK/err")" || fail "ochess --help: status $?"
        [[ "$out" == "usage: ochess"* && "$out" == *"ochess.bk"* ]] || fail "ochess --help printed \"$out\""
        [[ ! -s "$WORK/err" ]] || fail "ochess --help wrote on standard error"
        out="$("$prefix/$programs/ochess" --no-such-option </dev/null 2>"$WORK/err")"
        status=$?
        [[ $status == 2 ]] || fail "ochess --no-such-option: status $status, expected 2"
        [[ -z "$out" ]] || fail "ochess --no-such-option printed on standard output"
        grep -q "^usage: ochess" "$WORK/err" || fail "ochess --no-such-option gave no usage"

        out="$("$prefix/$programs/ochess-tool" search 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1' 2)" ||
            fail "ochess-tool search: status $?"
        grep -q '^bestmove ' <<<"$out" || fail "ochess-tool search printed \"$out\""
        # The computer plays White from the book: the book found from an empty directory.
        out="$(printf 'uci\nisready\nposition startpos\ngo depth 1\nquit\n' | "$prefix/$programs/ochess-tool" uci)" ||
            fail "ochess-tool uci: status $?"
        grep -q '^info string book ' <<<"$out" || fail "ochess-tool uci did not play from the book: $out"
        grep -q '^bestmove ' <<<"$out" || fail "ochess-tool uci gave no move: $out"
        # Without the installed book it searches: the book above was that one.
        mv "$prefix/share/ochess/ochess.bk" "$WORK/book.aside"
        out="$(printf 'uci\nisready\nposition startpos\ngo depth 1\nquit\n' | "$prefix/$programs/ochess-tool" uci)"
        mv "$WORK/book.aside" "$prefix/share/ochess/ochess.bk"
        ! grep -q '^info string book ' <<<"$out" || fail "ochess-tool uci found a book elsewhere: $out"
    ) || exit 1
    rm -rf "$elsewhere"
}

cmake --install "$BUILD_DIR" --prefix "$WORK/prefix" >"$WORK/install.log" 2>&1 ||
    { cat "$WORK/install.log" >&2; fail "cmake --install failed"; }
[[ ! -e "$WORK/prefix/games" ]] || fail "cmake --install made games/: its programs belong in bin/"
check_installed "$WORK/prefix" bin
echo "installed with cmake --install: ok"

for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
    command -v "$tool" >/dev/null || fail "the .deb needs $tool (scripts/setup.sh installs it)"
done
cpack -G DEB --config "$BUILD_DIR/CPackConfig.cmake" -B "$WORK/package" -D CPACK_DEBIAN_PACKAGE_MAINTAINER="$MAINTAINER" \
    >"$WORK/cpack.log" 2>&1 || { cat "$WORK/cpack.log" >&2; fail "cpack -G DEB failed"; }
deb="$(ls "$WORK/package"/*.deb 2>/dev/null | head -1)"
[[ -f "$deb" ]] || fail "cpack made no .deb"
# Errors and warnings both fail; lintian's remark on running as root goes to standard error.
out="$(lintian --fail-on error,warning "$deb" 2>"$WORK/lintian.err")" || fail "lintian: status $?: $out"
[[ -z "$out" ]] || fail "lintian: $out"
[[ "$(dpkg-deb -f "$deb" Package)" == ochess ]] || fail "the package is not named ochess"
[[ "$(dpkg-deb -f "$deb" Section)" == games ]] || fail "the package is not in section games"
[[ "$(dpkg-deb -f "$deb" Maintainer)" == "$MAINTAINER" ]] || fail "Maintainer: $(dpkg-deb -f "$deb" Maintainer)"
depends="$(dpkg-deb -f "$deb" Depends)"
for library in libc6 libstdc++6 libncursesw6 libasound2 libcups2; do
    [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
dpkg-deb -x "$deb" "$WORK/debroot" || fail "dpkg-deb -x failed"
[[ ! -e "$WORK/debroot/usr/bin" ]] || fail "the .deb has /usr/bin: a game's programs belong in /usr/games"
check_installed "$WORK/debroot/usr" games
# The whole tree as AppStream reads a system: the entry that the metadata launches is there too.
out="$(appstreamcli validate-tree --no-net "$WORK/debroot" 2>&1)" || fail "appstreamcli validate-tree: $out"
# The Debian changelog of the package's version, signed by its maintainer.
changelog="$WORK/debroot/usr/share/doc/ochess/changelog.gz"
[[ -f "$changelog" ]] || fail "the .deb has no usr/share/doc/ochess/changelog.gz"
[[ "$(gzip -dc "$changelog" | head -1)" == "ochess ($(dpkg-deb -f "$deb" Version)) "* ]] ||
    fail "the changelog does not start with this version: $(gzip -dc "$changelog" | head -1)"
gzip -dc "$changelog" | grep -qF -- " -- $MAINTAINER  " || fail "the changelog is not signed by the maintainer"

# Without the test's maintainer the package names the build's OCHESS_MAINTAINER, in both places.
configured="$(sed -n 's/^OCHESS_MAINTAINER:STRING=//p' "$BUILD_DIR/CMakeCache.txt")"
[[ -n "$configured" ]] || fail "the build has no OCHESS_MAINTAINER"
cpack -G DEB --config "$BUILD_DIR/CPackConfig.cmake" -B "$WORK/package-default" >"$WORK/cpack.log" 2>&1 ||
    { cat "$WORK/cpack.log" >&2; fail "cpack -G DEB failed"; }
deb="$(ls "$WORK/package-default"/*.deb 2>/dev/null | head -1)"
[[ "$(dpkg-deb -f "$deb" Maintainer)" == "$configured" ]] ||
    fail "Maintainer: $(dpkg-deb -f "$deb" Maintainer), expected OCHESS_MAINTAINER: $configured"
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/ochess/changelog.gz | gzip -dc |
    grep -qF -- " -- $configured  " || fail "the changelog is not signed by OCHESS_MAINTAINER"

# The game itself from the .deb's /usr/games, started in an empty directory, plays White's first move
# from the book in /usr/share/ochess: the move's line shows that no node was searched.
empty="$WORK/empty"
mkdir -p "$empty"
(cd "$empty" && tmux_start 80 25 "$WORK/debroot/usr/games/ochess")
game_to_main_menu
game_set_seconds_per_move 1
game_main_menu_item 0  # Announce Openings off: the opening's name would stay up five seconds
game_main_menu_item 10 # Switch Sides With Computer
tmux_wait_for "My Move:" "$GAME_MOVE_LIMIT"
tmux_wait_for "Main Menu" "$GAME_MOVE_LIMIT"
line5="$(tmux_row 5)"
[[ "${line5:50}" =~ ^"N=0 " ]] || tmux_fail "the game from /usr/games searched (row 5: \"${line5:50}\"): no book"
game_quit
echo "packaged with cpack -G DEB and unpacked: ok ($(basename "$deb"); Depends: $depends)"
echo "PASS install_and_package"
