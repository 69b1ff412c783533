// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "search/computer_turn.h"
#include "tools/ochess_tool/search_command.h"
#include "tools/ochess_tool/tool_commands.h"

namespace {

// Searches a fixed set of positions to one depth and prints the nodes of each, then the total, the
// time and the speed. bench_command checks the optional depth, then hands each FEN to
// run_headless_search with no moves and printing off, adding up the node counts it gets back. A
// position that cannot be set up ends the run before any totals are printed.
inline constexpr int BENCH_DEPTH = 6;  // the depth of the regression signature

// Opening, middlegame, tactical and endgame positions, each searched afresh.
inline constexpr std::array<const char*, 14> bench_positions = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3",
    "rnbqkb1r/pp2pppp/3p1n2/8/3NP3/8/PPP2PPP/RNBQKB1R w KQkq - 1 5",
    "r1bq1rk1/pp2bppp/2n1pn2/2pp4/2PP4/2N1PN2/PP2BPPP/R1BQ1RK1 w - - 0 8",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1",
    "r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "3r4/5pk1/6p1/8/8/6P1/5PK1/3R4 w - - 0 1",
    "8/k7/3p4/p2P1p2/P2P1P2/8/8/K7 w - - 0 1",
    "4k3/1P6/8/8/8/8/6p1/K7 w - - 0 1",
    "4k3/8/8/8/8/8/8/4K2Q w - - 0 1",
};

int bench_command(int argc, char** argv) {
    int depth = BENCH_DEPTH;
    // The arguments start after the command word, so argv[0] is the depth here and argc is 0 when
    // none is given.
    if (argc > 1) {
        std::fprintf(stderr, "usage: ochess-tool bench [DEPTH]\n");
        return 2;
    }
    if (argc == 1) {
        char* end = nullptr;
        const long value = std::strtol(argv[0], &end, 10);
        // The first test catches text without a leading number, the second catches trailing
        // characters such as "6x". A number too large for long comes back from strtol as its
        // limit, which the range test refuses.
        if (end == argv[0] || *end != '\0' || value < 1 || value > MAX_SEARCH_DEPTH) {
            std::fprintf(stderr, "ochess-tool bench: DEPTH must be a number from 1 to %d\n",
                         MAX_SEARCH_DEPTH);
            return 2;
        }
        depth = static_cast<int>(value);
    }

    int64_t total_nodes = 0;
    // A steady clock does not jump when the system time is changed. The measured span covers
    // setting up each position as well as searching it.
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < bench_positions.size(); i++) {
        headless_result result;
        std::string error;
        if (!run_headless_search(bench_positions[i], {}, depth, false, result, error)) {
            std::fprintf(stderr, "ochess-tool bench: position %zu: %s\n", i + 1, error.c_str());
            // Status 1 marks a failure during the run, apart from status 2 for a wrong argument.
            return 1;
        }
        std::printf("position %zu nodes %ld\n", i + 1, static_cast<long>(result.nodes));
        total_nodes += result.nodes;
    }
    const auto stop = std::chrono::steady_clock::now();
    const int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(stop - start).count();
    // Multiplying before dividing keeps the precision: 50000 nodes in 250 ms give 200000 a second.
    // A run shorter than a millisecond counts as 0 ms and reports 0 instead of dividing by zero.
    const int64_t rate = ms > 0 ? total_nodes * 1000 / ms : 0;
    std::printf("Nodes searched: %lld\n", static_cast<long long>(total_nodes));
    std::printf("Total time (ms): %lld\n", static_cast<long long>(ms));
    std::printf("Nodes/second: %lld\n", static_cast<long long>(rate));
    return 0;
}

// Initializing this constant is what enters the command in the table, before main looks it up.
const bool registered = register_tool_command("bench", bench_command, "bench [DEPTH]");

}  // namespace
