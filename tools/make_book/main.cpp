// SPDX-License-Identifier: GPL-3.0-or-later
// make_book: builds the opening book "ochess.bk" from the named opening lines in SAN.
//
//   make_book OPENINGS_FOLDER OUTPUT_FILE
//
// The lines of the book that ships with the game are kept in book/openings; `cmake --build build
// --target rebuild_book` runs make_book on them into the project's ochess.bk.
//
// Every line is played out on the engine's board, written as coordinate moves for both colours,
// then read back with the game's own token reader and played again, so that the book the game
// reads is known to replay legally.

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "book/opening_book.h"
#include "tools/make_book/book_plan.h"
#include "tools/make_book/opening_source.h"
#include "tools/make_book/san_replay.h"

namespace {

// One opening as the game's reader collects it.
struct read_opening {
    std::string name;
    int16_t kind = BOOK_NO_KIND;
    std::vector<move_code> moves;
};

// The openings of text, collected as read_book collects them.
std::vector<read_opening> read_back(const std::string& text) {
    std::vector<read_opening> openings;
    book_file file{text.data(), text.size(), 0};
    opening_name name{};
    kind_text kind{};
    std::vector<move_code> moves;
    int side = 0;
    for (;;) {
        move_code move = 0;
        const int token = read_book_token(file, move, side, name, kind);
        if (token == TOKEN_END_OF_FILE) break;
        if (token == TOKEN_MOVE) {
            moves.push_back(move);
            side = 1 - side;
        } else if (token == TOKEN_ENDING && !moves.empty()) {
            openings.push_back({name.data(), book_kind_of(kind), moves});
            moves.clear();
            side = 0;
        }
    }
    return openings;
}

// The book read back holds what was planned, every line within the reader's capacities and
// replaying legally.
bool check_book(const std::string& text, const book_counts& counts, std::string& error) {
    const std::vector<read_opening> openings = read_back(text);
    if (openings.size() != counts.white_lines + counts.black_lines) {
        error = "read back " + std::to_string(openings.size()) + " openings, wrote " +
                std::to_string(counts.white_lines + counts.black_lines);
        return false;
    }
    for (const read_opening& opening : openings) {
        if (opening.kind == BOOK_NO_KIND || opening.name.empty() ||
            opening.name.size() > static_cast<std::size_t>(MAX_OPENING_NAME) ||
            opening.moves.size() > static_cast<std::size_t>(MAX_OPENING_MOVES)) {
            error = "opening \"" + opening.name + "\" does not fit the reader";
            return false;
        }
        if (!replay_book_line(opening.moves, error)) {
            error = "opening \"" + opening.name + "\": " + error;
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_book OPENINGS_FOLDER OUTPUT_FILE\n");
        return 2;
    }
    init_replay();

    std::vector<source_line> sources;
    std::string error;
    if (!read_opening_sources(argv[1], sources, error)) {
        std::fprintf(stderr, "make_book: %s\n", error.c_str());
        return 1;
    }

    std::vector<played_line> lines;
    std::size_t longest_source_name = 0;
    for (const source_line& source : sources) {
        played_line line;
        if (!replay_san_line(source.san, line.moves, line.mated_side, error)) {
            std::fprintf(stderr, "make_book: %s %s: %s\n", source.eco.c_str(), source.name.c_str(),
                         error.c_str());
            return 1;
        }
        const bool marked_mate = source.san.back().back() == '#';
        if (marked_mate != (line.mated_side >= 0)) {
            std::fprintf(stderr, "make_book: %s %s: the mate mark and the position disagree\n",
                         source.eco.c_str(), source.name.c_str());
            return 1;
        }
        line.eco = source.eco;
        line.family = source.name.substr(0, source.name.find(':'));
        const std::string name = to_code_page_437(source.name);
        if (name.size() > longest_source_name) longest_source_name = name.size();
        line.name = shorten_name(name, MAX_OPENING_NAME);
        lines.push_back(std::move(line));
    }

    book_counts counts;
    const std::string text = make_book_text(lines, counts);
    if (!check_book(text, counts, error)) {
        std::fprintf(stderr, "make_book: the book does not read back: %s\n", error.c_str());
        return 1;
    }

    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_book: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%zu source lines, names up to %zu characters\n", sources.size(), longest_source_name);
    std::printf("%zu lines for White (%zu main), %zu for Black (%zu main), %zu names, %zu bytes\n",
                counts.white_lines, counts.white_main, counts.black_lines, counts.black_main, counts.names,
                text.size());
    return 0;
}
