// SPDX-License-Identifier: GPL-3.0-or-later
// The text form of a saved game: the exact bytes written, reading them back, and files that do not
// hold a playable game.

#include "game_files/saved_game_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "game_files/saved_games.h"
#include "tests/game_files/fixture_files.h"
#include "tests/support/squares.h"

namespace {

// Blanks out the whole buffer first, so a short text ends up padded to width, and cuts a longer
// one off there. The zero goes at index width, so the buffer needs width + 1 elements.
void set_text(auto& buffer, const char* text, int width) {
    buffer.fill(' ');
    for (int i = 0; text[i] != 0 && i < width; ++i) buffer[i] = text[i];
    buffer[width] = 0;
}

// The game of the fixture two_moves.sav: 1. e2e4 e7e5, the human White, 40 moves in 120 minutes.
saved_game two_moves_game() {
    saved_game game;
    set_text(game.description, "Opening test", DESCRIPTION_SIZE);
    set_text(game.player_name, "Human", SAVED_NAME_SIZE);
    game.computer_side = 1;
    game.human_side = 0;
    // The index of a record entry, not a move number: entry 1 is e7e5, a pawn move and the last
    // one played.
    game.irreversible_at = 1;
    game.tournament_mode = 1;
    game.control_minutes = 120;
    // Each side starts with 120 * 60 = 7200 seconds. White's entry below took 5 seconds and
    // Black's took 3, which leaves 7195 and 7197, and one of the 40 moves is gone for each.
    game.seconds_left = {7195, 7197};
    game.moves_to_go = {39, 39};
    // Piece kinds from the a-file to the h-file: 4 rook, 2 knight, 3 bishop, 5 queen, 6 king.
    // Pawns are 1. Squares count from a1 = 0 along the ranks, so Black's back rank starts at 56.
    const int back_rank[8] = {4, 2, 3, 5, 6, 3, 2, 4};
    // Side 2 marks an empty square. It is set for the whole board before the loop gives the four
    // outer ranks to White (0) and Black (1).
    game.square_side.fill(2);
    for (int file = 0; file < 8; ++file) {
        game.square_kind[file] = static_cast<int16_t>(back_rank[file]);
        game.square_kind[56 + file] = static_cast<int16_t>(back_rank[file]);
        game.square_kind[8 + file] = game.square_kind[48 + file] = 1;
        game.square_side[file] = game.square_side[8 + file] = 0;
        game.square_side[48 + file] = game.square_side[56 + file] = 1;
    }
    // The man is copied before its old square is emptied, or the copy would pick up the empty
    // values. Both the square left and the square reached count as touched.
    auto move_piece = [&](int from, int to) {
        game.square_kind[to] = game.square_kind[from];
        game.square_side[to] = game.square_side[from];
        game.square_kind[from] = 0;
        game.square_side[from] = 2;
        game.touch_count[from] = game.touch_count[to] = 1;
    };
    move_piece("e2"_sq, "e4"_sq);
    move_piece("e7"_sq, "e5"_sq);
    // A move is from * 256 + to, so e2e4 is 12 * 256 + 28 = 3100. The last value is the side of
    // the captured man, 2 when nothing was taken.
    game.record[0] = {static_cast<int16_t>("e2e4"_move), 0, 0, 0, 5, 0, 0, 2};
    game.record[1] = {static_cast<int16_t>("e7e5"_move), 12, 5, 12345, 3, 0, 0, 2};
    game.last_played = 1;
    return game;
}

TEST(saved_game_text, writes_the_fixture_byte_for_byte) {
    std::string expected = read_fixture("two_moves.sav");
    // Stops here if the fixture gave no text, so that a file problem is not reported as a
    // formatting difference.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(format_saved_game(two_moves_game()), expected);
}

TEST(saved_game_text, line_two_and_a_black_queen_on_d8) {
    std::string text = format_saved_game(two_moves_game());
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);
    // Sides are written one higher than they are held: computer 1 becomes 2 and human 0 becomes 1.
    // The last number is irreversible_at, unchanged. The carriage return stays in the string
    // because getline splits at the line feed.
    EXPECT_EQ(line, "Human               2 1 1\r");
    for (int i = 0; i < 3 + 60; ++i) std::getline(lines, line);
    EXPECT_EQ(line, "1282 0\r");  // the 60th square line: QUEEN * 256 + BLACK + 1
}

TEST(saved_game_text, reads_back_what_it_wrote) {
    saved_game game = two_moves_game();
    // The shift binds tighter than the bar, so the value is 5 * 256 + 1 = 1281, with both bytes in
    // use.
    game.record[1].marks = 0x0001 | 5 << 8;
    // No bishop was taken by e7e5, and the board still holds all 32 men. The reader accepts this
    // all the same: it checks the range of an entry's numbers, not whether the record agrees with
    // the board.
    game.record[1].captured_kind = 3;
    game.record[1].captured_side = 0;
    game.castled_flag = {1, 0};
    game.seconds_per_move = 40000;  // above 16 bits: kept, since the value is a 32-bit number
    // A clock may be below zero, and the other value lies just under the 32-bit limit of
    // 2147483647.
    game.seconds_left = {-20, 2000000000};
    std::string text = format_saved_game(game);
    saved_game read;
    ASSERT_EQ(parse_saved_game(text.data(), text.size(), read), SAVED_GAME_OK);
    EXPECT_EQ(read, game);
}

