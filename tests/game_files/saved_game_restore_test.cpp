// SPDX-License-Identifier: GPL-3.0-or-later
// Restoring through the game's own restore path: every kind of game the program saves comes back
// whole; a file whose moves do not replay to its board is refused before anything changes, the
// files that crashed the game among them; irreversible_at left beyond the record by older builds is
// set again.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "control/new_game.h"
#include "devices/printer_errors.h"
#include "game/clock.h"
#include "game/game_state.h"
#include "game_files/game_check.h"
#include "game_files/saved_games.h"
#include "game_screen/board_display.h"
#include "game_screen/game_commands.h"
#include "game_screen/move_entry.h"
#include "platform/memory/memory_devices.h"
#include "position/board_model.h"
#include "position/engine_snapshot.h"
#include "position/make_unmake.h"
#include "tests/game_files/fixture_files.h"
#include "tests/game_files/game_on_screen.h"
#include "tests/support/squares.h"
#include "toolkit/input_fields.h"
#include "toolkit/windows.h"

namespace {

// What a restore brings back.
struct game_snapshot {
    square_table kind{};
    square_table side{};
    square_table touch{};
    side_pair castled{};
    std::vector<game_entry> record;
    int16_t last = -1;
    int16_t irreversible = 0;
    int16_t computer = BLACK;
    int16_t human = WHITE;
    int16_t over = 0;
    name_text name{};
    clock_data clock{};
};

game_snapshot snapshot() {
    game_snapshot s;
    s.kind = position.kinds();
    s.side = position.sides();
    s.touch = position.touch_count;
    s.castled = position.castled_flag;
    for (int i = 0; i <= last_played; i++) s.record.push_back(game_record[i]);
    s.last = last_played;
    s.irreversible = irreversible_at;
    s.computer = game_state.computer_side;
    s.human = game_state.human_side;
    s.over = game_state.game_over;
    s.name = game_state.player_name;
    s.clock = game_clock;
    return s;
}

void expect_same_game(const game_snapshot& got, const game_snapshot& want) {
    EXPECT_EQ(got.kind, want.kind);
    EXPECT_EQ(got.side, want.side);
    EXPECT_EQ(got.touch, want.touch);
    EXPECT_EQ(got.castled, want.castled);
    EXPECT_EQ(got.last, want.last);
    EXPECT_EQ(got.record, want.record);
    EXPECT_EQ(got.irreversible, want.irreversible);
    EXPECT_EQ(got.computer, want.computer);
    EXPECT_EQ(got.human, want.human);
    EXPECT_EQ(got.over, want.over);
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.clock.seconds_left, want.clock.seconds_left);
    EXPECT_EQ(got.clock.moves_to_go, want.clock.moves_to_go);
    EXPECT_EQ(got.clock.control_minutes, want.clock.control_minutes);
    EXPECT_EQ(got.clock.seconds_per_move, want.clock.seconds_per_move);
}

class restore_test : public game_on_screen_test {
  public:
    void keys(std::initializer_list<int> codes) {
        for (int code : codes) machine->keyboard.push_key(code);
    }
    bool screen_has(const char* text) const {
        return machine->display.screen_text().find(text) != std::string::npos;
    }

    // Plays each move through move entry, as the human types it; the roles change after every move,
    // so that both sides' moves are recorded by the game. A promotion takes the first item (Queen)
    // of the promotion menu.
    void play(std::initializer_list<const char*> moves) {
        for (const char* text : moves) {
            candidate_text candidate{};
            for (int i = 0; text[i] != 0; i++) candidate[i] = text[i];
            machine->keyboard.push_key(KEY_ENTER);  // used only by a promotion
            move_code move = 0;
            ASSERT_EQ(accept_move(candidate, ACCEPT_PLAY, move), 1) << text;
            machine->keyboard.raw.clear();
            std::swap(game_state.human_side, game_state.computer_side);
        }
    }

    // "Save The Current Game" to a new file.
    void save_new(const char* description) {
        keys({KEY_DOWN, KEY_ENTER});
        machine->keyboard.push_text(description);
        keys({KEY_ENTER});
        save_game();
    }

