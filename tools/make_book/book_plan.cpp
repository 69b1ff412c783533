// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/make_book/book_plan.h"

#include <algorithm>
#include <array>
#include <set>

namespace {

// Turns played-out opening lines into the text of the opening book. make_book_text asks lines_for
// once per colour which lines that colour gets, then walks the lines in input order and has
// write_entry append one entry per colour that keeps the line. The flags are matched to the lines
// by index, so both passes need the same unchanged vector.
inline constexpr int WHITE_SIDE = 0;
inline constexpr int BLACK_SIDE = 1;
inline constexpr std::size_t MOVES_PER_ROW = 12;  // moves on one row of the book's text

// clang-format off
inline constexpr std::array<const char*, 18> BEST_KNOWN_FAMILIES = {
    "Ruy Lopez", "Italian Game", "Scotch Game", "Petrov's Defense", "Sicilian Defense", "French Defense",
    "Caro-Kann Defense", "Queen's Gambit Declined", "Queen's Gambit Accepted", "Slav Defense",
    "Semi-Slav Defense", "Catalan Opening", "King's Indian Defense", "Nimzo-Indian Defense",
    "Queen's Indian Defense", "Gr\xC3\xBCnfeld Defense", "English Opening", "R\xC3\xA9ti Opening",
};
// clang-format on

bool starts_with(const std::vector<std::string>& longer, const std::vector<std::string>& shorter) {
    // The size test must come first: std::equal reads as many moves from longer as shorter has.
    return longer.size() >= shorter.size() && std::equal(shorter.begin(), shorter.end(), longer.begin());
}

// For one colour, which lines it gets: not the lines that mate it, no repeated line, and no line
// that a longer line of that colour continues.
std::vector<bool> lines_for(const std::vector<played_line>& lines, int side) {
    std::vector<bool> kept(lines.size(), false);
    std::set<std::vector<std::string>> seen;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Skipped before the insert, so a mating line doesn't count as a continuation: a shorter
        // line that only it extends stays in for this colour.
        if (lines[i].mated_side == side) continue;
        // insert reports false for moves already seen, so the first of several equal lines is
        // kept, with its name and ECO code.
        kept[i] = seen.insert(lines[i].moves).second;
    }
    // A sorted set puts every line just before the lines it starts, so one pass finds them.
    std::set<std::vector<std::string>> continued;
    const std::vector<std::string>* previous = nullptr;
    for (const auto& moves : seen) {
        // Comparing neighbours is enough: whatever sorts between a line and its continuation also
        // begins with that line. With e2e4, then e2e4 c7c5, then e2e4 e7e5, the first pair already
        // marks e2e4.
        if (previous != nullptr && starts_with(moves, *previous)) continued.insert(*previous);
        previous = &moves;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (kept[i] && continued.count(lines[i].moves) != 0) kept[i] = false;
    }
    return kept;
}

void write_entry(std::string& text, const played_line& line, const char* kind) {
    text += "T ";
    text += line.name;
    text += "\n";
    text += kind;
    text += "\n";
    for (std::size_t i = 0; i < line.moves.size(); ++i) {
        text += line.moves[i];
        // The last move ends its row even when the row is short, so the ECO comment starts a new
        // one: 14 moves give rows of 12 and 2.
        text += (i + 1 == line.moves.size() || (i + 1) % MOVES_PER_ROW == 0) ? "\n" : " ";
    }
    text += "# ";
    text += line.eco;
    text += "\n";
}

}  // namespace

bool is_best_known_family(const std::string& family) {
    // The match is exact and byte for byte, so the family must still be in UTF-8.
    return std::find(BEST_KNOWN_FAMILIES.begin(), BEST_KNOWN_FAMILIES.end(), family) !=
           BEST_KNOWN_FAMILIES.end();
}

std::string make_book_text(const std::vector<played_line>& lines, book_counts& counts) {
    counts = {};
    const std::vector<bool> for_white = lines_for(lines, WHITE_SIDE);
    const std::vector<bool> for_black = lines_for(lines, BLACK_SIDE);
    std::set<std::string> names;
    std::string body;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool main = is_best_known_family(lines[i].family);
        if (for_white[i]) {
            write_entry(body, lines[i], main ? "WW" : "W");
            ++counts.white_lines;
            if (main) ++counts.white_main;
        }
        if (for_black[i]) {
            write_entry(body, lines[i], main ? "BB" : "B");
            ++counts.black_lines;
            if (main) ++counts.black_main;
        }
        // A name shared by several entries counts once, and a line dropped for both colours adds
        // none.
        if (for_white[i] || for_black[i]) names.insert(lines[i].name);
    }
    counts.names = names.size();

    std::string text;
    // The header is built after the body because its totals are known only once the loop has run.
    text += "# ochess opening book: " + std::to_string(counts.white_lines) + " lines for White (" +
            std::to_string(counts.white_main) + " main), " + std::to_string(counts.black_lines) +
            " for Black (" + std::to_string(counts.black_main) + " main).\n";
    text += "# Made by make_book from the lichess-org/chess-openings collection (CC0 1.0).\n";
    text += "# T name, then its kind (W or B, WW or BB for a main line), then the moves; # ends a line.\n";
    return text + body;
}
