// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/memory/memory_devices.h"
#include "position/board_model.h"
#include "position/move_generation.h"

// A fresh program for each search test: in-memory devices, the toolkit started, the tables built,
// a new game's state, nothing drawn while thinking, no book, and no taunt or alarm that would wait
// for a key.
class search_test : public ::testing::Test {
  protected:
    memory_devices* dev = nullptr;

    void SetUp() override;

    // Places the pieces of a FEN board (rank 8 first); castling is allowed only where rights names
    // it ("KQkq" letters, or "-"). The side to move is the computer's. Nothing else is changed.
    void place(const char* board, const char* rights, int side);

    // Plays moves ("g1f3 g8f6 ...") from the position on the board, starting with side, as real
    // game moves.
    void play(const char* moves, int side);

    // Runs the computer's turn for side in mode 1 with a fixed time per move and depth as the
    // last iteration.
    void think(int side, int depth, int32_t seconds = 99999);

    // Prepares an alpha_beta call below the root at ply 2, the way the search reaches it: the
    // evaluation prepared, the iteration depth set, an empty root list.
    void prepare_inner_node(int search_depth);

    // The root list entry for the move written in coordinates; null when absent.
    const move_node* root_entry(const char* move) const;
};

// The move code of a coordinate text such as "e2e4".
move_code parse_move(const char* text);
