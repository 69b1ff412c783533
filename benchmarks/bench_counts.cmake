# SPDX-License-Identifier: GPL-3.0-or-later
# Counted work of the search and of perft under callgrind (benchmarks/bench_counts.sh): instructions,
# mispredicts and units per node, which judge a change to the engine where one timing cannot.
#   cmake --build build --target bench-counts    the bench at OCHESS_BENCH_COUNTS_DEPTH
#   cmake --build build --target perft-counts    perft of the start position and Kiwipete
set(OCHESS_BENCH_COUNTS_DEPTH 5 CACHE STRING "Depth of the bench that bench-counts runs under callgrind")
if(TARGET ochess-tool)
  set(counts_script ${CMAKE_SOURCE_DIR}/benchmarks/bench_counts.sh)
  add_custom_target(bench-counts
    COMMAND bash ${counts_script} $<TARGET_FILE:ochess-tool> ${OCHESS_BENCH_COUNTS_DEPTH}
    DEPENDS ochess-tool USES_TERMINAL VERBATIM)
  add_custom_target(perft-counts
    COMMAND bash ${counts_script} $<TARGET_FILE:ochess-tool> perft
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1" 5
    COMMAND bash ${counts_script} $<TARGET_FILE:ochess-tool> perft
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1" 4
    DEPENDS ochess-tool USES_TERMINAL VERBATIM)
endif()
