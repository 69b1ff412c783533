// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

#include "position/board_model.h"

// Squares and moves in tests are written by name, as a player reads them: "e4"_sq is the square
// index (a1 = 0 .. h8 = 63) and "e2e4"_move the move code. A name that is not a square does not
// compile, so a typing slip cannot turn into another square.

namespace square_names_detail {
consteval int square_of(const char* name) {
    if (name[0] < 'a' || name[0] > 'h' || name[1] < '1' || name[1] > '8') throw "not a square name";
    return square_at(name[1] - '1', name[0] - 'a');
}
}  // namespace square_names_detail

consteval int operator""_sq(const char* name, std::size_t length) {
    if (length != 2) throw "a square is a file letter and a rank digit";
    return square_names_detail::square_of(name);
}

consteval move_code operator""_move(const char* name, std::size_t length) {
    if (length != 4) throw "a move is two square names";
    return make_move_code(square_names_detail::square_of(name), square_names_detail::square_of(name + 2));
}

// The names follow the board's numbering: a1 is 0, h1 7, h8 63, and a move is from << 8 | to.
static_assert("a1"_sq == 0 && "h1"_sq == 7 && "a2"_sq == 8 && "h8"_sq == 63);
static_assert("e2e4"_move == (12 << 8 | 28));
