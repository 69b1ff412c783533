// SPDX-License-Identifier: GPL-3.0-or-later
// Importing games: PGN and FEN inputs become saved games that Restore takes, with the human to move;
// the file is the one Save writes after the same moves; the PGN export of an imported game has the
// imported moves; a game that cannot be a saved game is refused with one line; the game in
// progress is kept.

#include "game_files/game_import.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "control/new_game.h"
#include "devices/printer_errors.h"
#include "game/clock.h"
#include "game/game_state.h"
#include "game_files/pgn_export.h"
#include "game_files/saved_game_text.h"
#include "game_files/saved_games.h"
#include "game_screen/board_display.h"
#include "game_screen/move_entry.h"
#include "platform/memory/memory_devices.h"
#include "position/fen.h"
#include "tests/game_files/game_on_screen.h"
#include "toolkit/input_fields.h"
#include "toolkit/windows.h"

namespace {

class import_test : public game_on_screen_test {
  public:
    // Plays each move through move entry as the human types it, the roles changing after every
    // move, so that the game records both sides' moves. A promotion takes the first item (Queen)
    // of the promotion menu.
    void play(const std::vector<const char*>& moves) {
        for (const char* text : moves) {
            candidate_text candidate{};
            for (int i = 0; text[i] != 0; i++) candidate[i] = text[i];
            machine->keyboard.push_key(KEY_ENTER);
            move_code move = 0;
            ASSERT_EQ(accept_move(candidate, ACCEPT_PLAY, move), 1) << text;
            machine->keyboard.raw.clear();
            std::swap(game_state.human_side, game_state.computer_side);
        }
    }
};

// The moves of a PGN text, without move numbers and result.
std::vector<std::string> pgn_moves(const std::string& pgn) {
    std::istringstream in(pgn.substr(pgn.find("\n\n") + 2));
    std::vector<std::string> moves;
    for (std::string word; in >> word;) {
        if (word.back() != '.' && word != "*" && word != "1-0" && word != "0-1" && word != "1/2-1/2")
            moves.push_back(word);
    }
    return moves;
}

struct import_case {
    const char* name;
    std::string input;
    std::vector<std::string> moves;  // the moves of the imported game's PGN export
    const char* fen;                 // the board after Restore, the human to move
    int16_t game_over;               // of the restored game
};

// Each input is imported, written as the next saved game, restored through the menu, and exported
// again: the board is the game's end with the human to move, and the export has the moves.
TEST_F(import_test, imported_games_restore_with_the_human_to_move_and_export_their_moves) {
    const std::string two_games =
        "% a line for another program\n[Event \"Club\"]\n[White \"A\"]\n\n"
        "1.e4 {best (by test)} e5 (1... c5 {Sicilian: 2. Nf3} (1... e6)) 2.Nf3 $1 ; "
        "a remark\nNc6 3. Bb5 a6!? 1-0\n\n[Event \"Next\"]\n\n1. d4 *\n";
    const std::vector<import_case> cases = {
        {"castling both ways, with zeros too",
         "1. e4 e5 2. Nf3 Nc6 3. Bc4 Bc5 4. 0-0 d6 5. d3 Bg4 6. Nc3 Qd7 7. Be3 O-O-O *",
         {"e4", "e5", "Nf3", "Nc6", "Bc4", "Bc5", "O-O", "d6", "d3", "Bg4", "Nc3", "Qd7", "Be3", "O-O-O"},
         "2kr2nr/pppq1ppp/2np4/2b1p3/2B1P1b1/2NPBN2/PPP2PPP/R2Q1RK1 w - - 0 1",
         0},
        {"en passant by both sides",
         "1. e4 Nf6 2. e5 d5 3. exd6 h5 4. a3 h4 5. g4 hxg3 *",
         {"e4", "Nf6", "e5", "d5", "exd6", "h5", "a3", "h4", "g4", "hxg3"},
         "rnbqkb1r/ppp1ppp1/3P1n2/8/8/P5p1/1PPP1P1P/RNBQKBNR w KQkq - 0 1",
         0},
        {"promotions from a set-up position, with a capture, to a knight without '=', with check",
         "[SetUp \"1\"]\n[FEN \"r3k3/1P5P/8/8/8/8/6p1/4K3 w - - 0 1\"]\n\n1. bxa8=Q+ Ke7 2. h8N g1=R+ 3. Kd2 "
         "*",
         {"bxa8=Q+", "Ke7", "h8=N", "g1=R+", "Kd2"},
         "Q6N/4k3/8/8/8/8/3K4/6r1 b - - 0 1",
         0},
        {"a set-up position with Black to move",
         "[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 0 1\"]\n\n1... Kd7 2. e4 *",
         {"Kd7", "e4"},
         "8/3k4/8/8/4P3/8/8/4K3 b - - 0 1",
         0},
        {"a FEN alone",
         "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3\n",
         {},
         "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 0 1",
         0},
        {"comments, variations, glyphs, escaped lines and the next game are passed over",
         two_games,
         {"e4", "e5", "Nf3", "Nc6", "Bb5", "a6"},
         "r1bqkbnr/1ppp1ppp/p1n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 0 1",
         0},
        {"a stalemate ends the game",
         "[FEN \"7k/8/4Q3/8/6K1/8/8/8 w - - 0 1\"]\n\n1. Kg5 Kh7 2. Qf7+ Kh8 3. Kg6 1/2-1/2",
         {"Kg5", "Kh7", "Qf7+", "Kh8", "Kg6"},
         "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",
         1},
        {"a mate ends the game",
         "1. f3 e5 2. g4 Qh4# 0-1",
         {"f3", "e5", "g4", "Qh4#"},
         "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 0 1",
         1},
    };
    for (const import_case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        std::string text;
        std::string reason;
        ASSERT_TRUE(import_game(c.input, "Imported", text, reason)) << reason;
        files().clear();
        files()["ocsavgm.000"] = text;
        machine->keyboard.push_key(KEY_ENTER);
        ASSERT_EQ(restore_game(), 0);
        EXPECT_EQ(position_fen(game_state.human_side), c.fen);
        EXPECT_EQ(game_state.game_over, c.game_over);

        saved_game game;
        ASSERT_EQ(parse_saved_game(text.data(), text.size(), game), SAVED_GAME_OK);
        std::string pgn;
        ASSERT_TRUE(export_pgn(game, "2027.01.01", pgn, reason)) << reason;
        EXPECT_EQ(pgn_moves(pgn), c.moves) << pgn;
    }
}

// The file of an imported game is the file Save writes when the same moves are played in the game:
// the record with its marks, the touch counts, irreversible_at, the sides and the periods of the
// clocks. Only the time differs: the game's checks are shown for three seconds, an import takes none.
TEST_F(import_test, an_imported_game_is_saved_as_the_game_saves_it) {
    const std::string description = "Both castle, en passant, a promotion";
    play({"e2e4", "d7d5", "e4e5", "f7f5", "e5f6", "g8f6", "g1f3", "e7e6", "f1c4", "c8d7", "e1g1", "d8e7",
          "b2b4", "b8c6", "b4b5", "e8c8", "b5c6", "a7a6", "c6b7", "c8b8", "f1e1", "d8c8", "b7c8"});
    machine->keyboard.push_key(KEY_DOWN);
    machine->keyboard.push_key(KEY_ENTER);
    machine->keyboard.push_text(description.c_str());
    machine->keyboard.push_key(KEY_ENTER);
    files().clear();
    save_game();
    ASSERT_EQ(files().count("ocsavgm.000"), 1u);

    std::string text;
    std::string reason;
    ASSERT_TRUE(
        import_game("1. e4 d5 2. e5 f5 3. exf6 Nxf6 4. Nf3 e6 5. Bc4 Bd7 6. O-O Qe7 7. b4 Nc6 8. b5 "
                    "O-O-O 9. bxc6 a6 10. cxb7+ Kb8 11. Re1 Rc8 12. bxc8=Q+",
                    description, text, reason))
        << reason;
    saved_game imported;
    saved_game saved;
    ASSERT_EQ(parse_saved_game(text.data(), text.size(), imported), SAVED_GAME_OK);
    const std::string& file = files()["ocsavgm.000"];
    ASSERT_EQ(parse_saved_game(file.data(), file.size(), saved), SAVED_GAME_OK);
    for (saved_game* game : {&imported, &saved}) {
        game->seconds_left = {};
        for (saved_entry& entry : game->record) entry.seconds = 0;
    }
    EXPECT_EQ(imported, saved);
    EXPECT_EQ(saved.human_side, BLACK);
    EXPECT_EQ(saved.record[saved.last_played].marks, GM_CHECK | QUEEN << GM_PROMOTED_SHIFT);
}

// Refused: one line of plain text saying why, and nothing is made of it.
TEST_F(import_test, a_game_that_cannot_be_saved_is_refused_with_one_line) {
    std::string shuffle;
    for (int i = 0; i < 125; i++) shuffle += "Nf3 Nf6 Ng1 Ng8 ";
    const std::vector<std::pair<const char*, std::string>> refused = {
        {"an illegal move", "1. e4 e5 2. Ke3 *"},
        {"a move that two pieces can make", "[FEN \"4k3/8/8/8/8/8/8/N1N1K3 w - - 0 1\"]\n\n1. Nb3 *"},
        {"a move after the mate", "1. f3 e5 2. g4 Qh4# 3. a3"},
        {"a malformed FEN", "8/8/8 w - - 0 1"},
        {"the side not to move in check", "4k3/8/8/8/8/8/8/4R1K1 w - - 0 1"},
        {"a set-up without its position", "[SetUp \"1\"]\n\n1. e4 *"},
        {"a comment that is not closed", "1. e4 {the best"},
        {"a variation that is not closed", "1. e4 (1. d4 d5 2. c4 *"},
        {"more moves than a saved game holds", shuffle + "Nf3 *"},
        {"nothing", " \n"},
        {"a move that would write to the terminal", "1. e4 e5\x1b]0;title\x07 *"},
    };
    for (const auto& [name, input] : refused) {
        SCOPED_TRACE(name);
        std::string text = "untouched";
        std::string reason;
        EXPECT_FALSE(import_game(input, "Imported", text, reason));
        EXPECT_FALSE(reason.empty());
        for (const char c : reason) EXPECT_TRUE(c >= ' ' && c < 0x7F) << reason;
    }
    // A full record is a game, and over.
    std::string text;
    std::string reason;
    ASSERT_TRUE(import_game(shuffle, "Imported", text, reason)) << reason;
    saved_game game;
    ASSERT_EQ(parse_saved_game(text.data(), text.size(), game), SAVED_GAME_OK);
    EXPECT_EQ(game.last_played, MAX_SAVED_ENTRIES - 1);
    EXPECT_EQ(game.game_over, 1);
}

// The names of the tags describe the game, in the screen's characters, within the 45 of a
// description; the game in progress is as it was.
TEST_F(import_test, the_description_comes_from_the_tags_and_the_game_is_kept) {
    play({"d2d4", "g8f6"});
    const position_data position_before = position;
    const game_record_table record_before = game_record;
    const int16_t last_before = last_played;
    const clock_data clock_before = game_clock;

    std::string text;
    std::string reason;
    ASSERT_TRUE(import_game(
        "[White \"J\xC3\xA1nos\"]\n[Black \"\x01Zo\xE2\x82\xAC with a very long name indeed\"]\n\n1. e4 *",
        "Imported", text, reason))
        << reason;
    EXPECT_EQ(text.substr(0, text.find('\r')), "J\xA0nos -  Zo? with a very long name indeed    ");
    ASSERT_TRUE(import_game("1. e4 *", "From a file\tnamed oddly", text, reason)) << reason;
    EXPECT_EQ(text.substr(0, DESCRIPTION_SIZE), "From a file named oddly                      ");

    EXPECT_EQ(position, position_before);
    EXPECT_EQ(game_record, record_before);
    EXPECT_EQ(last_played, last_before);
    EXPECT_EQ(game_clock, clock_before);
}

}  // namespace
