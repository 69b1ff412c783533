// SPDX-License-Identifier: GPL-3.0-or-later
#include "position/board_model.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/position/position_fixture.h"
#include "tests/support/squares.h"

namespace {

using board_model_test = position_test;

// The squares a walk of ray type from origin visits on an empty board, in order.
std::vector<int> empty_walk(int type, int origin) {
    std::vector<int> visited;
    // The entry at the origin itself holds the first square, and a link back to the origin ends
    // the walk. A knight on a1 goes 0, 10, 17, 0, which yields 10 and 17.
    for (int u = ray_continue[type][origin][origin]; u != origin; u = ray_continue[type][origin][u]) {
        visited.push_back(u);
        // Keeps a faulty table whose links never return to the origin from looping for ever. The
        // result then has 65 entries, more than a board has squares, so the length check below
        // fails.
        if (visited.size() > 64) break;
    }
    return visited;
}

// A knight's target blocks nothing behind it, so from c2 both tables lead on to b3.
TEST_F(board_model_test, knight_on_a1_visits_c2_then_b3) {
    EXPECT_EQ(ray_continue[KNIGHT][0][0], 10);
    EXPECT_EQ(ray_continue[KNIGHT][0][10], 17);
    EXPECT_EQ(ray_break[KNIGHT][0][10], 17);
    EXPECT_EQ(ray_continue[KNIGHT][0][17], 0);
    EXPECT_EQ(ray_break[KNIGHT][0][17], 0);
}

// Square 7 is h1 and 8 is a2, so the link from 7 to 8 is a change of ray. A man on b1 hides c1 to
// h1, hence the break from 1 to 8; a man on a2 blocks the last ray, hence the break back to 0.
TEST_F(board_model_test, rook_on_a1_goes_towards_h1_first_then_towards_a8) {
    const std::vector<int> expected = {1, 2, 3, 4, 5, 6, 7, 8, 16, 24, 32, 40, 48, 56};
    EXPECT_EQ(empty_walk(ROOK, 0), expected);
    EXPECT_EQ(ray_continue[ROOK][0][7], 8);
    EXPECT_EQ(ray_break[ROOK][0][1], 8);
    EXPECT_EQ(ray_break[ROOK][0][8], 0);
}

TEST_F(board_model_test, queen_in_the_centre_walks_eight_rays_in_direction_order) {
    // d4: towards h, towards 8, towards a, towards 1, then the diagonals +9, +11, -9, -11.
    const std::vector<int> expected = {sq("e4"), sq("f4"), sq("g4"), sq("h4"), sq("d5"), sq("d6"), sq("d7"),
                                       sq("d8"), sq("c4"), sq("b4"), sq("a4"), sq("d3"), sq("d2"), sq("d1"),
                                       sq("c5"), sq("b6"), sq("a7"), sq("e5"), sq("f6"), sq("g7"), sq("h8"),
                                       sq("e3"), sq("f2"), sq("g1"), sq("c3"), sq("b2"), sq("a1")};
    EXPECT_EQ(empty_walk(QUEEN, sq("d4")), expected);
    // A blocker on e4 leads straight to the next ray.
    EXPECT_EQ(ray_break[QUEEN][sq("d4")][sq("e4")], sq("d5"));
}

// For pawns ray_continue links the squares ahead and ray_break the two capture squares, each chain
// starting and ending at the origin. From e2 the first gives e3, e4 and the second d3, f3; from a2
// there is one capture, b3, and the chain closes.
TEST_F(board_model_test, pawn_links) {
    struct pawn_case {
        int type;
        const char* origin;
        const char* u1;
        const char* u2;  // the origin when there is no double step
        const char* c1;
        const char* c2;  // the origin on an edge file
    };
    const pawn_case cases[] = {
        {1, "e2", "e3", "e4", "d3", "f3"},
        {1, "e3", "e4", "e3", "d4", "f4"},
        {1, "a2", "a3", "a4", "b3", "a2"},
        {1, "h2", "h3", "h4", "g3", "h2"},
        {1, "e7", "e8", "e7", "d8", "f8"},
        {BLACK_PAWN_RAYS, "d7", "d6", "d5", "e6", "c6"},
        {BLACK_PAWN_RAYS, "d6", "d5", "d6", "e5", "c5"},
        {BLACK_PAWN_RAYS, "h7", "h6", "h5", "g6", "h7"},
        {BLACK_PAWN_RAYS, "b2", "b1", "b2", "c1", "a1"},
    };
    for (const pawn_case& c : cases) {
        SCOPED_TRACE(c.origin);
        const int o = sq(c.origin);
        const int u1 = ray_continue[c.type][o][o];
        const int c1 = ray_break[c.type][o][o];
        EXPECT_EQ(u1, sq(c.u1));
        // Without a double step this link is the origin again, as with e3, e4, e3.
        EXPECT_EQ(ray_continue[c.type][o][u1], sq(c.u2));
        EXPECT_EQ(c1, sq(c.c1));
        EXPECT_EQ(ray_break[c.type][o][c1], sq(c.c2));
    }
    // From e2 (12) the second capture square f3 (21) must lead back to 12, or a loop over the
    // captures would not end.
    EXPECT_EQ(ray_break[1][12][21], 12);
}

TEST_F(board_model_test, every_walk_ends_at_its_origin_and_visits_each_square_once) {
    for (int type = 1; type < RAY_TYPES; type++) {
        for (int o = 0; o < SQUARE_COUNT; o++) {
            const std::vector<int> visited = empty_walk(type, o);
            // 27 is what a queen in the centre reaches, 14 squares along file and rank and 13 on
            // the diagonals.
            ASSERT_LE(visited.size(), 27u) << "type " << type << " origin " << o;
            std::vector<int> seen(64, 0);
            // The old count is compared before it is raised, so a second visit to a square shows
            // up as 1.
            for (const int u : visited) EXPECT_EQ(seen[u]++, 0) << "type " << type << " origin " << o;
        }
    }
    // Type 0 has no moves at all.
    EXPECT_EQ(ray_continue[0][27][27], 27);
    EXPECT_EQ(ray_break[0][27][27], 27);
}

TEST_F(board_model_test, distances) {
    EXPECT_EQ(king_distance["a1"_sq]["h8"_sq], 7);
    EXPECT_EQ(manhattan_distance["a1"_sq]["h8"_sq], 14);
    // From b1 to c3 is one file and two ranks: the larger gives 2, the sum gives 3.
    EXPECT_EQ(king_distance[sq("b1")][sq("c3")], 2);
    EXPECT_EQ(manhattan_distance[sq("b1")][sq("c3")], 3);
    for (int i = 0; i < SQUARE_COUNT; i++) {
        EXPECT_EQ(king_distance[i][i], 0);
        EXPECT_EQ(manhattan_distance[i][i], 0);
        for (int j = 0; j < SQUARE_COUNT; j++) {
            EXPECT_EQ(king_distance[i][j], king_distance[j][i]);
            EXPECT_EQ(manhattan_distance[i][j], manhattan_distance[j][i]);
        }
    }
}

TEST_F(board_model_test, building_again_gives_the_same_tables) {
    // Copies, because init_ray_tables writes into the same tables; a build that depended on their
    // earlier contents would show up as a difference.
    const ray_table continue_before = ray_continue;
    const ray_table break_before = ray_break;
    init_ray_tables();
    EXPECT_EQ(ray_continue, continue_before);
    EXPECT_EQ(ray_break, break_before);
}

TEST_F(board_model_test, square_names) {
    EXPECT_STREQ(square_names[0].data(), "a1");
    EXPECT_STREQ(square_names[7].data(), "h1");
    // Squares count along the ranks from a1, so e8 is 7 * 8 + 4 = 60.
    EXPECT_STREQ(square_names[60].data(), "e8");
}

}  // namespace
