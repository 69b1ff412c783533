// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/computer_turn.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "game/clock.h"
#include "game/game_state.h"
#include "game_screen/computer_move.h"
#include "game_screen/thinking_display.h"
#include "search/alpha_beta.h"
#include "tests/search/search_fixture.h"

namespace {

inline constexpr char MIDDLEGAME[] = "r1bq1rk1/pp2bppp/2n1pn2/2pp4/2PP4/2N1PN2/PP2BPPP/R1BQ1RK1";

// Nothing of one search may leak into the next: after a new game the same search counts the same
// nodes and finds the same move.
TEST_F(search_test, same_search_same_nodes_after_a_new_game) {
    place(MIDDLEGAME, "-", WHITE);
    think(WHITE, 5);
    const int32_t nodes = game_record[last_played].nodes;
    const move_code move = game_record[last_played].move;
    SetUp();
    place(MIDDLEGAME, "-", WHITE);
    think(WHITE, 5);
    EXPECT_EQ(game_record[last_played].nodes, nodes);
    EXPECT_EQ(game_record[last_played].move, move);
}

// A headless game set up over a watched one draws no thinking, plays no sound and waits for
// nothing: here the computer is lost, which in a watched game offers the resignation and waits for
// the answer.
TEST_F(search_test, a_headless_game_draws_no_thinking_and_waits_for_no_key) {
    place("7k/8/8/8/8/8/QRR5/K7", "-", BLACK);
    user_options.show_thinking = 1;
    user_options.sound_on = 1;
    user_options.announce_openings = 1;
    thinking.resign_offered = 0;
    thinking.resign_urged = 0;
    set_up_headless_game();
    think(BLACK, 2);
    EXPECT_EQ(last_played, 0);
    EXPECT_LT(game_record[0].score, -2000);
    EXPECT_TRUE(dev->speaker.tones.empty());
    EXPECT_EQ(dev->display.row_text(7).find("Line Of Play"), std::string::npos);
    EXPECT_EQ(game_state.game_over, 0);
}

// The computer's move is played and recorded with its score, depth and nodes, and the next turn
// starts afresh.
TEST_F(search_test, the_move_is_played_and_recorded) {
    place(MIDDLEGAME, "-", WHITE);
    think(WHITE, 4);
    ASSERT_EQ(last_played, 0);
    const game_entry& entry = game_record[0];
    const move_node& best = move_buffer[ply_first[1]];
    EXPECT_EQ(entry.move, make_move_code(best.from, best.to));
    EXPECT_EQ(entry.score, best.score);
    EXPECT_EQ(entry.depth, 4);
    EXPECT_EQ(entry.nodes, search.node_count);
    EXPECT_EQ(turn.search_depth, 0);
    EXPECT_EQ(turn.expected_reply, turn.principal_line[2]);
    EXPECT_EQ(position.board[best.to].side, WHITE);
}

// A single legal-looking root move is played after one iteration.
TEST_F(search_test, a_single_root_move_stops_after_one_iteration) {
    place("7k/8/8/8/8/8/1r6/K7", "-", WHITE);
    think(WHITE, 10);
    EXPECT_EQ(game_record[last_played].depth, 1);
    EXPECT_EQ(game_record[last_played].move, parse_move("a1b2"));
}

// A move that gives check without mating is marked as check in the record.
TEST_F(search_test, a_checking_move_is_marked) {
    place("3k4/p7/8/8/3q4/8/7P/3R3K", "-", WHITE);
    think(WHITE, 3);
    EXPECT_EQ(game_record[last_played].move, parse_move("d1d4"));
    EXPECT_NE(game_record[last_played].marks & GM_CHECK, 0);
    EXPECT_EQ(game_record[last_played].marks & GM_FINAL, 0);
    EXPECT_EQ(game_state.game_over, 0);
}

// With a clock that moves on during the search, the allotted time stops it, never in the first
// iteration, and well before the last iteration allowed.
TEST_F(search_test, the_clock_stops_the_search_at_the_allotted_time) {
    place(MIDDLEGAME, "-", WHITE);
    dev->clock.advance_per_read_ms = 20;
    think(WHITE, 29, 3);
    const game_entry& entry = game_record[last_played];
    EXPECT_GE(entry.depth, 2);
    EXPECT_LT(entry.depth, 29);
    EXPECT_GE(entry.seconds, 1);
    EXPECT_LE(entry.seconds, 11 * 3 + 2);
}

// Thinking ahead plays nothing; a key in its first iteration is taken without stopping it. The
// next turn goes on from the iteration before the last one.
TEST_F(search_test, thinking_ahead_is_continued_by_the_next_turn) {
    place(MIDDLEGAME, "-", WHITE);
    dev->clock.advance_per_read_ms = 1000;
    dev->keyboard.push_char('x');
    turn.search_depth = 0;
    turn.max_search_depth = 4;
    computer_move(WHITE, TURN_THINK_AHEAD);
    EXPECT_EQ(last_played, -1);
    EXPECT_EQ(turn.search_depth, 4);
    EXPECT_TRUE(dev->keyboard.raw.empty());

    turn.search_depth = 3;
    dev->clock.advance_per_read_ms = 0;
    game_clock.tournament_mode = 0;
    game_clock.seconds_per_move = 99999;
    turn.max_search_depth = 5;
    computer_move(WHITE, TURN_PLAY);
    EXPECT_EQ(last_played, 0);
    EXPECT_EQ(game_record[0].depth, 5);
}

// Along an announced mating line the computer plays the line's next move without a search while
// the opponent keeps to it, and forgets the line when the opponent leaves it.
TEST_F(search_test, the_mating_line_is_followed_without_a_search) {
    place("6k1/5ppp/8/8/8/8/8/R5K1", "-", BLACK);
    play("a1a2", WHITE);
    game_state.computer_side = BLACK;
    game_state.human_side = WHITE;
    thinking.mate_moves = 2;
    thinking.mate_line = {};
    thinking.mate_line[1] = parse_move("g8f8");
    thinking.mate_line[2] = parse_move("a1a2");
    thinking.mate_line[3] = parse_move("h7h6");
    thinking.mate_line[4] = parse_move("a2a3");
    think(BLACK, 5);
    EXPECT_EQ(game_record[last_played].move, parse_move("h7h6"));
    EXPECT_EQ(game_record[last_played].nodes, 0);
    EXPECT_EQ(game_record[last_played].score, 30000 - 2 * 2);
    EXPECT_EQ(thinking.mate_moves, 1);

    play("a2a4", WHITE);
    thinking.mate_line[2] = parse_move("a2a3");
    think(BLACK, 2);
    EXPECT_EQ(thinking.mate_moves, -1);
    EXPECT_GT(game_record[last_played].nodes, 0);
}

// The last irreversible move moves only with a move played: a mated computer plays nothing, even
// when the first root entry it was left with is a capture.
TEST_F(search_test, irreversible_at_moves_only_when_a_move_is_played) {
    place("k7/1Q6/1K6/8/8/8/8/8", "-", BLACK);
    last_played = 3;  // a few plies before the mate, the last irreversible one among them
    irreversible_at = 1;
    const int16_t played = last_played;
    think(BLACK, 3);
    ASSERT_EQ(last_played, played);
    ASSERT_NE(move_buffer[ply_first[1]].flags & CAPTURING, 0);  // Kxb7, refused
    EXPECT_EQ(irreversible_at, 1);
    EXPECT_EQ(game_state.game_over, 1);

    // A capture that is played counts.
    place("k7/1Q6/8/8/8/8/8/7K", "-", BLACK);
    last_played = 3;
    irreversible_at = 1;
    game_state.game_over = 0;
    think(BLACK, 3);
    EXPECT_EQ(game_record[last_played].move, parse_move("a8b7"));
    EXPECT_EQ(irreversible_at, last_played);
}

// The bench node count is the regression signature of the search, the evaluation and the move
// ordering: it must match tests/bench_signature.txt.
TEST(bench_signature_test, bench_signature_slow) {
    const std::string tool = std::string(OCHESS_BINARY_DIR) + "/ochess-tool";
    if (!std::ifstream(tool).good()) GTEST_SKIP() << "ochess-tool is not built";
    std::ifstream expected_file(std::string(OCHESS_SOURCE_DIR) + "/tests/bench_signature.txt");
    ASSERT_TRUE(expected_file.good());
    long long expected = 0;
    expected_file >> expected;
    FILE* pipe = popen((tool + " bench").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    ASSERT_EQ(pclose(pipe), 0) << output;
    const std::string key = "Nodes searched: ";
    const std::size_t at = output.find(key);
    ASSERT_NE(at, std::string::npos) << output;
    EXPECT_EQ(std::stoll(output.substr(at + key.size())), expected) << output;
}

}  // namespace
