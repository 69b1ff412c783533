// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>

// The computer's turn run headless on a FEN position and the moves played from it, shared by the
// "search" and "bench" commands: a fresh search in mode 1 for the side to move with the book off, no
// mating line, nothing drawn, no key presses, a fixed 99999 seconds per move and the given last
// iteration.

struct headless_result {
    int32_t nodes = 0;  // node_count at the end of the turn
    int32_t evals = 0;  // eval_count at the end of the turn
    int score = 0;      // root entry 0's score
    std::string best;   // root entry 0 in coordinate notation; empty when there is no move
};

// Sets up fen, plays moves from it as game moves (coordinate notation, sides alternating) and
// searches the position reached to depth. With print set, writes a line for each iteration and the
// bestmove line to standard output. Returns false with a one-line reason in error when the FEN or
// a move is refused.
bool run_headless_search(const char* fen, std::span<const std::string> moves, int depth, bool print,
                         headless_result& result, std::string& error);

// Sets up fen and plays moves from it as run_headless_search does; the side to move is then the
// computer's side and is left in side. False with a one-line reason in error when refused.
bool set_up_game(const char* fen, std::span<const std::string> moves, int& side, std::string& error);
