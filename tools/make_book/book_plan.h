// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Which lines go into the book, for which colour and of which kind, and the book's text.

struct played_line {
    std::string eco;                 // ECO code, written as the line's comment
    std::string name;                // the book's name: code page 437, shortened
    std::string family;              // the name before its colon, in UTF-8 as the source has it
    std::vector<std::string> moves;  // coordinate moves ("e2e4"), castling as "o-o" or "o-o-o"
    int mated_side = -1;             // the side mated by the line's last move; -1 when none
};

struct book_counts {
    std::size_t white_lines = 0;  // entries for the computer playing White
    std::size_t black_lines = 0;  // entries for the computer playing Black
    std::size_t white_main = 0;   // of them main lines (WW)
    std::size_t black_main = 0;   // of them main lines (BB)
    std::size_t names = 0;        // distinct names written
};

// True for the openings whose lines are the book's main lines: the classical openings of master
// play, by their family name.
bool is_best_known_family(const std::string& family);

// The book's text. A line is given to a colour unless that colour is the one it mates; among the
// lines of one colour, a line whose moves are also the start of a longer line of that colour, or
// repeat an earlier line, is left out, so that the book never runs out at the end of a short line
// while a longer one goes on. Lines of the best-known families are main lines (WW, BB).
std::string make_book_text(const std::vector<played_line>& lines, book_counts& counts);
