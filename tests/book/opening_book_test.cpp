// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/opening_book.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "book/book_random.h"
#include "control/new_game.h"
#include "game/clock.h"
#include "game/game_state.h"
#include "game_screen/book_notices.h"
#include "platform/memory/memory_devices.h"
#include "position/board_model.h"
#include "position/make_unmake.h"
#include "position/move_generation.h"
#include "position/move_ordering.h"
#include "search/computer_turn.h"
#include "toolkit/windows.h"

namespace {

// Takes file letter then rank digit for each square: "e2e4" gives square_at(1, 4) and square_at(3,
// 4). Just the first four characters are read and none is checked, so castling has to be written
// as the king's move, such as "e1g1".
move_code code(const char* text) {
    return make_move_code(square_at(text[1] - '1', text[0] - 'a'), square_at(text[3] - '1', text[2] - 'a'));
}

// Stops at the first zero code, so an entry filled to MAX_OPENING_MOVES still needs a zero behind
// its last move, or the loop runs past it.
std::vector<move_code> moves_of(const opening_entry& entry) {
    std::vector<move_code> moves;
    for (std::size_t i = 0; entry.moves[i] != 0; ++i) moves.push_back(entry.moves[i]);
    return moves;
}

// The stored openings in file order (the list runs from the file's last opening to its first).
std::vector<const opening_entry*> openings_in_file_order() {
    std::vector<const opening_entry*> entries;
    // Inserting at the front undoes the list's order, so entries[0] is the file's first opening
    // and the last element is book_all itself.
    for (const opening_entry* e = book_all; e != nullptr; e = e->next) entries.insert(entries.begin(), e);
    return entries;
}

// The book, the game state and the options are globals that outlive a test, so the fixture sets
// them up before each test and empties the book after it.
class opening_book_test : public ::testing::Test {
  protected:
    memory_devices* machine = nullptr;

    // reset_book comes before any read because read_book keeps a book that is already loaded. The
    // fixed turn_start seeds the draw between lines, which makes a test's choice repeatable unless
    // it sets another value.
    void SetUp() override {
        machine = &install_memory_devices();
        toolkit_init();
        init_distances();
        build_ray_tables();
        reset_game_state();
        reset_book();
        user_options.announce_openings = 1;
        game_clock.turn_start = 1000;
    }

    void TearDown() override { reset_book(); }

    // Takes effect only while no book is loaded: a second call in one test needs reset_book first,
    // or the old openings stay and the new text is ignored.
    void read(const std::string& text) {
        machine->files.files[BOOK_FILE_NAME] = text;
        read_book();
    }

    // The computer's turn as far as the book goes: the sorted root list, then book_move. Returns the
    // book's move (root entry 0) and plays it, or 0 when the book is off.
    move_code computer_turn_in_book(int side) {
        game_state.computer_side = static_cast<int16_t>(side);
        game_state.human_side = opponent_of[side];
        // Root moves are ply 1: list_moves fills move_buffer from ply_first[1] and leaves the end
        // of the list in ply_first[2], so the root list is entries 0 to ply_first[2] - 1.
        ply_first[1] = 0;
        list_moves(side, 1);
        // One selection pass for each index, each choosing among entry i and those behind it,
        // leaves the whole root list sorted before the book looks at it.
        for (int i = 0; i < ply_first[2]; ++i) pick_best(i, ply_first[2] - 1);
        // Cleared first so that a reply left from the previous turn can't pass for one set by this
        // call.
        turn.expected_reply = 0;
        // Announcing comes before the second book_open test because book_move can name a line and
        // still switch the book off, as happens when the line has no move left.
        if (book_open != nullptr) announce_book_opening(book_move(turn.expected_reply));
        if (book_open == nullptr) return 0;
        const move_node chosen = move_buffer[0];
        // Score 0 is the mark of the book's move; when the book marks nothing, entry 0 keeps a
        // score below zero.
        EXPECT_EQ(chosen.score, 0);
        apply_move(side, chosen);
        return make_move_code(chosen.from, chosen.to);
    }

    // The human's move, found among the generated ones and played.
    void human_plays(int side, const char* text) {
        // Regenerates the root list over the one left by the computer's turn, so a test must look
        // at move_buffer before the human moves.
        ply_first[1] = 0;
        list_moves(side, 1);
        for (int i = 0; i < ply_first[2]; ++i) {
            const move_node node = move_buffer[static_cast<std::size_t>(i)];
            // Only the from and to squares are compared, so castling is found as the king's move,
            // and of several nodes sharing both squares the first is played.
            if (make_move_code(node.from, node.to) == code(text)) {
                apply_move(side, node);
                return;
            }
        }
        // FAIL ends this helper but not the test that called it; the test goes on with the
        // position unchanged.
        FAIL() << text << " is not a generated move";
    }