TEST(saved_game_text, accepts_lone_line_feeds_and_any_white_space_between_numbers) {
    std::string text = read_fixture("two_moves.sav");
    std::string lf;
    for (char c : text)
        if (c != '\r') lf += c;
    saved_game read;
    ASSERT_EQ(parse_saved_game(lf.data(), lf.size(), read), SAVED_GAME_OK);
    EXPECT_EQ(read, two_moves_game());

    std::string spaced = text;
    size_t at = spaced.find("0 0 0\r\n");
    spaced.replace(at, 7, "0\t\t0\r\n\r\n 0  \r\n");
    ASSERT_EQ(parse_saved_game(spaced.data(), spaced.size(), read), SAVED_GAME_OK);
    EXPECT_EQ(read, two_moves_game());
}

TEST(saved_game_text, a_short_first_line_is_padded_to_a_description) {
    std::string text = read_fixture("two_moves.sav");
    text.replace(0, text.find('\r'), "Short");
    saved_game read;
    ASSERT_EQ(parse_saved_game(text.data(), text.size(), read), SAVED_GAME_OK);
    EXPECT_STREQ(read.description.data(), "Short                                        ");
}

TEST(saved_game_text, an_empty_record_and_an_entry_count_of_exactly_500) {
    saved_game game = two_moves_game();
    // last_played is the index of the last entry, so -1 means no entries and the count is
    // last_played + 1.
    game.last_played = -1;
    game.irreversible_at = 0;
    game.record = {};
    std::string text = format_saved_game(game);
    saved_game read;
    ASSERT_EQ(parse_saved_game(text.data(), text.size(), read), SAVED_GAME_OK);
    EXPECT_EQ(read.last_played, -1);

    // Fills the record to its limit, with 499 as the last index. The same b1c1 repeated 500 times
    // is accepted, so reading does not replay the moves on a board.
    for (int i = 0; i < MAX_SAVED_ENTRIES; ++i)
        game.record[i] = {static_cast<int16_t>("b1c1"_move), 0, 0, 0, 0, 0, 0, 2};
    game.last_played = MAX_SAVED_ENTRIES - 1;
    text = format_saved_game(game);
    ASSERT_EQ(parse_saved_game(text.data(), text.size(), read), SAVED_GAME_OK);
    EXPECT_EQ(read.last_played, MAX_SAVED_ENTRIES - 1);
}

// Edits of the fixture that leave no playable game: each must be refused.
struct damage_case {
    // Shown when a case fails, and also the key by which the test of the reasons finds its case.
    const char* name;
    // Takes the good text by value and returns the damaged one, so the cases cannot affect each
    // other. The lambdas capture nothing, which lets them convert to this plain function pointer.
    std::string (*damage)(std::string);
};

// Lines count from 1, and the line end is kept. The text must have that many lines, each ending in
// CR LF: a failed search for a line feed would wrap start back to 0.
std::string replace_line(std::string text, int line_number, const char* line) {
    size_t start = 0;
    for (int i = 1; i < line_number; ++i) start = text.find('\n', start) + 1;
    size_t end = text.find('\r', start);
    return text.replace(start, end - start, line);
}

// The entries are added to those already in the text. The fixture holds two, so the callers pass
// 598 for 600 and 499 for 501. The value 258 is 1 * 256 + 2, b1c1.
std::string with_entries(std::string text, int count) {
    for (int i = 0; i < count; ++i) text += "258 0 0 0 0 0 0 0\r\n";
    return text;
}

