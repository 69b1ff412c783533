# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# The browser edition's search speed against the terminal game's, on the headless tool's bench:
# builds the bench for node with emscripten twice (with the page's Asyncify settings and without
# Asyncify; benchmarks/web_search_bench/CMakeLists.txt), builds the native release tool, runs the
# three in turn on the same positions and depth, checks that they searched the same nodes, and
# prints the CPU seconds (user + system, start-up included) of each, the bench's own search time,
# and the ratios page/native and Asyncify/no Asyncify.
#
# Usage: bash benchmarks/web_search_bench.sh [-d DEPTH] [-n RUNS] [-b BUILD_DIR] [-t TOOL] [-c CPU] [-j JOBS]
#                                           [-f FLAGS]
#   -d DEPTH      the bench's depth; without it, the bench's own default, as `ochess-tool bench`
#   -n RUNS       runs of each program, taken in turn (native, no Asyncify, Asyncify); default 3
#   -b BUILD_DIR  where to build, outside the source tree; kept and built again incrementally.
#                 Without it, a temporary folder that is removed at the end
#   -t TOOL       a native ochess-tool to time instead of building one (a release build)
#   -c CPU        run every timed program on this processor only (taskset)
#   -j JOBS       parallel build jobs; default 6
#   -f FLAGS      compiler flags added to both node builds, to try one for the page;
#                 none by default: the builds take the page's own (cmake/web_common.cmake)
# Node and emscripten come from the web build's packages (scripts/setup.sh).
set -u

SOURCE_DIR="$(cd "$(dirname "$0")/.." && pwd -P)"
TOOLCHAIN=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

DEPTH=""
RUNS=3
BUILD_DIR=""
TOOL=""
CPU=""
JOBS=6
EXTRA_FLAGS=""
usage() {
    echo "usage: bash benchmarks/web_search_bench.sh [-d DEPTH] [-n RUNS] [-b BUILD_DIR] [-t TOOL] [-c CPU] [-j JOBS] [-f FLAGS]" >&2
    exit 2
}
while getopts "d:n:b:t:c:j:f:h" option; do
    case "$option" in
        d) DEPTH="$OPTARG" ;;
        n) RUNS="$OPTARG" ;;
        b) BUILD_DIR="$OPTARG" ;;
        t) TOOL="$OPTARG" ;;
        c) CPU="$OPTARG" ;;
        j) JOBS="$OPTARG" ;;
        f) EXTRA_FLAGS="$OPTARG" ;;
        *) usage ;;
    esac
