// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

// Coordinate notation, the one way the program writes a move: from-square and to-square in lower
// case (e2e4), a fifth letter for the promotion piece (e7e8q); castling as the king's move (e1g1).

inline constexpr int MOVE_TEXT_SIZE = 6;  // four squares' characters, a promotion letter, the zero

// The text of the last format_move call; empty after a call with from equal to to. Callers that
// need it after another call copy it first.
extern std::array<char, MOVE_TEXT_SIZE> move_text;

// Writes the move from -> to into move_text, with the promotion letter of flags' PROMO_KIND when
// flags has PROMOTION; no other flag changes the text. from equal to to gives the empty string.
void format_move(int from, int to, int flags);