const damage_case DAMAGE_CASES[] = {
    {"empty file", [](std::string) { return std::string(); }},
    {"description only", [](std::string t) { return t.substr(0, t.find('\n') + 1); }},
    {"name cut short", [](std::string t) { return t.substr(0, t.find('\n') + 10); }},
    {"cut in the squares", [](std::string t) { return t.substr(0, t.size() / 2); }},
    {"cut after the squares' first number", [](std::string t) { return t.substr(0, t.find("1025 0") + 4); }},
    {"cut inside an entry", [](std::string t) { return t.substr(0, t.rfind("12 5 12345")); }},
    {"a word for a number", [](std::string t) { return replace_line(t, 3, "0 zero 0"); }},
    {"a number run into text", [](std::string t) { return replace_line(t, 4, "1 120x 0 0"); }},
    {"computer side 3", [](std::string t) { return replace_line(t, 2, "Human               3 1 1"); }},
    {"both on one side", [](std::string t) { return replace_line(t, 2, "Human               1 1 1"); }},
    {"game over 2", [](std::string t) { return replace_line(t, 3, "0 0 2"); }},
    {"minutes beyond 16 bits", [](std::string t) { return replace_line(t, 4, "1 40000 0 0"); }},
    {"clock beyond 32 bits", [](std::string t) { return replace_line(t, 5, "99999999999 7197 39 39"); }},
    {"kind 7", [](std::string t) { return replace_line(t, 6, "1793 0"); }},
    {"side code 3", [](std::string t) { return replace_line(t, 6, "1027 0"); }},
    {"piece of no side", [](std::string t) { return replace_line(t, 6, "1024 0"); }},
    {"empty square with a side", [](std::string t) { return replace_line(t, 30, "1 0"); }},
    {"negative square value", [](std::string t) { return replace_line(t, 30, "-1 0"); }},
    {"no white king", [](std::string t) { return replace_line(t, 10, "0 0"); }},
    {"two white kings", [](std::string t) { return replace_line(t, 30, "1537 0"); }},
    {"seventeen white pieces", [](std::string t) { return replace_line(t, 30, "257 0"); }},
    {"to-square 64", [](std::string t) { return replace_line(t, 70, "3136 0 0 0 5 0 0 0"); }},
    {"captured kind 9", [](std::string t) { return replace_line(t, 70, "3100 0 0 0 5 0 9 0"); }},
    {"irreversible beyond any record",
     [](std::string t) { return replace_line(t, 2, "Human               2 1 501"); }},
    {"600 entries", [](std::string t) { return with_entries(t, 600 - 2); }},
    {"501 entries", [](std::string t) { return with_entries(t, 501 - 2); }},
    {"control character in the name",
     [](std::string t) { return replace_line(t, 2, "Hu\x01man              2 1 1"); }},
    {"binary noise",
     [](std::string t) {
         // The first 200 bytes stay as they were, so the reader gets through the opening lines and
         // meets the noise among the squares.
         std::string noise = t.substr(0, 200);
         // A fixed sequence, so a failure can be repeated. As 7919 is odd, any 256 steps in a row
         // give each byte value once, zero and the line ends included.
         for (int i = 0; i < 3000; ++i) noise += static_cast<char>((i * 7919 + 13) % 256);
         return noise;
     }},
};

TEST(saved_game_text, refuses_files_without_a_playable_game) {
    std::string good = read_fixture("two_moves.sav");
    saved_game read;
    // The unedited fixture must be accepted first; otherwise a refusal below would prove nothing
    // about the edit.
    ASSERT_EQ(parse_saved_game(good.data(), good.size(), read), SAVED_GAME_OK);
    for (const damage_case& c : DAMAGE_CASES) {
        SCOPED_TRACE(c.name);
        std::string bad = c.damage(good);
        // Catches an edit that changed nothing, for example because the fixture's own line already
        // had the new text.
        EXPECT_NE(bad, good);
        EXPECT_EQ(parse_saved_game(bad.data(), bad.size(), read), SAVED_GAME_DAMAGED);
    }
}

// The reason a damaged text is refused names the place of its first fault.
TEST(saved_game_text, a_refusal_says_where_the_fault_is) {
    // Pairs the name of a damage case with the reason expected. Lines and entries are counted from
    // 1 in the reasons, so record[0] is entry 1, and squares go by their board names.
    const std::pair<const char*, const char*> cases[] = {
        {"description only", "line 2 is too short for the player's name"},
        {"control character in the name", "the player's name holds a control character"},
        {"game over 2", "a flag of line 3 (castled, game over) is missing, not a number or out of range"},
        {"kind 7", "the line of square a1 is missing, not a number or out of range"},
        {"both on one side", "both players have the same side"},
        {"two white kings", "the board has not one king and at most 16 men a side"},
        {"captured kind 9", "a number of entry 1 is missing, not a number or out of range"},
        {"501 entries", "the record has more than 500 entries"},
    };
    const std::string good = read_fixture("two_moves.sav");
    saved_game read;
    // Starts with leftover text to show that a successful read empties the reason.
    std::string reason = "old";
    ASSERT_EQ(parse_saved_game(good.data(), good.size(), read, reason), SAVED_GAME_OK);
    EXPECT_EQ(reason, "");
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        // One side is made a std::string so that the characters are compared; two plain pointers
        // would compare as addresses.
        const auto found = std::find_if(std::begin(DAMAGE_CASES), std::end(DAMAGE_CASES),
                                        [&](const damage_case& c) { return std::string(c.name) == name; });
        // A name missing from the table ends the test here, before the end iterator could be
        // dereferenced.
        ASSERT_NE(found, std::end(DAMAGE_CASES));
        const std::string bad = found->damage(good);
        EXPECT_EQ(parse_saved_game(bad.data(), bad.size(), read, reason), SAVED_GAME_DAMAGED);
        EXPECT_EQ(reason, expected);
    }
}

// The number is padded with zeros to three digits, not cut to three: 1000 keeps all four.
TEST(saved_game_text, file_names) {
    EXPECT_EQ(saved_game_name(0), "ocsavgm.000");
    EXPECT_EQ(saved_game_name(1), "ocsavgm.001");
    EXPECT_EQ(saved_game_name(42), "ocsavgm.042");
    EXPECT_EQ(saved_game_name(1000), "ocsavgm.1000");
}

}  // namespace