    // A running total since the devices were installed, so tests compare it before and after a
    // step.
    int64_t slept() const { return machine->clock.slept_ms; }
};

// The draws between book lines come from this same generator, so a change in its sequence changes
// which line a given seed chooses.
TEST(book_random, repeats_the_generator_sequence) {
    seed_random(1);
    EXPECT_EQ(next_random(), 41);
    EXPECT_EQ(next_random(), 18467);
    EXPECT_EQ(next_random(), 6334);
    seed_random(0xFFFF);
    // A seed with its top bit set has to stay 65535 and not be widened as a negative number.
    EXPECT_EQ(random_state.state, 0xFFFFu);
}

TEST_F(opening_book_test, stores_openings_at_the_front_with_name_kind_and_moves) {
    // The three openings end in three different ways: a "#" row, an empty row and "@". The first
    // also spreads its moves over two rows, and the second has extra blanks before its name and
    // kind, which must not be stored.
    read(
        "# a comment line\n"
        "T Ruy Lopez\nWW\ne2e4 e7e5\ng1f3 b8c6 f1b5\n#\n"
        "T  Petrov\n  B\ne2e4 e7e5 g1f3 g8f6\n\n"
        "e2e4 c7c5\n@\n");
    const std::vector<const opening_entry*> entries = openings_in_file_order();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_STREQ(entries[0]->name.data(), "Ruy Lopez");
    EXPECT_EQ(entries[0]->kind, BOOK_WHITE_MAIN);
    EXPECT_EQ(moves_of(*entries[0]),
              (std::vector<move_code>{code("e2e4"), code("e7e5"), code("g1f3"), code("b8c6"), code("f1b5")}));
    EXPECT_STREQ(entries[1]->name.data(), "Petrov");
    EXPECT_EQ(entries[1]->kind, BOOK_BLACK);
    // A title holds for the openings after it until the next title.
    EXPECT_STREQ(entries[2]->name.data(), "Petrov");
    EXPECT_EQ(entries[2]->kind, BOOK_BLACK);
    EXPECT_EQ(moves_of(*entries[2]), (std::vector<move_code>{code("e2e4"), code("c7c5")}));
    // Reading also turns the book on, with book_open at the head of the list, which is the opening
    // read last.
    EXPECT_EQ(book_open, book_all);
    EXPECT_EQ(book_all, entries[2]);
}

TEST_F(opening_book_test, castling_tokens_cast_for_the_side_to_move_in_each_opening) {
    // The side to move starts at White in every opening, whatever the last one ended with.
    read("T C\nW\ne2e4\n#\no-o o-o-o\n#\ne2e4 o-o-o o-o\n#\no-o-o o-o\n#\n");
    const std::vector<const opening_entry*> entries = openings_in_file_order();
    ASSERT_EQ(entries.size(), 4u);
    // White castles first here although the opening before it ended after a single White move; a
    // side carried over would have given e8g8 and e1c1.
    EXPECT_EQ(moves_of(*entries[1]), (std::vector<move_code>{code("e1g1"), code("e8c8")}));
    EXPECT_EQ(moves_of(*entries[2]), (std::vector<move_code>{code("e2e4"), code("e8c8"), code("e1g1")}));
    EXPECT_EQ(moves_of(*entries[3]), (std::vector<move_code>{code("e1c1"), code("e8g8")}));
}

TEST_F(opening_book_test, last_opening_without_an_ending_token_is_lost) {
    // The tail is tried with and without a final line feed, since the end of a row alone must not
    // count as the end of an opening.
    for (const char* tail : {"d2d4 d7d5\n", "d2d4 d7d5"}) {
        SCOPED_TRACE(tail);
        reset_book();
        read(std::string("T A\nW\ne2e4\n#\nT B\nW\n") + tail);
        const std::vector<const opening_entry*> entries = openings_in_file_order();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_STREQ(entries[0]->name.data(), "A");
    }
}

TEST_F(opening_book_test, carriage_returns_before_line_feeds_read_as_line_ends) {
    // The first opening ends with an empty row, which becomes a lone carriage return and line feed
    // in the second text and must still end it.
    const std::string lf = "T Scotch Game\nWW\ne2e4 e7e5 g1f3\nb8c6 d2d4\n\nT French\nB\ne2e4 e7e6\n#\n";
    std::string crlf;
    for (const char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    read(lf);
    // Names and moves are copied out because reset_book drops the entries before the second
    // reading.
    std::vector<std::pair<std::string, std::vector<move_code>>> with_lf;
    for (const opening_entry* e : openings_in_file_order()) with_lf.push_back({e->name.data(), moves_of(*e)});
    reset_book();
    read(crlf);
    std::vector<std::pair<std::string, std::vector<move_code>>> with_crlf;
    for (const opening_entry* e : openings_in_file_order())
        with_crlf.push_back({e->name.data(), moves_of(*e)});
    // Without this count, two readings that both found nothing would compare equal and pass.
    ASSERT_EQ(with_lf.size(), 2u);
    EXPECT_EQ(with_crlf, with_lf);
}

TEST_F(opening_book_test, long_names_and_lines_are_cut_to_their_capacities) {
    std::string long_line;
    // Gives 120 moves before the final e2e4, with g1f3 at even indexes and f3g1 at odd ones.
    for (int i = 0; i < 60; ++i) long_line += "g1f3 f3g1 ";
    long_line += "e2e4\n#\n";
    read("T " + std::string(70, 'X') + "\nWW" + std::string(30, 'W') + "\n" + long_line +
         "T Next\nB\nd2d4\n#\n");
    const std::vector<const opening_entry*> entries = openings_in_file_order();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(std::string(entries[0]->name.data()), std::string(MAX_OPENING_NAME, 'X'));
    EXPECT_EQ(entries[0]->kind, BOOK_WHITE_MAIN);
    EXPECT_EQ(moves_of(*entries[0]).size(), static_cast<std::size_t>(MAX_OPENING_MOVES));
    // The last move kept is g1f3, so index MAX_OPENING_MOVES - 1 must be even; changing the
    // capacity to an even number calls for f3g1 here.
    EXPECT_EQ(entries[0]->moves[MAX_OPENING_MOVES - 1], code("g1f3"));
    // The surplus of the long name, kind and move rows is dropped and does not spill into the next
    // opening.
    EXPECT_STREQ(entries[1]->name.data(), "Next");
    EXPECT_EQ(moves_of(*entries[1]), std::vector<move_code>{code("d2d4")});
}

TEST_F(opening_book_test, kind_text_of_neither_colour_is_played_by_no_side) {
    for (const int side : {WHITE, BLACK}) {
        SCOPED_TRACE(side);
        reset_book();
        reset_game_state();
        read("T Odd\nX\ne2e4 e7e5\n#\n");
        ASSERT_NE(book_all, nullptr);
        EXPECT_EQ(book_all->kind, BOOK_NO_KIND);
        // Black can be asked for a book move only after White has moved, and e2e4 follows the
        // stored line, so the kind is what rules it out.
        if (side == BLACK) human_plays(WHITE, "e2e4");
        EXPECT_EQ(computer_turn_in_book(side), 0);
        EXPECT_EQ(book_open, nullptr);
    }
}

TEST_F(opening_book_test, reads_the_file_once_and_turns_the_book_on_for_each_game) {
    read("T A\nW\ne2e4\n#\n");
    opening_entry* first = book_all;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(machine->display.row_text(5).substr(50, 24), std::string(24, ' '));
    // Puts the book in the state of a game that has left it; the changed file below must then have
    // no effect.
    book_open = nullptr;
    machine->files.files[BOOK_FILE_NAME] = "T B\nW\nd2d4\n#\n";
    read_book();
    // The same pointer, not just the same name, shows that the loaded entries were kept and only
    // switched on again.
    EXPECT_EQ(book_open, first);
    EXPECT_STREQ(book_all->name.data(), "A");
}

TEST_F(opening_book_test, no_file_means_no_book_until_one_is_found) {
    // Puts the start-up notice on the screen so that the check below proves read_book blanks it
    // even when it finds no file.
    print_at(5, 50, "Initializing ...");
    read_book();
    EXPECT_EQ(book_all, nullptr);
    EXPECT_EQ(book_open, nullptr);
    EXPECT_EQ(machine->display.row_text(5).substr(50, 24), std::string(24, ' '));
    EXPECT_EQ(computer_turn_in_book(WHITE), 0);
    // No reset_book is needed here: a failed reading leaves book_all null, so the next call looks
    // for the file again.
    read("T A\nW\ne2e4\n#\n");
    EXPECT_NE(book_all, nullptr);
}

TEST_F(opening_book_test, follows_the_chosen_line_for_either_side_with_its_expected_replies) {
    // Castling on both wings for both sides, played as the king's move from the root list.
    const char* line = "d2d4 d7d5 b1c3 b8c6 c1f4 c8f5 d1d2 d8d7 o-o-o o-o-o g1f3 g8f6 g2g3 g7g6 f1g2 f8g7";
    for (const int side : {WHITE, BLACK}) {
        SCOPED_TRACE(side);
        reset_book();
        reset_game_state();
        read(std::string("T Line\n") + (side == WHITE ? "W" : "B") + "\n" + line + "\n#\n");
        const std::vector<move_code> moves = moves_of(*book_all);
        ASSERT_EQ(moves.size(), 16u);
        for (std::size_t ply = 0; ply < moves.size(); ++ply) {
            // Even plies are White's and odd ones Black's, which relies on WHITE being 0 and BLACK
            // 1.
            if (static_cast<int>(ply % 2) != side) {
                const int mover = static_cast<int>(ply % 2);
                // The stored codes are turned back into text because castling was read as "o-o-o"
                // but human_plays needs the king's squares, such as "e1c1".
                const std::string text = std::string(square_names[code_from(moves[ply])].data()) +
                                         square_names[code_to(moves[ply])].data();
                human_plays(mover, text.c_str());
                continue;
            }
            SCOPED_TRACE(ply);
            EXPECT_EQ(computer_turn_in_book(side), moves[ply]);
            // As White the computer's last move is ply 14 and still expects ply 15; as Black it
            // plays ply 15 itself and expects 0.
            EXPECT_EQ(turn.expected_reply, ply + 1 < moves.size() ? moves[ply + 1] : 0);
        }
        EXPECT_EQ(position.castled_flag, (side_pair{1, 1}));
    }
}

TEST_F(opening_book_test, main_line_displaces_an_ordinary_line_without_a_draw) {
    // The list runs from the file's last opening: the ordinary line is met first.
    read("T Main\nWW\nd2d4 d7d5\n#\nT Ordinary\nW\ne2e4 e7e5\n#\n");
    for (int32_t start = 0; start < 50; ++start) {
        SCOPED_TRACE(start);
        // Switches the loaded book on and forgets the chosen line, so each round makes a new
        // choice without reading the file again.
        book_open = book_all;
        book_line = nullptr;
        reset_game_state();
        game_clock.turn_start = start * 977;
        EXPECT_EQ(computer_turn_in_book(WHITE), code("d2d4"));
        EXPECT_EQ(turn.expected_reply, code("d7d5"));
        EXPECT_STREQ(book_line->name.data(), "Main");
    }
}

TEST_F(opening_book_test, ordinary_line_after_a_main_line_needs_a_higher_draw) {
    // Met in this order: First (drawn d1), Main (taken, best draw d1), Last (taken if d2 > d1).
    read("T Last\nW\nc2c4\n#\nT Main\nWW\nd2d4\n#\nT First\nW\ne2e4\n#\n");
    int main_taken = 0;
    int last_taken = 0;
    for (int32_t start = 0; start < 200; ++start) {
        SCOPED_TRACE(start);
        book_open = book_all;
        book_line = nullptr;
        reset_game_state();
        // For start 199 the product is 65869, whose low 16 bits are 333; the cast on the next line
        // wraps the same way, so both seeds agree.
        game_clock.turn_start = 0x10000 * 3 + start * 331;  // only the low 16 bits seed
        seed_random(static_cast<uint16_t>(start * 331));
        // The draws are foretold here in the order the book will make them; the turn must seed the
        // generator anew from turn_start for them to match.
        const int d1 = next_random();
        const int d2 = next_random();
        const move_code move = computer_turn_in_book(WHITE);
        if (d1 == 0) continue;  // First not taken: Main is then drawn like any line
        // On equal draws Main stays, since a later line has to beat the best draw and not just
        // match it.
        EXPECT_EQ(move, d2 > d1 ? code("c2c4") : code("d2d4"));
        (d2 > d1 ? last_taken : main_taken) += 1;
    }
    // Both outcomes must turn up over the 200 seeds, or the loop would have tested one branch
    // alone.
    EXPECT_GT(main_taken, 0);
    EXPECT_GT(last_taken, 0);
}

TEST_F(opening_book_test, leaving_the_line_searches_the_whole_book_then_switches_it_off) {
    read("T Open\nB\ne2e4 e7e5 g1f3 b8c6\n#\nT Sicilian\nB\ne2e4 c7c5 d2d4 c5d4\n#\n");
    human_plays(WHITE, "e2e4");
    const move_code reply = computer_turn_in_book(BLACK);
    // Either reply is right, since the draw decides between two ordinary lines; the rest of the
    // test follows whichever came.
    ASSERT_TRUE(reply == code("e7e5") || reply == code("c7c5"));
    const bool open_game = reply == code("e7e5");
    // The human leaves the chosen line for the other one: the book moves with the game.
    human_plays(WHITE, open_game ? "d2d4" : "g1f3");
    EXPECT_EQ(computer_turn_in_book(BLACK), 0);
    EXPECT_EQ(book_open, nullptr);
    // It stays off for the rest of the game, and read_book turns it on again.
    read_book();
    EXPECT_EQ(book_open, book_all);
}

TEST_F(opening_book_test, human_switching_to_another_line_of_the_book_is_followed) {
    read("T Open\nB\ne2e4 e7e5 g1f3 b8c6\n#\nT Open\nB\ne2e4 e7e5 f1c4 f8c5\n#\n");
    human_plays(WHITE, "e2e4");
    EXPECT_EQ(computer_turn_in_book(BLACK), code("e7e5"));
    const move_code expected = turn.expected_reply;
    // The expected reply tells which of the two lines was chosen, so the human plays the third
    // move of the other one.
    human_plays(WHITE, expected == code("g1f3") ? "f1c4" : "g1f3");
    EXPECT_EQ(computer_turn_in_book(BLACK), expected == code("g1f3") ? code("f8c5") : code("b8c6"));
    EXPECT_NE(book_open, nullptr);
}

TEST_F(opening_book_test, line_ending_at_the_current_move_switches_the_book_off) {
    read("T Short\nB\ne2e4 e7e5 g1f3\n#\n");
    human_plays(WHITE, "e2e4");
    EXPECT_EQ(computer_turn_in_book(BLACK), code("e7e5"));
    EXPECT_EQ(turn.expected_reply, code("g1f3"));
    human_plays(WHITE, "g1f3");
    // The line is taken again in the whole-book search; with no move left it marks no entry.
    game_state.opening_shown.fill(' ');
    game_state.opening_shown.back() = 0;
    const int64_t before = slept();
    EXPECT_EQ(computer_turn_in_book(BLACK), 0);
    EXPECT_EQ(book_open, nullptr);
    EXPECT_EQ(book_line, book_all);
    EXPECT_LT(move_buffer[0].score, 0);
    // Its name differs from the one shown last, so it is announced all the same.
    EXPECT_STREQ(game_state.opening_shown.data(), "Short");
    EXPECT_GE(slept() - before, 5000);
}

TEST_F(opening_book_test, announces_a_newly_chosen_name_only_when_it_differs) {
    read("T Vienna\nW\ne2e4 e7e5 b1c3 g8f6 f2f4\n#\nT Vienna\nW\ne2e4 e7e5 b1c3 b8c6 f1c4\n#\n");
    const std::string screen_before = machine->display.screen_text();
    int64_t before = slept();
    EXPECT_EQ(computer_turn_in_book(WHITE), code("e2e4"));
    EXPECT_STREQ(game_state.opening_shown.data(), "Vienna");
    EXPECT_GE(slept() - before, 5000);
    // The box is gone again: the screen is as it was.
    EXPECT_EQ(machine->display.screen_text(), screen_before);
    human_plays(BLACK, "e7e5");
    // A continued line is never announced.
    before = slept();
    EXPECT_EQ(computer_turn_in_book(WHITE), code("b1c3"));
    EXPECT_EQ(slept(), before);
    // The other line has the same name: chosen anew, not announced again.
    human_plays(BLACK, turn.expected_reply == code("g8f6") ? "b8c6" : "g8f6");
    before = slept();
    EXPECT_NE(computer_turn_in_book(WHITE), 0);
    EXPECT_EQ(slept(), before);
}

TEST_F(opening_book_test, announce_openings_off_shows_nothing) {
    user_options.announce_openings = 0;
    read("T Vienna\nW\ne2e4 e7e5 b1c3\n#\n");
    const std::string before = machine->display.screen_text();
    const int64_t slept_before = slept();
    EXPECT_EQ(computer_turn_in_book(WHITE), code("e2e4"));
    EXPECT_EQ(slept(), slept_before);
    EXPECT_EQ(machine->display.screen_text(), before);
}

TEST_F(opening_book_test, book_move_not_among_the_generated_moves_switches_the_book_off) {
    // No pawn goes from e2 to e5 in one move, so no root entry matches and there is nothing for
    // the book to mark.
    read("T Bad\nW\ne2e5 e7e5\n#\n");
    EXPECT_EQ(computer_turn_in_book(WHITE), 0);
    EXPECT_EQ(book_open, nullptr);
}

constexpr const char* PROGRAM_DIRECTORY = "/opt/games/bin";
// The ".." stays in the text: the memory files are looked up by their exact name, so this must
// equal the string set_book_places builds.
constexpr const char* INSTALLED_BOOK = "/opt/games/bin/../share/ochess/ochess.bk";
constexpr const char* BUILD_TREE_BOOK = "/opt/games/bin/ochess.bk";

// A one-line book whose opening is named, so that a test can tell which file was read.
std::string book_named(const std::string& name) {
    // The empty row at the end matters, since an opening without an ending token is lost.
    return "T " + name + "\nW\ne2e4 e7e5\n\n";
}

// Where the book is looked for: the current directory first, then the data directory of an
// installed program, then beside the program; the first place that holds a book is the book.
class book_places_test : public opening_book_test {
  protected:
    void SetUp() override {
        opening_book_test::SetUp();
        set_book_places(PROGRAM_DIRECTORY);
    }
    void TearDown() override {
        opening_book_test::TearDown();
        // book_places is a global too; an empty program directory leaves the current directory as
        // the sole place for later tests.
        set_book_places("");
    }
    // The name of the book's only opening, or "" without a book.
    std::string name_read() {
        read_book();
        return book_all == nullptr ? "" : book_all->name.data();
    }
};

TEST_F(book_places_test, current_directory_then_installed_data_then_beside_the_program) {
    EXPECT_EQ(book_places, (book_place_list{BOOK_FILE_NAME, INSTALLED_BOOK, BUILD_TREE_BOOK}));
    set_book_places("");
    EXPECT_EQ(book_places, (book_place_list{BOOK_FILE_NAME, "", ""}));
}

TEST_F(book_places_test, first_place_holding_a_book_is_read) {
    struct book_case {
        const char* trace;
        bool current, installed, build_tree;  // which places hold a book
        const char* expected;                 // the name read
    };
    const book_case cases[] = {
        {"all three", true, true, true, "current"},
        {"installed and build tree", false, true, true, "installed"},
        {"build tree only", false, false, true, "build tree"},
        {"none", false, false, false, ""},
    };
    for (const book_case& c : cases) {
        SCOPED_TRACE(c.trace);
        // Both resets are needed: a loaded book would keep read_book from looking, and files of
        // the previous case would fill places this one leaves empty.
        reset_book();
        machine->files.files.clear();
        if (c.current) machine->files.files[BOOK_FILE_NAME] = book_named("current");
        if (c.installed) machine->files.files[INSTALLED_BOOK] = book_named("installed");
        if (c.build_tree) machine->files.files[BUILD_TREE_BOOK] = book_named("build tree");
        EXPECT_EQ(name_read(), c.expected);
    }
}

TEST_F(book_places_test, a_book_too_large_for_the_reader_counts_as_missing) {
    // One byte over the limit is enough for the search to move on to the next place instead of
    // stopping without a book.
    machine->files.files[BOOK_FILE_NAME] = std::string(MAX_DATA_FILE_SIZE + 1, '#');
    machine->files.files[INSTALLED_BOOK] = book_named("installed");
    EXPECT_EQ(name_read(), "installed");
}

TEST_F(book_places_test, openings_past_the_capacity_are_not_read) {
    std::string text;
    // Each opening is one move and an empty row, with no title or kind, and still takes up a place
    // in the count.
    for (int i = 0; i < MAX_BOOK_OPENINGS + 3; ++i) text += "a2a3\n\n";
    machine->files.files[BOOK_FILE_NAME] = text;
    read_book();
    int count = 0;
    for (const opening_entry* e = book_all; e != nullptr; e = e->next) ++count;
    EXPECT_EQ(count, MAX_BOOK_OPENINGS);
}

}  // namespace
