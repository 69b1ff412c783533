// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// The named opening lines the book is made from: tab-separated files with the columns eco, name
// and pgn (moves in SAN with move numbers), one line per row, in UTF-8.

struct source_line {
    std::string eco;               // the ECO code, A00 .. E99
    std::string name;              // "Family: Variation, Subvariation", in UTF-8
    std::vector<std::string> san;  // the moves in SAN, move numbers left out
};

// Reads every *.tsv file of folder, in name order, appending their rows to lines. Returns false
// with error set when a file cannot be read or a row lacks its three columns.
bool read_opening_sources(const std::string& folder, std::vector<source_line>& lines, std::string& error);

// The name in code page 437, the screen's character set: letters it lacks become the plain letter
// (o for the Danish o with stroke, c for c acute), other characters it lacks a question mark.
std::string to_code_page_437(const std::string& utf8);

// A code page 437 name cut to at most limit characters, keeping as much of its meaning as fits:
// first the common words are abbreviated one kind at a time, then the middle parts of the
// variation are left out (keeping the first and the last, the line's own name), then the first
// part too, and only then is it cut at a word boundary.
std::string shorten_name(const std::string& name, std::size_t limit);
