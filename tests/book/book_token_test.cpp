// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "book/opening_book.h"
#include "tests/support/squares.h"

namespace {

// What one call of read_book_token gave.
struct token_result {
    int code;          // TOKEN_END_OF_FILE .. TOKEN_TITLE
    move_code move;    // with TOKEN_MOVE
    std::string name;  // with TOKEN_TITLE
    std::string kind;  // with TOKEN_TITLE
    // Compares all four fields, so a field that a token kind doesn't use must hold the same
    // default on both sides: move 0 and empty strings.
    bool operator==(const token_result&) const = default;
};

// Lets a failed EXPECT_EQ print tokens readably. The move is in hex because its squares are then
// separate bytes: e2 = 12 and e4 = 28 give 12 * 256 + 28 = 3100, shown as 0xc1c. std::dec restores
// the stream for whatever is printed next.
std::ostream& operator<<(std::ostream& out, const token_result& r) {
    return out << "{" << r.code << ", 0x" << std::hex << r.move << std::dec << ", \"" << r.name << "\", \""
               << r.kind << "\"}";
}

// Every token of text up to the end of the file, the side to move given for each move token.
std::vector<token_result> tokens_of(const std::string& text, int side) {
    // Holds a pointer into text, not a copy, and carries the reading position from one call to the
    // next.
    book_file file{text.data(), text.size(), 0};
    std::vector<token_result> results;
    // The bound keeps a reader that never reports the end from hanging the test: it would return
    // 100 results, and no case expects more than five.
    for (int guard = 0; guard < 100; ++guard) {
        // Fresh and zeroed for each call, so nothing from the previous token can pass for this
        // one's output.
        move_code move = 0;
        opening_name name{};
        kind_text kind{};
        // side stays the same for the whole text instead of alternating with the moves; in the
        // cases below it matters only for castling.
        const int code = read_book_token(file, move, side, name, kind);
        token_result r{code, 0, "", ""};
        if (code == TOKEN_MOVE) r.move = move;
        if (code == TOKEN_TITLE) {
            r.name = name.data();
            r.kind = kind.data();
        }
        results.push_back(r);
        // Tested after the push, so the end token itself is in the results and every expected list
        // has to finish with END.
        if (code == TOKEN_END_OF_FILE) break;
    }
    return results;
}

inline constexpr move_code E2E4 = "e2e4"_move;
inline constexpr move_code E7E5 = "e7e5"_move;
const token_result END{TOKEN_END_OF_FILE, 0, "", ""};
const token_result ENDING{TOKEN_ENDING, 0, "", ""};
// The move code of two squares as the reader forms it, unchecked, for malformed tokens.
move_code coded(int from, int to) {
    // Multiplies and adds without masking, so squares off the board stay distinguishable. In
    // "O-O-O" the file is 'O' - 'a' = -18 and the rank '-' - '1' = -4, giving -18 - 32 = -50 for
    // both squares.
    return static_cast<move_code>(from * 256 + to);
}
token_result move_of(move_code move) {
    return {TOKEN_MOVE, move, "", ""};
}
token_result title_of(const std::string& name, const std::string& kind) {
    return {TOKEN_TITLE, 0, name, kind};
}

struct token_case {
    const char* label;
    std::string text;
    // 0 for White, 1 for Black.
    int side;
    std::vector<token_result> expected;
};

TEST(book_token, reads_each_kind_of_token) {
    const std::string long_token = "e2e4" + std::string(140, 'x');
    // Must stay longer than MAX_OPENING_NAME, or the case that uses it no longer cuts anything.
    const std::string long_name(80, 'N');
    // A blank or a line feed ends a token, so a line feed right after a blank ends an empty one:
    // "e2e4 \n" gives the move, then an ending.
    const std::vector<token_case> cases = {
        {"coordinate moves", "e2e4 e7e5\n", 0, {move_of(E2E4), move_of(E7E5), END}},
        {"extra characters are ignored", "e2e4q e7e5+\n", 0, {move_of(E2E4), move_of(E7E5), END}},
        {"o-o for White", "o-o\n", 0, {move_of("e1g1"_move), END}},
        {"o-o for Black", "o-o\n", 1, {move_of("e8g8"_move), END}},
        {"o-o-o for White", "o-o-o\n", 0, {move_of("e1c1"_move), END}},
        {"o-o-o for Black", "o-o-o\n", 1, {move_of("e8c8"_move), END}},
        {"O-O is a coordinate move, not castling", "O-O-O\n", 0, {move_of(coded(-50, -50)), END}},
        {"the end of the file ends a token for nothing", "e2e4 e7e5", 0, {move_of(E2E4), END}},
        {"blanks at the end of the file", "e2e4   ", 0, {move_of(E2E4), END}},
        {"an empty file", "", 0, {END}},
        {"a comment ends the opening and drops its line",
         "# e2e4 e7e5\ne7e5 \n",
         0,
         {ENDING, move_of(E7E5), ENDING, END}},
        {"an at sign does the same", "@ e2e4\n\n", 0, {ENDING, ENDING, END}},
        {"a one-character token", "x e2e4\n", 0, {ENDING, END}},
        {"an empty line", "e2e4\n\ne7e5\n", 0, {move_of(E2E4), ENDING, move_of(E7E5), END}},
        {"a blank at a line's end makes an empty token", "e2e4 \n", 0, {move_of(E2E4), ENDING, END}},
        {"a title: name and kind text after their blanks",
         "T  Ruy Lopez  \n   WW\ne2e4\n",
         0,
         {title_of("Ruy Lopez  ", "WW"), move_of(E2E4), END}},
        {"a title token that ends its line takes the next two",
         "Title\nScotch\nB\n",
         0,
         {title_of("Scotch", "B"), END}},
        {"CR before LF ends the line",
         "T Petrov\r\nW\r\ne2e4\r\n\r\ne7e5\r\n",
         0,
         {title_of("Petrov", "W"), move_of(E2E4), ENDING, move_of(E7E5), END}},
        {"a lone CR is part of the token", "e2e4\rx e7e5\n", 0, {move_of(E2E4), move_of(E7E5), END}},
        {"a tab is part of the token", "e2e4\te7e5 x\n", 0, {move_of(E2E4), ENDING, END}},
        {"a long token is read whole, its head kept",
         long_token + " e7e5\n",
         0,
         {move_of(E2E4), move_of(E7E5), END}},
        {"a long name and kind text are cut",
         "T " + long_name + "\nWWWWWWWWWWWWWWW\ne2e4\n",
         0,
         {title_of(std::string(MAX_OPENING_NAME, 'N'), std::string(MAX_KIND_TEXT, 'W')), move_of(E2E4), END}},
        {"a title at the end of the file", "T Name", 0, {title_of("Name", ""), END}},
        {"a title token ended by the end of the file", "T", 0, {END}},
        {"a title cut by the end of the file", "T Name\nW", 0, {title_of("Name", "W"), END}},
        {"a short token reads its missing characters as 0",
         "e2e\n",
         0,
         {move_of(coded("e2"_sq, (0 - '1') * 8 + ('e' - 'a'))), END}},
    };
    for (const token_case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(tokens_of(c.text, c.side), c.expected);
    }
}

// The first letter picks the colour and only a second, equal letter makes it a main line: "WW" is
// main, "Wb" is not. Lower case or a leading blank gives no kind.
TEST(book_token, kind_from_kind_text) {
    const std::vector<std::pair<const char*, int16_t>> cases = {
        {"WW", BOOK_WHITE_MAIN}, {"W", BOOK_WHITE},    {"Wb", BOOK_WHITE}, {"BB", BOOK_BLACK_MAIN},
        {"B", BOOK_BLACK},       {"BW", BOOK_BLACK},   {"", BOOK_NO_KIND}, {"ww", BOOK_NO_KIND},
        {"X", BOOK_NO_KIND},     {" W", BOOK_NO_KIND},
    };
    for (const auto& [text, kind] : cases) {
        SCOPED_TRACE(text);
        // Zeroed first, as strncpy writes no terminator once it has copied MAX_KIND_TEXT
        // characters.
        kind_text k{};
        std::strncpy(k.data(), text, MAX_KIND_TEXT);
        EXPECT_EQ(book_kind_of(k), kind);
    }
}

}  // namespace
