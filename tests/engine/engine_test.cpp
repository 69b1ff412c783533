// SPDX-License-Identifier: GPL-3.0-or-later
// The engine on its own: position, evaluation, game data, book and search, with the in-memory devices
// and nothing of the screen, the menus or the files above them. This program links only those folders,
// so a call from the engine back up into the game's screen fails to link here first.

#include <gtest/gtest.h>

#include <string>

#include "book/opening_book.h"
#include "eval/position_score.h"
#include "game/clock.h"
#include "game/game_state.h"
#include "platform/memory/memory_devices.h"
#include "position/board_model.h"
#include "position/fen.h"
#include "position/make_unmake.h"
#include "position/move_generation.h"
#include "position/notation.h"
#include "position/perft.h"
#include "search/computer_turn.h"
#include "search/search_report.h"
#include "tests/support/squares.h"

namespace {

// A new game on the given position, the computer to move, the search bounded by depth alone.
int set_up(const char* fen, int depth) {
    install_memory_devices();
    init_distances();
    init_ray_tables();
    reset_game_sides();
    reset_evaluation();
    reset_search();
    reset_position();
    int side = WHITE;
    std::string error;
    EXPECT_TRUE(read_fen(fen, side, error)) << error;
    game_state.computer_side = static_cast<int16_t>(side);
    game_state.human_side = opponent_of[side];
    set_up_headless_game();
    game_clock.tournament_mode = 0;
    game_clock.seconds_per_move = 99999;
    turn.search_depth = 0;
    turn.max_search_depth = static_cast<int16_t>(depth);
    return side;
}

std::string best_move_text() {
    const move_node& best = move_buffer[ply_first[1]];
    format_move(best.from, best.to, best.flags);
    return move_text.data();
}

struct report_counts {
    int iterations = 0;  // iteration lines reported
    int polls = 0;       // times the search asked whether to stop
};

TEST(engine_test, perft_counts_the_published_leaves) {
    struct perft_case {
        const char* fen;
        int depth;
        int64_t leaves;
    };
    for (const perft_case& c : {
             perft_case{"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 3, 8902},
             perft_case{"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 2, 2039},
             perft_case{"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 3, 2812},
         }) {
        SCOPED_TRACE(c.fen);
        const int side = set_up(c.fen, 1);
        EXPECT_EQ(perft(side, c.depth, 1), c.leaves);
    }
}

TEST(engine_test, search_reports_each_iteration_and_asks_its_poll) {
    set_up("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 3);
    report_counts counts;
    reporting = {};
    reporting.context = &counts;
    reporting.iteration = [](void* context, int, const move_code*) {
        static_cast<report_counts*>(context)->iterations++;
    };
    reporting.poll = [](void* context, int) { static_cast<report_counts*>(context)->polls++; };
    computer_turn(WHITE, TURN_PLAY);
    reporting = {};
    EXPECT_EQ(counts.iterations, 3);
    EXPECT_GT(counts.polls, 0);
    EXPECT_EQ(last_played, 0);  // the move was played and recorded
    EXPECT_EQ(game_record[0].depth, 3);
}

TEST(engine_test, search_finds_the_mate_in_one) {
    const int side = set_up("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 3);
    computer_turn(side, TURN_PLAY);
    EXPECT_EQ(best_move_text(), "a1a8");
    EXPECT_EQ(position.board["a8"_sq].kind, ROOK);
}

}  // namespace
