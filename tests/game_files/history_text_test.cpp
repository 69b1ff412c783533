// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the move-history listing: one move and its score.

#include <gtest/gtest.h>

#include <string>

#include "game_files/history_listing.h"

namespace {

int move_of(const char* from, const char* to) {
    return ((from[1] - '1') * 8 + from[0] - 'a') << 8 | ((to[1] - '1') * 8 + to[0] - 'a');
}

struct move_case {
    const char* from;
    const char* to;
    int marks;
    int captured_kind;
    const char* expected;
};

const move_case MOVE_CASES[] = {
    {"e2", "e4", 0, 0, "e2-e4       "},
    {"e4", "d5", 0x0001, 4, "e4xd5 +     "},           // a rook taken with check
    {"e7", "e8", 5 << 8, 0, "e7-e8Q      "},           // promotion to a queen
    {"a7", "b8", 2 << 8 | 0x0001, 2, "a7xb8N+     "},  // under-promotion with capture and check
    {"d7", "d8", 4 << 8, 0, "d7-d8R      "},
    {"c2", "c1", 3 << 8, 0, "c2-c1B      "},
    {"e5", "d6", 0x0008, 0, "e5xd6       "},           // en passant: nothing on the to-square
    {"h5", "f7", 0x0002, 1, "h5xf7 ++    "},           // the computer's mate
    {"h5", "f7", 0x0001 | 0x0002, 1, "h5xf7 +     "},  // the human's mate, marked check too
    {"a1", "a1", 0x0004, 0, "      Resign"},           // the resignation entry: no move
    {"g1", "f3", 0x0010 | 0x0001, 0, "g1-f3 Draw  "},  // a draw before a check
    {"e1", "g1", 0x0004 | 0x0010, 0, "e1-g1 Resign"},
};

TEST(history_text, move_texts) {
    for (const move_case& c : MOVE_CASES) {
        SCOPED_TRACE(c.expected);
        EXPECT_STREQ(format_history_move(move_of(c.from, c.to), c.marks, c.captured_kind).data(), c.expected);
    }
}

struct score_case {
    int score;
    int depth;
    const char* expected;
};

const score_case SCORE_CASES[] = {
    {0, 0, "     0     0"},  // every human move
    {29999 - 3, 3, " Mate 1    3"}, {29999 - 5, 7, " Mate 2    7"},
    {29000, 9, " 29000     9"},  // the bound itself is not a mate
    {-29999, 4, " -29999     4"},   {-35, 12, "   -35    12"},
};

TEST(history_text, score_texts) {
    for (const score_case& c : SCORE_CASES) {
        SCOPED_TRACE(c.expected);
        EXPECT_STREQ(format_history_score(c.score, c.depth).data(), c.expected);
    }
}

}  // namespace
