#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Counted work of the search: runs `ochess-tool bench DEPTH` (or `perft FEN DEPTH`) under callgrind
# with its branch simulator and prints, per node searched (per leaf for perft), the instructions,
# the simulated mispredicted branches (conditional + indirect) and the units, an instruction each
# and 20 for a mispredict, which tracks the time these machines take. Counts do not move with the
# machine's load, so a change can be judged by them when one timing run is noisier than its gain.
# The whole process is counted, start-up included (about 10 million instructions).
# Usage: benchmarks/bench_counts.sh TOOL [DEPTH]          (bench; DEPTH 5 unless given)
#        benchmarks/bench_counts.sh TOOL perft FEN DEPTH
set -u
TOOL="${1:?usage: bench_counts.sh TOOL [DEPTH | perft FEN DEPTH]}"
shift
command -v valgrind >/dev/null || { echo "bench_counts: valgrind is not installed (apt-get install valgrind)" >&2; exit 1; }
if [[ "${1:-}" == perft ]]; then
    ARGS=(perft "${2:?FEN}" "${3:?DEPTH}")
    WHAT="leaf"
else
    ARGS=(bench "${1:-5}")
    WHAT="node"
fi
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
valgrind --tool=callgrind --branch-sim=yes --callgrind-out-file="$WORK/callgrind.out" \
    "$TOOL" "${ARGS[@]}" >"$WORK/stdout" 2>"$WORK/stderr" || { cat "$WORK/stderr" >&2; exit 1; }
# bench prints "Nodes searched: N", perft "nodes N".
NODES="$(sed -n -e 's/^Nodes searched: \([0-9]*\)$/\1/p' -e 's/^nodes \([0-9]*\)$/\1/p' "$WORK/stdout" | tail -1)"
[[ -n "$NODES" && "$NODES" -gt 0 ]] || { echo "bench_counts: no node count in the tool's output" >&2; exit 1; }
# The totals line holds the events in the order of the events line: Ir Bc Bcm Bi Bim.
awk -v nodes="$NODES" -v what="$WHAT" -v args="${ARGS[*]}" '
    /^events:/ { for (i = 2; i <= NF; i++) column[$i] = i }
    /^(summary|totals):/ { for (i = 2; i <= NF; i++) total[i] = $i }
    END {
        ir = total[column["Ir"]]; bcm = total[column["Bcm"]]; bim = total[column["Bim"]]
        mis = bcm + bim
        printf "%s: %d %s, %.0f instructions, %.0f mispredicts (%.0f conditional, %.0f indirect)\n", \
            args, nodes, (what == "leaf" ? "leaves" : "nodes"), ir, mis, bcm, bim
        printf "per %s: %.1f instructions, %.2f mispredicts, %.1f units (instructions + 20 x mispredicts)\n", \
            what, ir / nodes, mis / nodes, (ir + 20 * mis) / nodes
    }' "$WORK/callgrind.out"