    // "Restore A Saved Game" of the listed file at index (0 the first).
    int restore(int index) {
        for (int i = 0; i < index; i++) keys({KEY_DOWN});
        keys({KEY_ENTER});
        return restore_game();
    }

    // Another game on the board, so that nothing of the saved one is left to find.
    void play_something_else() {
        new_game();
        std::memcpy(game_state.player_name.data(), "Somebody else       ", NAME_SIZE + 1);
        play({"d2d4", "g8f6"});
    }
};

// Board edits for an edited start: the editor's squares, each with its colour and type items.
void edit_square(memory_keyboard& keyboard, const char* square, int black, int type_downs) {
    keyboard.push_key(KEY_DOWN);
    keyboard.push_key(KEY_ENTER);  // Edit Board
    keyboard.push_text(square);
    keyboard.push_key(KEY_ENTER);
    if (black) keyboard.push_key(KEY_DOWN);
    keyboard.push_key(KEY_ENTER);
    for (int i = 0; i < type_downs; i++) keyboard.push_key(KEY_DOWN);
    keyboard.push_key(KEY_ENTER);
}

struct written_case {
    const char* name;
    std::function<void(restore_test&)> make;  // plays the game that is then saved
};

// Each kind of game the program saves: the file it writes restores to the same game.
TEST_F(restore_test, every_game_the_program_saves_restores_whole) {
    const written_case cases[] = {
        {"no move", [](restore_test&) {}},
        {"moves",
         [](restore_test& t) {
             t.play({"e2e4", "e7e5", "g1f3", "b8c6"});
         }},
        {"two plies taken back",
         [](restore_test& t) {
             t.play({"e2e4", "d7d5", "e4d5", "d8d5", "b1c3", "d5a5"});
             take_back_ply();
             take_back_ply();
         }},
        {"every ply taken back",
         [](restore_test& t) {
             t.play({"e2e4", "d7d5", "e4d5", "d8d5"});
             for (int i = 0; i < 4; i++) take_back_ply();
         }},
        {"one ply taken back: the roles change",
         [](restore_test& t) {
             t.play({"e2e4", "d7d5", "e4d5"});
             take_back_ply();
         }},
        {"castling both ways",
         [](restore_test& t) {
             t.play({"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "d7d6", "e1g1", "c8g4", "d2d3", "d8d7", "b1c3",
                     "e8c8"});
         }},
        {"en passant",
         [](restore_test& t) {
             t.play({"e2e4", "a7a6", "e4e5", "d7d5", "e5d6", "c7d6", "g1f3", "g8f6"});
         }},
        {"promotions, with a capture and without",
         [](restore_test& t) {
             t.play({"a2a4", "b7b5", "a4b5", "a7a6", "b5a6", "c8b7", "a6b7", "b8c6", "b7a8", "g8f6", "h2h4",
                     "g7g5", "h4g5", "f8g7", "g5f6", "e7e6", "f6g7", "e8e7", "g7g8"});
         }},
        {"a resignation",
         [](restore_test& t) {
             t.play({"e2e4", "e7e5"});
             // The human's resignation, as the secondary menu makes it: an entry without a move.
             last_played++;
             game_record[last_played] = game_entry{};
             game_record[last_played].marks = GM_RESIGNED;
             game_state.game_over = 1;
         }},
        {"moves from an edited board",
         [](restore_test& t) {
             edit_square(t.machine->keyboard, "d2", 0, 6);  // an empty square
             t.keys({KEY_ENTER});                           // Return To Main Menu
             edit_board();
             t.play({"c1g5", "f7f6", "g5f6", "g8f6", "e1d2", "e8f7"});
         }},
        {"a mate given from an edited board",
         [](restore_test& t) {
             t.keys({KEY_DOWN, KEY_DOWN, KEY_ENTER});  // Clear Board
             for (const char* square : {"e1", "a1"})
                 edit_square(t.machine->keyboard, square, 0, square[0] == 'e' ? 5 : 3);
             edit_square(t.machine->keyboard, "h8", 1, 5);
             edit_square(t.machine->keyboard, "g7", 1, 4);
             edit_square(t.machine->keyboard, "h7", 1, 4);
             t.keys({KEY_ENTER});
             edit_board();
             t.play({"a1a8"});
             std::swap(game_state.human_side,
                       game_state.computer_side);  // the human's move alone, the game over
             game_state.game_over = 1;
         }},
    };
    for (const written_case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        std::memcpy(game_state.player_name.data(), "Ann                 ", NAME_SIZE + 1);
        c.make(*this);
        machine->keyboard.raw.clear();
        const game_snapshot saved = snapshot();
        files().clear();
        save_new(c.name);
        ASSERT_EQ(files().count("ocsavgm.000"), 1u);

        play_something_else();
        ASSERT_EQ(restore(0), 0);
        expect_same_game(snapshot(), saved);
        EXPECT_EQ(machine->display.row_bytes(0).substr(57, 3),
                  game_state.computer_side == WHITE ? "Orv" : "Ann");
    }
}

