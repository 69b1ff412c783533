// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <array>
#include <cctype>

#include "eval/position_score.h"
#include "eval/stage.h"
#include "position/board_model.h"
#include "position/make_unmake.h"

namespace {

struct bench_position {
    const char* placement;  // FEN placement field
    int side;               // to move
};

// Middlegames of several kinds: open and closed centres, castled on both wings and on opposite
// wings, a queenless middlegame and an attack on the king.
const std::array<bench_position, 8> POSITIONS = {{
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R", WHITE},
    {"r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R", WHITE},
    {"r2q1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R", BLACK},
    {"2kr3r/ppp2ppp/2n5/3qp3/8/2P2N2/PP3PPP/R2Q1RK1", WHITE},
    {"r4rk1/1bq1bppp/p2ppn2/1p6/3BPP2/2NB4/PPPQ2PP/2KR3R", WHITE},
    {"r1b2rk1/pp1nbppp/2p1pn2/8/2BP4/2N1PN2/PP3PPP/R4RK1", BLACK},
    {"rnb2rk1/ppp1qppp/3p1n2/4p3/2PP4/2N1PN2/PP2BPPP/R2QK2R", WHITE},
    {"r2qr1k1/ppp2ppp/2np1n2/2b1p1B1/2B1P1b1/2NP1N2/PPP2PPP/R2Q1RK1", BLACK},
}};

bool tables_built = false;

// Puts a placement on the board with the touch counts of a set-up position and prepares the
// evaluation as a computer turn would.
void set_up(const char* placement) {
    if (!tables_built) {
        init_distances();
        build_ray_tables();
        tables_built = true;
    }
    position = {};
    position.clear_men();
    int rank = 7, file = 0;
    for (const char* p = placement; *p != '\0'; p++) {
        const unsigned char ch = static_cast<unsigned char>(*p);
        if (ch == '/') {
            rank--;
            file = 0;
        } else if (std::isdigit(ch)) {
            file += ch - '0';
        } else {
            const char* letters = "pnbrqk";
            int kind = NO_PIECE;
            for (int k = 0; k < 6; k++) {
                if (letters[k] == std::tolower(ch)) kind = k + 1;
            }
            const int sq = square_at(rank, file++);
            position.board[sq].kind = static_cast<int16_t>(kind);
            position.board[sq].side = std::isupper(ch) ? WHITE : BLACK;
        }
    }
    for (int sq = 0; sq < SQUARE_COUNT; sq++)
        position.touch_count[sq] = static_cast<int16_t>(position.board[sq].kind == start_kind[sq] ? 0 : 10);
    refresh_position_data();
    reset_stage();
    prepare_evaluation();
}

// One full scoring as the search makes it: both attack maps, then position_score.
void full_scorings(benchmark::State& state) {
    int64_t scorings = 0;
    for (auto _ : state) {
        for (const bench_position& p : POSITIONS) {
            state.PauseTiming();
            set_up(p.placement);
            state.ResumeTiming();
            for (int i = 0; i < 1000; i++) {
                build_attacks(p.side, eval_tables.attack_map[p.side]);
                build_attacks(opponent_of[p.side], eval_tables.attack_map[opponent_of[p.side]]);
                int16_t score = 0;
                position_score(p.side, score);
                benchmark::DoNotOptimize(score);
            }
            scorings += 1000;
        }
    }
    state.SetItemsProcessed(scorings);
}
BENCHMARK(full_scorings)->Unit(benchmark::kMillisecond);

// The per-turn preparation of the tables.
void preparations(benchmark::State& state) {
    set_up(POSITIONS[0].placement);
    for (auto _ : state) {
        prepare_evaluation();
        benchmark::DoNotOptimize(eval_tables.king_table[WHITE][0]);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(preparations)->Unit(benchmark::kMicrosecond);

}  // namespace
