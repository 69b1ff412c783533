// SPDX-License-Identifier: GPL-3.0-or-later
#include "position/notation.h"

#include "position/move_generation.h"

std::array<char, MOVE_TEXT_SIZE> move_text{};

namespace {

constexpr std::array<char, 8> PROMOTION_LETTERS = {' ', 'p', 'n', 'b', 'r', 'q', 'k', ' '};

}  // namespace

void format_move(int from, int to, int flags) {
    // The computer's turn formats a1a1 when it has no move: that reads as no text at all.
    if (from == to) {
        move_text[0] = 0;
        return;
    }
    int length = 0;
    move_text[length++] = static_cast<char>('a' + file_of(from));
    move_text[length++] = static_cast<char>('1' + rank_of(from));
    move_text[length++] = static_cast<char>('a' + file_of(to));
    move_text[length++] = static_cast<char>('1' + rank_of(to));
    if ((flags & PROMOTION) != 0) move_text[length++] = PROMOTION_LETTERS[flags & PROMO_KIND];
    move_text[length] = 0;
}