// Save, take back, save again, restore the second file and take back further, through a capture:
// the board is the one of the game at that point, and the repetition count starts after the last
// pawn move still in the game.
TEST_F(restore_test, a_game_saved_after_a_take_back_restores_and_takes_back_further) {
    play({"e2e4", "d7d5", "e4d5", "d8d5", "b1c3", "d5a5"});
    save_new("Before");
    take_back_ply();
    take_back_ply();
    EXPECT_EQ(irreversible_at, 3);
    save_new("After take back");
    ASSERT_EQ(files().count("ocsavgm.001"), 1u);

    play_something_else();
    ASSERT_EQ(restore(1), 0);
    EXPECT_FALSE(screen_has("Is Damaged"));
    EXPECT_EQ(last_played, 3);
    EXPECT_EQ(irreversible_at, 3);
    take_back_ply();
    take_back_ply();  // d8xd5, e4xd5
    EXPECT_EQ(last_played, 1);
    EXPECT_EQ(irreversible_at, 1);

    const game_snapshot after = snapshot();
    new_game();
    play({"e2e4", "d7d5"});
    EXPECT_EQ(after.kind, position.kinds());
    EXPECT_EQ(after.side, position.sides());
    EXPECT_EQ(after.touch, position.touch_count);
}

// A file an older build wrote after a take back: irreversible_at lay beyond the record. It restores,
// irreversible_at set to the last capture, pawn move or castling in the record, and the PGN export
// reads it too.
TEST_F(restore_test, a_file_written_with_irreversible_beyond_the_record_restores) {
    const std::string old_file = read_fixture("saved_after_take_back.sav");
    ASSERT_NE(old_file.find("Anna                2 1 19\r\n"), std::string::npos);
    files()["ocsavgm.000"] = old_file;
    ASSERT_EQ(restore(0), 0);
    EXPECT_EQ(last_played, 15);
    EXPECT_EQ(irreversible_at, 15);  // d4xc3
    take_back_ply();
    take_back_ply();
    EXPECT_EQ(irreversible_at, 13);  // c5xd4
    take_back_ply();
    take_back_ply();
    EXPECT_EQ(irreversible_at, 9);  // c7c5, two piece moves after it
}

struct irreversible_case {
    const char* name;
    std::vector<const char*> moves;
    int expected;                   // the last capture, pawn move or castling
    std::vector<const char*> more;  // two plies after them, without such a move
};

