// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// A game of 126 plies from the start position, in coordinate notation: 28 plies of development
// ending with Black's h7h6, then 98 plies of knight and queen shuffles, so that the next ply is the
// 99th since the last pawn move and the one after it meets the fifty-move rule.
inline std::string fifty_move_game() {
    std::string moves =
        "h2h3 g8f6 g1f3 b8c6 b1c3 d7d5 d2d4 e7e6 a2a3 f8e7 e2e3 e8g8 f1d3 c8d7 e1g1 a7a6 c1d2 g8h8 g1h2 "
        "d8b8 f1g1 b8a7 d1b1 a7b6 b1a2 f8b8 h2h1 h7h6";
    for (int i = 0; i < 24; i++) moves += " c3a4 b6a7 a4c3 a7b6";
    return moves + " c3a4 b6a7";
}