done
shift $((OPTIND - 1))
(($# == 0)) || usage
[[ -z "$DEPTH" || "$DEPTH" =~ ^[1-9][0-9]*$ ]] || { echo "DEPTH must be a positive number" >&2; exit 2; }
[[ "$RUNS" =~ ^[1-9][0-9]*$ ]] || { echo "RUNS must be a positive number" >&2; exit 2; }
[[ "$JOBS" =~ ^[1-9][0-9]*$ ]] || { echo "JOBS must be a positive number" >&2; exit 2; }
[[ -z "$CPU" || "$CPU" =~ ^[0-9]+$ ]] || { echo "CPU must be a processor number" >&2; exit 2; }
for program in cmake ninja node em++ /usr/bin/time; do
    command -v "$program" >/dev/null || { echo "$program is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
[[ -f "$TOOLCHAIN" ]] || { echo "no emscripten toolchain file at $TOOLCHAIN" >&2; exit 1; }
[[ -z "$CPU" ]] || command -v taskset >/dev/null || { echo "taskset is missing for -c" >&2; exit 1; }

if [[ -z "$BUILD_DIR" ]]; then
    BUILD_DIR="$(mktemp -d "${TMPDIR:-/tmp}/ochess-web-search-bench.XXXXXX")" || exit 1
    trap 'rm -rf "$BUILD_DIR"' EXIT
else
    # Checked before anything is made there.
    BUILD_DIR="$(realpath -m "$BUILD_DIR")"
    case "$BUILD_DIR/" in
        "$SOURCE_DIR"/*) echo "the build folder must be outside the source tree ($SOURCE_DIR)" >&2; exit 2 ;;
    esac
    mkdir -p "$BUILD_DIR" || exit 1
fi
RESULTS="$BUILD_DIR/runs"
rm -rf "$RESULTS" && mkdir -p "$RESULTS" || exit 1

# Runs a build step with its output in a log, which is shown only if the step fails.
quietly() {
    local log="$1"
    shift
    if ! "$@" >"$log" 2>&1; then
        tail -40 "$log" >&2
        echo "failed: $*" >&2
        exit 1
    fi
}

echo "building in $BUILD_DIR"
quietly "$BUILD_DIR/web-configure.log" cmake -S "$SOURCE_DIR/benchmarks/web_search_bench" -B "$BUILD_DIR/web" \
    -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS="$EXTRA_FLAGS"
quietly "$BUILD_DIR/web-build.log" cmake --build "$BUILD_DIR/web" -j "$JOBS"
if [[ -z "$TOOL" ]]; then
    quietly "$BUILD_DIR/native-configure.log" cmake -S "$SOURCE_DIR" -B "$BUILD_DIR/native" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DOCHESS_TESTS=OFF -DOCHESS_BENCHMARKS=OFF
    quietly "$BUILD_DIR/native-build.log" cmake --build "$BUILD_DIR/native" -j "$JOBS" --target ochess-tool
    TOOL="$BUILD_DIR/native/ochess-tool"
fi
[[ -x "$TOOL" ]] || { echo "no native tool at $TOOL" >&2; exit 1; }

NAMES=(native plain asyncify)
declare -A LABEL=([native]="native ochess-tool" [plain]="node, no Asyncify" [asyncify]="node, Asyncify (page)")
declare -A COMMAND=(
    [native]="$TOOL"
    [plain]="node $BUILD_DIR/web/ochess-bench-plain.js"
    [asyncify]="node $BUILD_DIR/web/ochess-bench-asyncify.js")
PIN=()
[[ -z "$CPU" ]] || PIN=(taskset -c "$CPU")
BENCH_ARGS=(bench)
[[ -z "$DEPTH" ]] || BENCH_ARGS+=("$DEPTH")

# One timed run: the output in NAME.RUN.out, "user system" in NAME.RUN.time.
run_once() {
    local name="$1" run="$2"
    local -a command
    read -r -a command <<<"${COMMAND[$name]}"
    if ! "${PIN[@]}" /usr/bin/time -f "%U %S" -o "$RESULTS/$name.$run.time" \
        "${command[@]}" "${BENCH_ARGS[@]}" >"$RESULTS/$name.$run.out" 2>"$RESULTS/$name.$run.err"; then
        cat "$RESULTS/$name.$run.err" >&2
        echo "failed: ${COMMAND[$name]} ${BENCH_ARGS[*]}" >&2
        exit 1
    fi
}

# The programs in turn, so that a drift of the machine's speed falls on all three alike; one
# untimed round first (disk cache, node's own start-up files).
for name in "${NAMES[@]}"; do run_once "$name" warmup; done
for ((run = 1; run <= RUNS; run++)); do
    for name in "${NAMES[@]}"; do run_once "$name" "$run"; done
done

# Every run must have searched the same positions to the same node counts as the native tool.
reference="$RESULTS/native.1.out"
nodes_line="$(grep '^Nodes searched:' "$reference")" || { echo "the native bench printed no node count" >&2; exit 1; }
for out in "$RESULTS"/*.out; do
    if ! diff <(grep -E '^(position|Nodes searched)' "$reference") <(grep -E '^(position|Nodes searched)' "$out") >/dev/null; then
        echo "node counts differ: $(basename "$out") against the native tool:" >&2
        diff <(grep -E '^(position|Nodes searched)' "$reference") <(grep -E '^(position|Nodes searched)' "$out") >&2
        exit 1
    fi
done

# Median of the numbers on standard input, one a line; n/a for none.
median() {
    sort -g | awk '{ v[NR] = $1 } END {
        if (NR == 0) printf "n/a"; else if (NR % 2) printf "%.3f", v[(NR + 1) / 2]; else printf "%.3f", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
cpu_seconds() { awk '{ printf "%.3f\n", $1 + $2 }' "$RESULTS/$1.$2.time"; }
search_seconds() { awk -F': ' '/^Total time \(ms\):/ { printf "%.3f\n", $2 / 1000 }' "$RESULTS/$1.$2.out"; }
# Median over the runs of one program's figure (FIGURE is cpu_seconds or search_seconds).
median_of() {
    local figure="$1" name="$2"
    for ((run = 1; run <= RUNS; run++)); do "$figure" "$name" "$run"; done | median
}
# Median over the runs of the ratio A/B, taken run by run; a run where B took no measurable time
# (under the clock's 10 ms for the CPU seconds) gives none.
ratio_of() {
    local figure="$1" a="$2" b="$3"
    for ((run = 1; run <= RUNS; run++)); do
        paste <("$figure" "$a" "$run") <("$figure" "$b" "$run") | awk '$2 > 0 { printf "%.4f\n", $1 / $2 }'
    done | median
}

depth_text="${DEPTH:-the default}"
echo "bench depth $depth_text: $nodes_line in every run"
echo "$RUNS runs of each${CPU:+, on processor $CPU}${EXTRA_FLAGS:+, node builds with $EXTRA_FLAGS}; medians (seconds)"
printf "  %-24s %12s %14s\n" "" "CPU (process)" "search (own)"
for name in "${NAMES[@]}"; do
    printf "  %-24s %12s %14s\n" "${LABEL[$name]}" "$(median_of cpu_seconds "$name")" "$(median_of search_seconds "$name")"
done
echo "ratios (median of the run-by-run ratios)"
printf "  %-34s %8s %8s\n" "" "CPU" "search"
printf "  %-34s %8s %8s\n" "page / native" "$(ratio_of cpu_seconds asyncify native)" "$(ratio_of search_seconds asyncify native)"
printf "  %-34s %8s %8s\n" "no Asyncify / native" "$(ratio_of cpu_seconds plain native)" "$(ratio_of search_seconds plain native)"
printf "  %-34s %8s %8s\n" "Asyncify / no Asyncify" "$(ratio_of cpu_seconds asyncify plain)" "$(ratio_of search_seconds asyncify plain)"