// What the reader sets for an irreversible_at beyond the record, and what take back sets.
TEST_F(restore_test, irreversible_at_is_the_last_capture_pawn_move_or_castling) {
    const irreversible_case cases[] = {
        {"a pawn move, then knights", {"e2e4", "e7e5", "g1f3", "b8c6"}, 1, {"f3g1", "c6b8"}},
        {"knights only", {"g1f3", "g8f6", "f3g1", "f6g8"}, 0, {"g1f3", "g8f6"}},
        {"a capture by a knight",
         {"e2e4", "d7d5", "g1f3", "d5e4", "f3e5", "b8c6", "e5c6"},
         6,
         {"d8d6", "c6b8"}},
        {"castling, then a king move",
         {"e2e4", "e7e5", "g1f3", "g8f6", "f1e2", "f8e7", "e1g1", "e8f8"},
         6,
         {"g1h1", "f8g8"}},
        {"en passant, then knights",
         {"e2e4", "a7a6", "e4e5", "d7d5", "e5d6", "g8f6", "g1f3", "f6g8"},
         4,
         {"f3g1", "g8f6"}},
        {"a promotion without a capture does not count, as in play",
         {"a2a4", "b7b5", "a4b5", "a7a6", "b5a6", "c8b7", "a6b7", "b8c6", "b7b8", "g8f6", "g1f3", "f6g8",
          "f3g1"},
         6,
         {"g8f6", "g1f3"}},
        {"a promotion with a capture",
         {"a2a4", "b7b5", "a4b5", "a7a6", "b5a6", "c8b7", "a6b7", "b8c6", "b7a8", "g8f6"},
         8,
         {"g1f3", "f6g8"}},
    };
    for (const irreversible_case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (const char* move : c.moves) play({move});
        EXPECT_EQ(irreversible_at, c.expected);  // as the game counted while it was played
        saved_game game;
        capture_saved_game(game, "Old");
        game.irreversible_at = MAX_SAVED_ENTRIES;  // beyond any record, as an older build left it
        const std::string text = format_saved_game(game);
        saved_game read;
        ASSERT_EQ(parse_saved_game(text.data(), text.size(), read), SAVED_GAME_OK);
        EXPECT_EQ(read.irreversible_at, c.expected);

        for (const char* move : c.more) play({move});
        take_back_ply();
        take_back_ply();
        EXPECT_EQ(irreversible_at, c.expected);
    }
}

struct damaged_case {
    const char* name;
    std::function<std::string()> file;  // the file's text
};

// Edits of the file of a game the program wrote, through its form.
std::string edited(const std::function<void(saved_game&)>& damage) {
    const std::string text = read_fixture("two_moves.sav");
    saved_game game;
    if (parse_saved_game(text.data(), text.size(), game) != SAVED_GAME_OK) return "";
    damage(game);
    return format_saved_game(game);
}

void move_man(saved_game& game, int from, int to) {
    game.square_kind[to] = game.square_kind[from];
    game.square_side[to] = game.square_side[from];
    game.square_kind[from] = NO_PIECE;
    game.square_side[from] = NEUTRAL;
}

