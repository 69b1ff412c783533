// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "position/board_model.h"
#include "position/scores.h"

// The recursive search: a fail-soft negamax alpha-beta with a capture-only quiescence phase,
// check, seventh-rank and recapture extensions, a hard ply limit, a futility cut, repetition and
// fifty-move draws, and a poll of the clock every 50 nodes. At the root it keeps the best move in
// entry 0 of the root list and adjusts the turn's time while the root moves are searched.

// Per-ply values, indexed by ply (1 is the root); sized for the deepest ply the search reaches.
using ply_flag_table = std::array<int16_t, MAX_PLY>;
using ply_score_table = std::array<int16_t, MAX_PLY>;
// A line of play indexed by ply: a node at ply p writes its move at p and the line below it after,
// ended by a 0.
using search_line = std::array<move_code, MAX_PLY>;

struct search_data {
    ply_score_table move_score_at{};  // the entry's score just before the move at that ply was searched
    std::array<bool, MAX_PLY> in_check_at{};  // the side to move at that ply's node was in check
    ply_flag_table move_flags_at{};  // the flags of the move made at that ply (CAPTURING, TO_SEVENTH ..);
                                     // 0 at ply 0, before the root
    int32_t node_count = 0;          // alpha_beta calls since the fresh search began
    int32_t poll_threshold = 0;      // clock_poll runs when node_count passes this
    int16_t contempt = 0;            // value of a draw for the computer's side
    int16_t capture_extension = 1;   // 1: extend a node inside the window after two captures
    bool operator==(const search_data&) const = default;
};
extern search_data search;

// Searches the position for side at ply with depth full-width plies left (0 or less: captures
// only) in the window alpha < beta and returns the score for side, possibly outside the window.
// The node writes its line into line from index ply and its repetition count into repetitions.
// At ply 1 it searches the root list that computer_turn built, keeping the best entry first.
int alpha_beta(int side, int ply, int depth, int alpha, int beta, search_line& line, int16_t& repetitions);

// How often the current placement of pieces has already occurred since the last irreversible
// move, read from the squares of the recorded moves alone.
void count_repetitions(int16_t& count);
