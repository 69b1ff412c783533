// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/alpha_beta.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "eval/position_score.h"
#include "eval/stage.h"
#include "game/game_state.h"
#include "game_screen/thinking_display.h"
#include "position/move_ordering.h"
#include "search/computer_turn.h"
#include "tests/search/search_fixture.h"
#include "tests/support/squares.h"

namespace {

inline constexpr char START_BOARD[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";

struct repetition_case {
    const char* name;
    std::vector<const char*> moves;  // the record from entry 0
    int irreversible;                // irreversible_at
    int expected;                    // earlier occurrences of the last placement
};

TEST(count_repetitions_test, counts_earlier_placements_by_squares) {
    const std::array<repetition_case, 5> cases = {{
        {"too few moves since the irreversible one", {"g1f3", "g8f6", "f3g1", "f6g8"}, 0, 0},
        {"back to the placement after entry 0", {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3"}, 0, 1},
        {"twice back", {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8", "g1f3"}, 0, 2},
        {"the irreversible entry bounds the look back",
         {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8", "g1f3"},
         4,
         1},
        {"a different placement", {"g1f3", "g8f6", "f3g1", "f6g8", "b1c3"}, 0, 0},
    }};
    for (const repetition_case& c : cases) {
        SCOPED_TRACE(c.name);
        game_record = {};
        for (std::size_t i = 0; i < c.moves.size(); i++)
            game_record[static_cast<int>(i)].move = parse_move(c.moves[i]);
        last_played = static_cast<int16_t>(c.moves.size() - 1);
        irreversible_at = static_cast<int16_t>(c.irreversible);
        int16_t count = -1;
        count_repetitions(count);
        EXPECT_EQ(count, c.expected);
    }
}

// An inner node whose placement occurred once before scores 0 at once, without being searched.
TEST_F(search_test, a_repeated_placement_scores_zero_inside_the_tree) {
    place(START_BOARD, "KQkq", WHITE);
    play("g1f3 g8f6 f3g1 f6g8 g1f3 g8f6", WHITE);
    prepare_inner_node(2);
    search_line line{};
    int16_t repetitions = -1;
    EXPECT_EQ(alpha_beta(WHITE, 2, 1, -30000, 30000, line, repetitions), 0);
    EXPECT_EQ(repetitions, 1);
    EXPECT_EQ(search.node_count, 1);
}

// The repetition count goes by squares alone. Here the king in check could walk to d5, into the
// rook's file, and match an earlier placement by squares: that move is still refused as illegal,
// not scored as a draw, and the only escape is played.
TEST_F(search_test, a_repeated_placement_reached_by_an_illegal_move_is_not_a_draw) {
    place("1r2r3/p2B3p/Ppk3p1/2p3B1/2P5/2P2P2/5K1P/3R4", "-", BLACK);
    const move_code earlier[] = {parse_move("a1a1"), parse_move("d5c6"), parse_move("c2d2"),
                                 parse_move("d2c2")};
    for (int i = 0; i < 4; i++) game_record[i].move = earlier[i];
    last_played = 3;
    irreversible_at = 0;
    think(BLACK, 2);
    EXPECT_EQ(position.board[code_from(parse_move("c7c7"))].kind, KING);
    EXPECT_EQ(position.board[code_from(parse_move("c7c7"))].side, BLACK);
}

// A move that brings a placement about for the third time is a draw worth the contempt to the
// computer, and final.
TEST_F(search_test, a_third_occurrence_is_a_decided_draw_at_the_root) {
    place(START_BOARD, "KQkq", WHITE);
    play("g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1", WHITE);
    game_state.computer_side = BLACK;
    search.contempt = 25;
    prepare_inner_node(1);
    list_moves(BLACK, 1);
    search_line line{};
    int16_t repetitions = 0;
    alpha_beta(BLACK, 1, 1, NO_SCORE, -NO_SCORE, line, repetitions);
    const move_node* back = root_entry("f6g8");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->flags & (DRAWN | DECIDED), DRAWN | DECIDED);
    EXPECT_EQ(back->score, 25);
    const move_node* other = root_entry("e7e5");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->flags & DRAWN, 0);
}

// The fifty-move rule: with the move tried, more than 99 plies since the last irreversible one make
// every root move a draw at once; 99 do not.
TEST_F(search_test, the_fifty_move_rule_draws_every_move_tried) {
    const std::array<std::pair<int, bool>, 2> cases = {{{100, true}, {99, false}}};
    for (const auto& [plies, drawn] : cases) {
        SCOPED_TRACE(plies);
        place("4k3/8/8/8/8/8/R7/4K3", "-", WHITE);
        // Moves that never bring a placement back: a1 gains and b1 loses a man each time.
        game_record = {};
        irreversible_at = 20;
        last_played = static_cast<int16_t>(irreversible_at + plies - 1);
        for (int i = irreversible_at + 1; i <= last_played; i++) game_record[i].move = "a1b1"_move;
        search.contempt = -40;
        prepare_inner_node(1);
        list_moves(WHITE, 1);
        search_line line{};
        int16_t repetitions = 0;
        alpha_beta(WHITE, 1, 1, NO_SCORE, -NO_SCORE, line, repetitions);
        // Drawn by the rule, a legal move needs no search of its reply: the root is the only node.
        if (drawn) {
            EXPECT_EQ(search.node_count, 1);
        }
        for (int i = ply_first[1]; i < ply_first[2]; i++) {
            const move_node& e = move_buffer[i];
            EXPECT_EQ((e.flags & DRAWN) != 0, drawn) << e.from << "-" << e.to;
            if (drawn) {
                EXPECT_EQ(e.score, -40);
            }
        }
    }
}

// A move that leaves its own king attacked is refused, never drawn, even where the record says
// draw: here Kf8-e8 walks into the rook's check and matches the placement after entries 0 and 4
// by squares, a third occurrence; with the fifty-move rule in force the king moves into the
// rook's file are refused while every legal move is a draw.
TEST_F(search_test, a_move_into_check_is_refused_where_the_record_says_draw) {
    struct refusal_case {
        const char* name;
        const char* board;
        const char* moves;                 // played from the board, White first
        int side;                          // the side to move then
        int fifty_plies;                   // when > 0, plies recorded since the last irreversible move
        std::vector<const char*> refused;  // root moves that leave the king attacked
        std::vector<const char*> drawn;    // root moves that are draws
    };
    const std::array<refusal_case, 2> cases = {{
        {"third occurrence",
         "4k3/8/8/8/8/8/PP6/R5K1",
         "a1e1 e8d8 e1a1 d8e8 a1e1 e8f7 g1h1 f7f8 h1g1",
         BLACK,
         0,
         {"f8e8", "f8e7"},
         {}},
        {"fifty moves",
         "3rk3/8/8/8/8/8/R7/4K3",
         "",
         WHITE,
         100,
         {"e1d1", "e1d2"},
         {"e1e2", "e1f1", "e1f2", "a2a7", "a2d2"}},
    }};
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        place(c.board, "-", WHITE);
        play(c.moves, WHITE);
        if (c.fifty_plies > 0) {
            // Moves that never bring a placement back: a1 gains and b1 loses a man each time.
            game_record = {};
            irreversible_at = 20;
            last_played = static_cast<int16_t>(irreversible_at + c.fifty_plies - 1);
            for (int i = irreversible_at + 1; i <= last_played; i++) game_record[i].move = "a1b1"_move;
        }
        game_state.computer_side = static_cast<int16_t>(c.side);
        search.contempt = 30;
        prepare_inner_node(1);
        list_moves(c.side, 1);
        search_line line{};
        int16_t repetitions = 0;
        alpha_beta(c.side, 1, 1, NO_SCORE, -NO_SCORE, line, repetitions);
        for (const char* move : c.refused) {
            SCOPED_TRACE(move);
            const move_node* e = root_entry(move);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->flags & DRAWN, 0);
            EXPECT_LT(e->score, -MATE_BOUND);
        }
        for (const char* move : c.drawn) {
            SCOPED_TRACE(move);
            const move_node* e = root_entry(move);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->flags & (DRAWN | DECIDED), DRAWN | DECIDED);
            EXPECT_EQ(e->score, 30);
        }
        EXPECT_EQ(move_buffer[ply_first[1]].score > -MATE_BOUND, true) << "the best move is legal";
    }
}

// In the quiescence phase the node stands pat only when its static score is above beta, not
// equal to it: at equality it goes on to the captures.
TEST_F(search_test, stand_pat_only_above_beta) {
    place("4k3/8/8/3p4/4P3/8/8/4K3", "-", WHITE);
    prepare_inner_node(3);
    const int stand = static_score(WHITE, BLACK, 2, NO_SCORE, -NO_SCORE);
    search_line line{};
    int16_t repetitions = 0;

    search.node_count = 0;
    EXPECT_EQ(alpha_beta(WHITE, 2, 0, stand - 50, stand - 1, line, repetitions), stand);
    EXPECT_EQ(search.node_count, 1);

    search.node_count = 0;
    alpha_beta(WHITE, 2, 0, stand - 50, stand, line, repetitions);
    EXPECT_GT(search.node_count, 1);
}

// In check, a full-width node searches at least two plies: depth 1 is raised to 2 and depth 3 is
// left alone.
TEST_F(search_test, check_raises_depth_one_to_two) {
    auto nodes_at = [this](int depth, int& score) {
        place("4k3/8/8/8/1b6/8/8/R3K2R", "KQ", WHITE);
        prepare_inner_node(4);
        search_line line{};
        int16_t repetitions = 0;
        score = alpha_beta(WHITE, 2, depth, -2000, 2000, line, repetitions);
        return search.node_count;
    };
    int score_1 = 0;
    int score_2 = 0;
    int score_3 = 0;
    const int32_t nodes_1 = nodes_at(1, score_1);
    const int32_t nodes_2 = nodes_at(2, score_2);
    const int32_t nodes_3 = nodes_at(3, score_3);
    EXPECT_EQ(nodes_1, nodes_2);
    EXPECT_EQ(score_1, score_2);
    EXPECT_NE(nodes_2, nodes_3);
}

// At the root a move found better than the first entry goes to the front, the others keeping
// their order; decided entries keep their scores and are not searched.
TEST_F(search_test, a_better_root_move_moves_to_the_front) {
    place(START_BOARD, "KQkq", WHITE);
    prepare_inner_node(1);
    list_moves(WHITE, 1);
    ply_first[2] = 5;
    const std::array<int16_t, 5> scores = {10, 5, 30, 20, 40};
    std::array<move_node, 5> before{};
    for (int i = 0; i < 5; i++) {
        move_buffer[i].score = scores[i];
        move_buffer[i].flags |= DECIDED;
        before[i] = move_buffer[i];
    }
    search_line line{};
    int16_t repetitions = 0;
    EXPECT_EQ(alpha_beta(WHITE, 1, 1, NO_SCORE, -NO_SCORE, line, repetitions), 40);
    EXPECT_EQ(search.node_count, 1);
    const std::array<int, 5> order = {4, 2, 0, 1, 3};
    for (int i = 0; i < 5; i++) EXPECT_EQ(move_buffer[i], before[order[i]]) << "entry " << i;
    EXPECT_EQ(line[1], make_move_code(before[4].from, before[4].to));
}

struct mate_case {
    const char* name;
    const char* board;
    const char* rights;
    int side;
    int depth;
    int score;          // root entry 0's score
    const char* moves;  // the mating moves accepted, blank-separated
};

// Mates are found with the mate score of their length, including a mate given by castling and one
// by a king move that uncovers check, where the king is the piece that moved.
TEST_F(search_test, mates_score_by_their_length) {
    const std::array<mate_case, 5> cases = {{
        {"back rank mate in 1", "6k1/5ppp/8/8/8/8/8/R5K1", "-", WHITE, 3, 29998, "a1a8"},
        {"mate in 2 after a knight check", "r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R", "KQkq",
         WHITE, 4, 29996, "d5f6"},
        {"mate by castling", "8/p7/8/8/8/2NP1k1P/7P/2B1K2R", "K", WHITE, 3, 29998, "e1g1"},
        {"mate by a king move uncovering check", "k3K2R/pp6/8/8/8/8/8/8", "-", WHITE, 3, 29998,
         "e8d7 e8e7 e8f7"},
        {"black mates in 1", "r5k1/8/8/8/8/8/5PPP/6K1", "-", BLACK, 3, 29998, "a8a1"},
    }};
    for (const mate_case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        place(c.board, c.rights, c.side);
        think(c.side, c.depth);
        const move_node& best = move_buffer[ply_first[1]];
        EXPECT_EQ(best.score, c.score);
        EXPECT_EQ(best.flags & DRAWN, 0);
        char text[5] = {
            static_cast<char>('a' + file_of(best.from)), static_cast<char>('1' + rank_of(best.from)),
            static_cast<char>('a' + file_of(best.to)), static_cast<char>('1' + rank_of(best.to)), 0};
        EXPECT_NE(std::string(c.moves).find(text), std::string::npos) << text;
        // A mate at once ends the game with the computer's move.
        if (c.score == 29998) {
            EXPECT_EQ(game_state.game_over, 1);
            EXPECT_NE(game_record[last_played].marks & GM_FINAL, 0);
        }
    }
}

// Stalemate stays a draw: the side without a legal move is not in check.
TEST_F(search_test, stalemating_move_is_a_draw) {
    place("7k/8/6Q1/8/8/8/8/K7", "-", WHITE);
    prepare_inner_node(1);
    list_moves(WHITE, 1);
    search_line line{};
    int16_t repetitions = 0;
    alpha_beta(WHITE, 1, 2, NO_SCORE, -NO_SCORE, line, repetitions);
    const move_node* stalemate = root_entry("g6f7");
    ASSERT_NE(stalemate, nullptr);
    EXPECT_NE(stalemate->flags & DRAWN, 0);
    EXPECT_EQ(stalemate->score, 0);
}

}  // namespace
