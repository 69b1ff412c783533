#pragma once

#include <cstdint>
#include <string>

// The computer's turn run headless on a FEN position, shared by the "search" and "bench" commands:
// a fresh search in mode 1 with the book off, no mating line, nothing drawn, no key presses, a
// fixed 99999 seconds per move and the given last iteration.

struct headless_result {
    int32_t nodes = 0;  // node_count at the end of the turn
    int32_t evals = 0;  // eval_count at the end of the turn
    int score = 0;      // root entry 0's score
    std::string best;   // root entry 0 in coordinate notation; empty when there is no move
};

// Sets up fen and searches it to depth. With print set, writes a line for each iteration and the
// bestmove line to standard output. Returns false with a reason in error when the FEN is refused.
bool run_headless_search(const char* fen, int depth, bool print, headless_result& result, std::string& error);