// Files the form check passes but whose moves do not replay to the board: each is refused with the
// game left as it was, and the game goes on (take back, the next move) on the old board. The first
// four are files that crashed the game once restored.
TEST_F(restore_test, a_file_whose_moves_do_not_replay_is_refused_with_the_game_kept) {
    const damaged_case cases[] = {
        {"a move from e2 to e2", [] { return read_fixture("move_from_e2_to_e2.sav"); }},
        {"a3a4 where the board has nothing", [] { return read_fixture("move_from_an_empty_square.sav"); }},
        {"a white pawn on a8", [] { return read_fixture("pawn_on_the_last_rank.sav"); }},
        {"a promotion that takes a king of no side",
         [] { return read_fixture("promotion_takes_a_king_of_no_side.sav"); }},
        {"a pawn that jumps to the next file",
         [] {
             return edited([](saved_game& g) {
                 move_man(g, 28, 29);  // the pawn of e2e4 stands on f4
                 g.record[0].move = "e2f4"_move;
             });
         }},
        {"a capture of its own man",
         [] {
             return edited([](saved_game& g) {
                 g.record[1].captured_kind = PAWN;
                 g.record[1].captured_side = BLACK;
             });
         }},
        {"two moves of one side",
         [] {
             return edited([](saved_game& g) {
                 move_man(g, 36, 52);  // e7e5 not played: d2d4 instead
                 move_man(g, 11, 27);
                 g.record[1].move = "d2d4"_move;
             });
         }},
        {"a move that leaves its king in check",
         [] {
             return edited([](saved_game& g) {
                 // 2. Bb5 d6: the pawn was pinned.
                 move_man(g, 5, 33);
                 move_man(g, 51, 43);
                 g.record[2] = {static_cast<int16_t>("f1b5"_move), 0, 0, 0, 0, 0, 0, NEUTRAL};
                 g.record[3] = {static_cast<int16_t>("d7d6"_move), 0, 0, 0, 0, 0, 0, NEUTRAL};
                 g.last_played = 3;
             });
         }},
        {"a castling without its rook",
         [] {
             return edited([](saved_game& g) {
                 move_man(g, 4, 6);  // the king on g1, the bishop still on f1
                 g.record[2] = {static_cast<int16_t>("e1g1"_move), 0, 0, 0, 0, 0, 0, WHITE};
                 g.last_played = 2;
             });
         }},
        {"a promotion mark on the fourth rank",
         [] { return edited([](saved_game& g) { g.record[0].marks = QUEEN << GM_PROMOTED_SHIFT; }); }},
        {"the computer to move in a game that goes on: 1. e4 alone, the board after 1. e4 e5",
         [] { return read_fixture("computer_to_move.sav"); }},
        {"the human to move with the computer in check",
         [] {
             return edited([](saved_game& g) {
                 // 1. e4 f6 2. Qh5+, and the human would move again.
                 move_man(g, 36, 52);
                 move_man(g, 53, 45);
                 move_man(g, 3, 39);
                 g.record[1].move = "f7f6"_move;
                 g.record[2] = {static_cast<int16_t>("d1h5"_move), 0, 0, 0, 0, GM_CHECK, 0, NEUTRAL};
                 g.last_played = 2;
             });
         }},
    };
    for (const damaged_case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        play({"e2e4", "c7c5", "g1f3", "d7d6"});
        const std::string text = c.file();
        ASSERT_FALSE(text.empty());
        saved_game form;
        ASSERT_EQ(parse_saved_game(text.data(), text.size(), form), SAVED_GAME_OK);
        files().clear();
        files()["ocsavgm.000"] = text;
        const game_snapshot before = snapshot();
        const position_data position_before = position;
        keys({KEY_ENTER});
        EXPECT_THROW(restore_game(), keyboard_exhausted);  // in the notice
        EXPECT_TRUE(screen_has("Saved Game File ocsavgm.000 Is Damaged."));
        expect_same_game(snapshot(), before);
        EXPECT_EQ(position, position_before);
        machine->keyboard.raw.clear();
        take_back_ply();
        take_back_ply();
        EXPECT_EQ(last_played, 1);
        EXPECT_EQ(position.board["e4"_sq].kind, PAWN);
    }
}

// A file of a game not over whose human, to move, is mated: it restores, and the human's turn ends
// the game with the mate instead of waiting for a move.
TEST_F(restore_test, a_restored_game_whose_human_is_mated_ends_on_the_human_s_turn) {
    files()["ocsavgm.000"] = read_fixture("human_mated_not_over.sav");
    ASSERT_EQ(restore(0), 0);
    EXPECT_EQ(game_state.game_over, 0);
    EXPECT_EQ(human_turn(), 0);  // no key is read
    EXPECT_EQ(game_state.game_over, 1);
    EXPECT_EQ(machine->display.row_bytes(4).substr(50, 28), "Checkmate! Orvandelkin Wins!");
}

// The check replays on the engine's tables: the game in progress, the move lists and the ordering
// tables are left as they were, whether the file passes or not.
TEST_F(restore_test, checking_a_file_leaves_the_engine_as_it_was) {
    play({"e2e4", "e7e5"});
    static engine_snapshot before, after;  // static: the move lists are large
    take_engine_snapshot(before);
    for (const char* name : {"two_moves.sav", "move_from_an_empty_square.sav", "saved_after_take_back.sav"}) {
        SCOPED_TRACE(name);
        const std::string text = read_fixture(name);
        saved_game game;
        ASSERT_EQ(parse_saved_game(text.data(), text.size(), game), SAVED_GAME_OK);
        game_replay replay;
        std::string error;
        check_saved_game(game, replay, error);
        take_engine_snapshot(after);
        EXPECT_TRUE(after == before);
        EXPECT_EQ(position, before.position);
    }
}

}  // namespace
