// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdint>

#include "position/board_model.h"
#include "position/make_unmake.h"
#include "position/move_generation.h"
#include "position/move_ordering.h"
#include "position/perft.h"

namespace {

// Puts a FEN placement on the board, every man on its start square unmoved (both positions here
// keep all four castlings), as the tool's set-up does.
void set_placement(const char* placement) {
    // The flag outlives the call, so the distance and ray tables are built once for both
    // benchmarks.
    static bool tables_built = false;
    if (!tables_built) {
        init_distances();
        build_ray_tables();
        tables_built = true;
    }
    position = {};
    position.clear_men();
    // FEN lists the eighth rank first, so the rank index starts at 7 and falls at each slash.
    int rank = 7;
    int file = 0;
    for (const char* p = placement; *p != 0; p++) {
        if (*p == '/') {
            rank--;
            file = 0;
        } else if (std::isdigit(static_cast<unsigned char>(*p))) {
            // A digit skips that many empty squares: in "1p2P3" the pawns land on files 1 and 4.
            file += *p - '0';
        } else {
            // The leading blank makes a letter's index its piece kind, from 1 for p to 6 for k.
            const char letters[] = " pnbrqk";
            int kind = 1;
            while (letters[kind] != std::tolower(static_cast<unsigned char>(*p))) kind++;
            const int square = square_at(rank, file++);
            position.board[square].kind = static_cast<int16_t>(kind);
            position.board[square].side =
                static_cast<int16_t>(std::isupper(static_cast<unsigned char>(*p)) ? WHITE : BLACK);
        }
    }
    // Only the kind is compared, so squares empty at the start and still empty also get 0.
    for (int s = 0; s < SQUARE_COUNT; s++)
        position.touch_count[s] = position.board[s].kind == start_kind[s] ? 0 : 10;
    // Must follow the placing of the men, since it works from the finished board.
    refresh_position_data();
    reset_move_ordering();
    last_to = -1;
    // Ply 1, where run_perft starts, gets its moves from the front of the move buffer.
    ply_first[1] = 0;
}

// Leaves counted with the legality test at every move, no bulk counting at the last ply.
void run_perft(benchmark::State& state, const char* placement, int depth) {
    // Done once outside the timed loop, so repeated iterations rely on perft restoring the
    // position.
    set_placement(placement);
    int64_t leaves = 0;
    for (auto _ : state) {
        leaves = perft(WHITE, depth, 1);
        benchmark::DoNotOptimize(leaves);
    }
    state.counters["leaves"] = static_cast<double>(leaves);
    // The leaves of one iteration times the iterations give the total, which kIsRate divides by
    // the elapsed time.
    state.counters["leaves_per_second"] = benchmark::Counter(
        static_cast<double>(leaves) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_perft_start_5(benchmark::State& state) {
    run_perft(state, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", 5);
}
void BM_perft_kiwipete_4(benchmark::State& state) {
    run_perft(state, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R", 4);
}

BENCHMARK(BM_perft_start_5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_perft_kiwipete_4)->Unit(benchmark::kMillisecond);

}  // namespace
