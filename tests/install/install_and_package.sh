#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installing as a Debian program: `cmake --install` into a scratch prefix and the .deb of `cpack -G DEB`
# unpacked into a scratch root each hold both programs, the book and the two manual pages; the
# programs run from there, started in an empty directory: --help and --version print and exit
# without a terminal, a wrong option is refused with status 2, and `ochess-tool uci` plays from the
# installed book.
set -u
BUILD_DIR="$(realpath "${1:-build}")"
ROOT="$(pwd)"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/ochess-install.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# check_installed PREFIX: the files of an installed game under PREFIX, and the programs run.
check_installed() {
    local prefix="$1" file
    for file in bin/ochess bin/ochess-tool share/ochess/ochess.bk share/man/man6/ochess.6.gz \
        share/man/man6/ochess-tool.6.gz; do
        [[ -f "$prefix/$file" ]] || fail "$prefix/$file is missing"
    done
    cmp -s "$prefix/share/ochess/ochess.bk" "$ROOT/ochess.bk" || fail "the installed book differs"
    gzip -dc "$prefix/share/man/man6/ochess.6.gz" | grep -q '^\.TH OCHESS 6' || fail "ochess(6) is no manual page"
    gzip -dc "$prefix/share/man/man6/ochess-tool.6.gz" | grep -q '^\.TH OCHESS-TOOL 6' ||
        fail "ochess-tool(6) is no manual page"

    local elsewhere="$WORK/elsewhere"
    mkdir -p "$elsewhere"
    (
        cd "$elsewhere" || exit 1
        # No terminal at all: the options must not need one.
        out="$("$prefix/bin/ochess" --version </dev/null 2>"$WORK/err")" || fail "ochess --version: status $?"
        [[ "$out" =~ ^ochess\ [0-9]+\.[0-9]+$ ]] || fail "ochess --version printed \"$out\""
        [[ ! -s "$WORK/err" ]] || fail "ochess --version wrote on standard error: $(cat "$WORK/err")"
        out="$("$prefix/bin/ochess" --help </dev/null 2>"$WORK/err")" || fail "ochess --help: status $?"
        [[ "$out" == "usage: ochess"* && "$out" == *"ochess.bk"* ]] || fail "ochess --help printed \"$out\""
        [[ ! -s "$WORK/err" ]] || fail "ochess --help wrote on standard error"
        out="$("$prefix/bin/ochess" --no-such-option </dev/null 2>"$WORK/err")"
        status=$?
        [[ $status == 2 ]] || fail "ochess --no-such-option: status $status, expected 2"
        [[ -z "$out" ]] || fail "ochess --no-such-option printed on standard output"
        grep -q "^usage: ochess" "$WORK/err" || fail "ochess --no-such-option gave no usage"

        out="$("$prefix/bin/ochess-tool" search 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1' 2)" ||
            fail "ochess-tool search: status $?"
        grep -q '^bestmove ' <<<"$out" || fail "ochess-tool search printed \"$out\""
        # The computer plays White from the book: the book found from an empty directory.
        out="$(printf 'uci\nisready\nposition startpos\ngo depth 1\nquit\n' | "$prefix/bin/ochess-tool" uci)" ||
            fail "ochess-tool uci: status $?"
        grep -q '^info string book ' <<<"$out" || fail "ochess-tool uci did not play from the book: $out"
        grep -q '^bestmove ' <<<"$out" || fail "ochess-tool uci gave no move: $out"
        # Without the installed book it searches: the book above was that one.
        mv "$prefix/share/ochess/ochess.bk" "$WORK/book.aside"
        out="$(printf 'uci\nisready\nposition startpos\ngo depth 1\nquit\n' | "$prefix/bin/ochess-tool" uci)"
        mv "$WORK/book.aside" "$prefix/share/ochess/ochess.bk"
        ! grep -q '^info string book ' <<<"$out" || fail "ochess-tool uci found a book elsewhere: $out"
    ) || exit 1
    rm -rf "$elsewhere"
}

cmake --install "$BUILD_DIR" --prefix "$WORK/prefix" >"$WORK/install.log" 2>&1 ||
    { cat "$WORK/install.log" >&2; fail "cmake --install failed"; }
check_installed "$WORK/prefix"
echo "installed with cmake --install: ok"

for tool in cpack dpkg-deb dpkg-shlibdeps file; do
    command -v "$tool" >/dev/null || { echo "SKIP: the .deb needs $tool"; exit 0; }
done
cpack -G DEB --config "$BUILD_DIR/CPackConfig.cmake" -B "$WORK/package" >"$WORK/cpack.log" 2>&1 ||
    { cat "$WORK/cpack.log" >&2; fail "cpack -G DEB failed"; }
deb="$(ls "$WORK/package"/*.deb 2>/dev/null | head -1)"
[[ -f "$deb" ]] || fail "cpack made no .deb"
[[ "$(dpkg-deb -f "$deb" Package)" == ochess ]] || fail "the package is not named ochess"
[[ "$(dpkg-deb -f "$deb" Section)" == games ]] || fail "the package is not in section games"
depends="$(dpkg-deb -f "$deb" Depends)"
for library in libc6 libstdc++6 libncursesw6 libasound2 libcups2; do
    [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
dpkg-deb -x "$deb" "$WORK/debroot" || fail "dpkg-deb -x failed"
check_installed "$WORK/debroot/usr"
echo "packaged with cpack -G DEB and unpacked: ok ($(basename "$deb"); Depends: $depends)"
echo "PASS install_and_package"
