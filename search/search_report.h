// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "position/board_model.h"

// What the search tells whoever runs it, and how it is told to stop. The caller sets reporting
// once for a computer's turn; every hook may be null. None is called per node: the lines come
// from the root, and the poll runs every POLL_INTERVAL nodes, as the clock is read.

struct search_report {
    void* context = nullptr;  // handed back to every hook
    // A fresh search begins for side, its time allotted.
    void (*started)(void* context, int side) = nullptr;
    // The book chose a line new to this game; name is its opening's name.
    void (*opening)(void* context, const char* name) = nullptr;
    // The root move being searched became the best from iteration 5 on: its score, the line of
    // play it leads (entry 1 the root move, a 0 ends it), and '+', '-' or '&' for above, below or
    // inside the window.
    void (*root_move)(void* context, int score, const move_code* line, char marker) = nullptr;
    // An iteration ended with the root's score and the line of play.
    void (*iteration)(void* context, int score, const move_code* line) = nullptr;
    // Reads the turn's clock (poll_turn_clock) and whatever else may stop the search; reset 1
    // starts timing a new turn. Null: the clock alone.
    void (*poll)(void* context, int reset) = nullptr;
};
extern search_report reporting;

inline constexpr int LINE_SIZE = 30;                  // move codes in a line of play; a 0 ends it
using line_table = std::array<move_code, LINE_SIZE>;  // entry 0 unused

// What the computer's thinking leaves for the screen and for its next turn.
struct thinking_data {
    int16_t shown_score = 0;     // score of the last iteration shown (computer's point of view)
    line_table shown_line{};     // copy of the last line shown: entry 1 the computer's move
    int16_t resign_offered = 0;  // 1 once the computer has offered to resign in this game
    int16_t resign_urged = 0;    // 1 once the human has been urged to resign in this game
    line_table mate_line{};      // the announced mating line, for the computer to play out
    int16_t mate_moves = -1;     // moves to the announced mate; -1 when no line is stored
};
extern thinking_data thinking;
