// SPDX-License-Identifier: GPL-3.0-or-later
// Save, restore and erase through the in-memory devices: the first free name, the file menus, the
// round trip, damaged files and failed writes that leave the game and the old file as they were.

#include "game_files/saved_games.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "control/new_game.h"
#include "devices/printer_errors.h"
#include "game/clock.h"
#include "game/game_state.h"
#include "game_screen/board_display.h"
#include "game_screen/game_commands.h"
#include "game_screen/move_entry.h"
#include "game_screen/thinking_display.h"
#include "platform/memory/memory_devices.h"
#include "position/board_model.h"
#include "position/make_unmake.h"
#include "tests/game_files/fixture_files.h"
#include "tests/support/squares.h"
#include "toolkit/input_fields.h"
#include "toolkit/windows.h"

namespace {

// Files whose writes fail as on a read-only disk, and whose reads of one name fail.
struct failing_files : memory_files {
    // Makes both ways of writing fail, replacing a file and creating one. The failure comes before
    // the base class is called, so the stored contents stay untouched.
    bool writes_fail = false;
    // The file of this name stays in the map, so it is still listed, while reading it reports that
    // it was not found.
    std::string unreadable;

    int16_t replace_file(const char* name, const std::string& contents) override {
        if (writes_fail) return fail_file_operation(DOS_WRITE_PROTECTED, true);
        return memory_files::replace_file(name, contents);
    }
    int16_t create_file(const char* name, const std::string& contents) override {
        if (writes_fail) return fail_file_operation(DOS_WRITE_PROTECTED, true);
        return memory_files::create_file(name, contents);
    }
    int16_t read_file(const char* name, std::string& contents) override {
        if (unreadable == name) return fail_file_operation(DOS_FILE_NOT_FOUND, false);
        return memory_files::read_file(name, contents);
    }
};

// Google Test builds a new fixture for each test, so the disk starts without files. The game state
// is global and is set up again by new_game.
class saved_games_test : public ::testing::Test {
  protected:
    memory_devices* machine = nullptr;
    failing_files files;

    void SetUp() override {
        machine = &install_memory_devices();
        // Swaps in the disk whose failures the tests control. devices holds a plain pointer to
        // this member, so the fixture keeps ownership.
        devices.files = &files;
        install_critical_error_handler();
        toolkit_init();
        init_distances();
        init_ray_tables();
        new_game();
    }

    // Queues keys for calls made later. The menus run inside the call under test, so all their
    // keys must be waiting beforehand; when the queue runs dry the keyboard throws
    // keyboard_exhausted.
    void keys(std::initializer_list<int> codes) {
        for (int code : codes) machine->keyboard.push_key(code);
    }
    void type(const char* text) { machine->keyboard.push_text(text); }
    std::string row(int r) const { return machine->display.row_bytes(r); }
    bool screen_has(const char* text) const {
        return machine->display.screen_text().find(text) != std::string::npos;
    }

    // Saves to a new file with a description.
    void save_new(const char* description) {
        // The second item of the save menu is a new file; the first one returns without saving.
        // The description and its Enter follow in the same queue.
        keys({KEY_DOWN, KEY_ENTER});
        type(description);
        keys({KEY_ENTER});
        save_game();
    }
};

TEST_F(saved_games_test, save_takes_the_first_free_name) {
    save_new("First");
    ASSERT_EQ(files.files.count("ocsavgm.000"), 1u);
    // The description is padded to 45 characters, which with CR LF makes 47 bytes.
    EXPECT_EQ(files.files["ocsavgm.000"].substr(0, 47), "First                                        \r\n");

    save_new("Second");
    save_new("Third");
    EXPECT_EQ(files.files.count("ocsavgm.002"), 1u);

    // Leaves 001 alone with a gap on each side. The next save must take the lower gap, 000, and
    // must not overwrite 001.
    files.files.erase("ocsavgm.000");
    files.files.erase("ocsavgm.002");
    save_new("Again");
    EXPECT_EQ(files.files["ocsavgm.000"].substr(0, 5), "Again");
    EXPECT_EQ(files.files["ocsavgm.001"].substr(0, 6), "Second");
}

TEST_F(saved_games_test, a_saved_game_restores_to_the_same_game) {
    std::string fixture = read_fixture("two_moves.sav");
    // The text is read into restore_scratch first, and the live game changes when that is
    // installed. The tests use the same two steps as building blocks.
    ASSERT_EQ(parse_saved_game(fixture.data(), fixture.size(), restore_scratch), SAVED_GAME_OK);
    install_saved_game(restore_scratch);
    // The name is padded to its full width because the copy takes NAME_SIZE characters and the
    // terminating zero.
    std::memcpy(game_state.player_name.data(), "Ann                 ", NAME_SIZE + 1);
    // The fixture has the human as White. The sides are exchanged so that White's second move
    // belongs to the computer and the sides restored differ from those of a new game.
    game_state.computer_side = WHITE;
    game_state.human_side = BLACK;
    // The computer's 2. Nf3: the game is saved on the human's turn.
    move_node knight{};
    knight.from = "g1"_sq;
    knight.to = "f3"_sq;
    apply_move(WHITE, knight);
    // Two different values, so that clocks restored to the wrong sides would show.
    game_clock.seconds_left = {321, 654};
    // Copies of the live state, taken before the save and before the globals are cleared below.
    const position_data saved_position = position;
    const game_record_table saved_record = game_record;
    const clock_data saved_clock = game_clock;
    save_new("Round trip");

    // Another game on the board: nothing of the saved one left.
    position = {};
    game_record = {};
    last_played = -1;
    game_state.computer_side = BLACK;
    game_state.human_side = WHITE;
    game_clock.seconds_left = {0, 0};
    game_clock.moves_to_go = {0, 0};
    std::memcpy(game_state.player_name.data(), "Somebody else       ", NAME_SIZE + 1);
    // The announced mate is not part of the saved game, so restoring has to clear it. The two
    // checks after the restore expect -1 moves and an empty line.
    thinking.mate_moves = 1;  // a mate announced in the game that was on the board
    thinking.mate_line[2] = saved_record[1].move;
    keys({KEY_ENTER});  // the first and only file
    // A restored game gives 0; a file that could not be restored gives -1.
    EXPECT_EQ(restore_game(), 0);
    EXPECT_EQ(thinking.mate_moves, -1);
    EXPECT_EQ(thinking.mate_line, line_table{});
    EXPECT_EQ(position.kinds(), saved_position.kinds());
    EXPECT_EQ(position.sides(), saved_position.sides());
    EXPECT_EQ(position.touch_count, saved_position.touch_count);
    EXPECT_EQ(last_played, 2);
    // Compares entries 0 to last_played, the three half-moves played.
    for (int i = 0; i <= 2; ++i) EXPECT_EQ(game_record[i], saved_record[i]);
    EXPECT_STREQ(game_state.player_name.data(), "Ann                 ");
    EXPECT_EQ(game_state.computer_side, WHITE);
    EXPECT_EQ(game_state.human_side, BLACK);
    EXPECT_EQ(game_clock.seconds_left, saved_clock.seconds_left);
    EXPECT_EQ(game_clock.moves_to_go, saved_clock.moves_to_go);
    // The restore also redraws the names and the time control. With the computer as White, the
    // program's name stands in row 0 and the human's in row 1.
    EXPECT_EQ(row(0).substr(57, 20), "Orvandelkin         ");
    EXPECT_EQ(row(1).substr(57, 20), "Ann                 ");
    EXPECT_EQ(row(2).substr(57, 23), "40 Moves In 120 Minutes");
}

// Takes the fixture through the live game state and back to a file. A value lost or altered in
// installing or collecting the game would change the bytes.
TEST_F(saved_games_test, the_file_written_is_the_fixture) {
    std::string fixture = read_fixture("two_moves.sav");
    ASSERT_EQ(parse_saved_game(fixture.data(), fixture.size(), restore_scratch), SAVED_GAME_OK);
    install_saved_game(restore_scratch);
    save_new("Opening test");
    EXPECT_EQ(files.files["ocsavgm.000"], fixture);
}

TEST_F(saved_games_test, reuse_keeps_or_replaces_the_description) {
    files.files["ocsavgm.000"] = read_fixture("two_moves.sav");
    files.files["ocsavgm.001"] = "Short\n";  // listed with its short first line
    // Two steps down is the item for reusing a file, one step down in the file menu is 001, and
    // the last Enter keeps the old description. The old content need not be a playable game, since
    // it is replaced.
    keys({KEY_DOWN, KEY_DOWN, KEY_ENTER, KEY_DOWN, KEY_ENTER, KEY_ENTER});  // reuse 001, same description
    save_game();
    EXPECT_EQ(files.files["ocsavgm.001"].substr(0, 47), "Short                                        \r\n");
    // The name line starts at byte 47, right after the description line, so this shows that the
    // whole game was written and not just the first line.
    EXPECT_EQ(files.files["ocsavgm.001"].substr(47, 20), "Human               ");

    // In the last menu one step down asks for a new description, where Enter alone would keep the
    // old one.
    keys({KEY_DOWN, KEY_DOWN, KEY_ENTER, KEY_ESC, KEY_DOWN, KEY_ENTER});  // Esc: the first file
    type("Renamed");
    keys({KEY_ENTER});
    save_game();
    EXPECT_EQ(files.files["ocsavgm.000"].substr(0, 9), "Renamed  ");
}

TEST_F(saved_games_test, the_file_menu_lists_the_descriptions) {
    files.files["ocsavgm.000"] = read_fixture("two_moves.sav");
    files.files["ocsavgm.001"] = "Short\r\n";
    try {
        // The exception leaves the screen as it was, so the menu can be checked afterwards. Its
        // title is in row 5 and the items start in row 6, column 20.
        restore_game();  // no key queued: it stops in the menu
    } catch (const keyboard_exhausted&) {
    }
    EXPECT_NE(row(5).find("Select Game To Restore"), std::string::npos);
    EXPECT_EQ(row(6).substr(20, 45), "Opening test                                 ");
    EXPECT_EQ(row(7).substr(20, 6), "Short ");
}

// Eleven files: the menus offer the first ten, erase below its abort item; the frame closes under
// the tenth after a blank row.
class eleven_files_test : public saved_games_test {
  protected:
    void SetUp() override {
        // Google Test calls the most derived SetUp alone, so the base version has to be called
        // here, before the files are added.
        saved_games_test::SetUp();
        const std::string game = read_fixture("two_moves.sav");
        for (int n = 0; n <= 10; ++n) {
            char description[24];
            std::snprintf(description, sizeof description, "Game %02d", n);
            // Keeps the fixture from its first carriage return on, behind a new description. Each
            // file is thus a full game with a first line of its own, "Game 00" to "Game 10".
            files.files[saved_game_name(n)] = description + game.substr(game.find('\r'));
        }
    }
    // One frame character on each side of 48 cells makes 50, the width compared from column 17.
    const std::string empty_line = "\xBA" + std::string(48, ' ') + "\xBA";
    const std::string bottom_line = "\xC8" + std::string(48, '\xCD') + "\xBC";
};

TEST_F(eleven_files_test, restore_offers_the_first_ten) {
    EXPECT_THROW(restore_game(), keyboard_exhausted);  // stopped in the menu, which is showing
    EXPECT_EQ(row(6).substr(20, 7), "Game 00");
    // Ten items from row 6 end in row 15. The blank row 16 and the frame in row 17 show that no
    // space is kept for the eleventh.
    EXPECT_EQ(row(15).substr(20, 7), "Game 09");
    EXPECT_EQ(row(16).substr(17, 50), empty_line);
    EXPECT_EQ(row(17).substr(17, 50), bottom_line);
    EXPECT_FALSE(screen_has("Game 10"));
}

TEST_F(eleven_files_test, erase_offers_the_abort_item_and_ten) {
    EXPECT_THROW(erase_game(), keyboard_exhausted);
    EXPECT_EQ(row(6).substr(20, 16), "Abort Erase Game");
    // The abort item takes row 6 and moves the files down by one, so the tenth stands in row 16
    // and the frame closes in row 18.
    EXPECT_EQ(row(16).substr(20, 7), "Game 09");
    EXPECT_EQ(row(17).substr(17, 50), empty_line);
    EXPECT_EQ(row(18).substr(17, 50), bottom_line);
    EXPECT_FALSE(screen_has("Game 10"));
}

TEST_F(eleven_files_test, erasing_the_tenth_brings_up_the_eleventh) {
    keys({KEY_SHIFT_TAB, KEY_ENTER});  // the last item: the tenth file
    EXPECT_EQ(erase_game(), 0);
    EXPECT_EQ(files.files.count("ocsavgm.009"), 0u);
    EXPECT_EQ(files.files.size(), 10u);
    EXPECT_THROW(restore_game(), keyboard_exhausted);
    // Ten files are left, 000 to 008 and 010, so the one that did not fit before is now the tenth
    // and stands in row 15.
    EXPECT_EQ(row(15).substr(20, 7), "Game 10");
}

TEST_F(saved_games_test, no_files_and_unreadable_files_are_reported) {
    EXPECT_THROW(restore_game(), keyboard_exhausted);  // stopped in the notice, which is showing
    EXPECT_TRUE(screen_has("No Saved Game Files In This Directory."));

    files.files["ocsavgm.000"] = read_fixture("two_moves.sav");
    files.unreadable = "ocsavgm.000";
    const position_data before = position;
    // No key is queued, yet the notice for the file appears. The failed read is therefore reported
    // before the user has chosen anything.
    EXPECT_THROW(restore_game(), keyboard_exhausted);
    EXPECT_TRUE(screen_has("Saved Game File ocsavgm.000 Does Not Exist."));
    EXPECT_EQ(position, before);
}

TEST_F(saved_games_test, a_damaged_file_leaves_the_game_unchanged) {
    std::string damaged = read_fixture("two_moves.sav");
    // 1537 is 6 * 256 + 1, the white king. Taking it off leaves a text whose numbers are all in
    // range, so the refusal comes from the check of the whole board.
    damaged.replace(damaged.find("1537 0"), 6, "0 0");  // no white king
    files.files["ocsavgm.000"] = damaged;
    const position_data before = position;
    const game_record_table record = game_record;
    const name_text name = game_state.player_name;
    const int16_t last = last_played;
    keys({KEY_ENTER});
    // The one key chooses the file, and the notice then finds no key. The exception leaves it on
    // the screen for the next check.
    EXPECT_THROW(restore_game(), keyboard_exhausted);
    EXPECT_TRUE(screen_has("Saved Game File ocsavgm.000 Is Damaged."));
    machine->keyboard.push_key(' ');
    keys({KEY_ENTER, ' '});
    // This time keys are queued for the notice as well, so the call returns and its result can be
    // checked. The comparisons below cover both attempts.
    EXPECT_EQ(restore_game(), -1);
    EXPECT_EQ(position, before);
    EXPECT_EQ(game_record, record);
    EXPECT_EQ(game_state.player_name, name);
    EXPECT_EQ(last_played, last);
}

TEST_F(saved_games_test, a_failed_write_keeps_the_old_file_and_says_why) {
    const std::string old = read_fixture("two_moves.sav");
    files.files["ocsavgm.000"] = old;
    files.writes_fail = true;
    // The reason shown is the device error the failed write recorded.
    fail_file_operation(DOS_WRITE_PROTECTED, true);
    // Takes the wording from the recorded error instead of repeating it here. This must happen
    // before the save, which records errors of its own.
    const std::string expected_reason = system_error_text();
    // Reuse, the first file, the same description: this path goes through replace_file.
    keys({KEY_DOWN, KEY_DOWN, KEY_ENTER, KEY_ENTER, KEY_ENTER});
    EXPECT_THROW(save_game(), keyboard_exhausted);  // in the notice
    EXPECT_EQ(files.files["ocsavgm.000"], old);
    EXPECT_TRUE(screen_has(expected_reason.c_str()));
    EXPECT_TRUE(screen_has("Hit Any Key To Continue"));

    // The same failure through create_file, for a new file. The space answers the notice, so the
    // save returns, and the count of one shows that no new file was left behind.
    keys({KEY_DOWN, KEY_ENTER});
    type("New");
    keys({KEY_ENTER, ' '});
    save_game();
    EXPECT_EQ(files.files.size(), 1u);
}

TEST_F(saved_games_test, a_name_taken_meanwhile_moves_on_to_the_next) {
    // A link or a file that cannot be read but exists: the exclusive creation refuses the name.
    struct taken_files : failing_files {
        // Refuses one name although the map has no such file, so the listing shows 000 as free and
        // the clash appears at creation.
        int16_t create_file(const char* name, const std::string& contents) override {
            if (std::string(name) == "ocsavgm.000") return fail_file_operation(DOS_FILE_EXISTS, false);
            return memory_files::create_file(name, contents);
        }
    } taken;
    devices.files = &taken;
    keys({KEY_DOWN, KEY_ENTER});
    type("Moved on");
    keys({KEY_ENTER});
    save_game();
    EXPECT_EQ(taken.files.count("ocsavgm.000"), 0u);
    EXPECT_EQ(taken.files["ocsavgm.001"].substr(0, 8), "Moved on");
    // taken is destroyed at the end of this test, so the device pointer must not be left on it.
    devices.files = &files;
}

TEST_F(saved_games_test, erase_deletes_the_chosen_file_and_abort_keeps_all) {
    files.files["ocsavgm.000"] = read_fixture("two_moves.sav");
    files.files["ocsavgm.001"] = "Other\r\n";
    EXPECT_THROW(erase_game(), keyboard_exhausted);
    EXPECT_TRUE(screen_has("Abort Erase Game"));
    keys({KEY_ESC});
    // Aborting also returns 0, so the result does not tell whether a file was deleted; the count
    // of files does.
    EXPECT_EQ(erase_game(), 0);
    EXPECT_EQ(files.files.size(), 2u);

    // From the abort item, one step down is 000 and two steps are 001. The file chosen holds no
    // playable game, which does not prevent its deletion.
    keys({KEY_DOWN, KEY_DOWN, KEY_ENTER});
    EXPECT_EQ(erase_game(), 0);
    EXPECT_EQ(files.files.count("ocsavgm.001"), 0u);
    EXPECT_EQ(files.files.count("ocsavgm.000"), 1u);
}

TEST_F(saved_games_test, the_save_menu_returns_without_writing) {
    keys({KEY_ENTER});
    save_game();
    EXPECT_TRUE(files.files.empty());
    EXPECT_NE(row(6).find("Select File Type"), std::string::npos);
}

// A restored game takes back as the game it was saved from: each take back gives the board of one
// ply earlier, through a capture, an en passant capture and castling, down to the start.
TEST_F(saved_games_test, take_back_after_restore_undoes_the_restored_moves_one_by_one) {
    draw_board(0);
    // boards[0] is the start position, and boards[n + 1] is the board after half-move n. Both
    // helpers add one board per move to keep this numbering.
    std::vector<position_data> boards{position};
    auto human = [&](const char* text) {
        // Starts out as zeros, so the text copied in is already terminated.
        candidate_text candidate{};
        for (int i = 0; text[i] != 0; i++) candidate[i] = text[i];
        move_code move = 0;
        // ACCEPT_PLAY also plays the move, so the board can be stored right after it. The
        // assertion leaves just this lambda when it fails, not the whole test.
        ASSERT_EQ(accept_move(candidate, ACCEPT_PLAY, move), 1) << text;
        boards.push_back(position);
    };
    auto computer = [&](int from, int to) {
        move_node node{};
        node.from = static_cast<int16_t>(from);
        node.to = static_cast<int16_t>(to);
        // Plays the given move directly, without a search, so the game is the same on each run.
        apply_move(game_state.computer_side, node);
        boards.push_back(position);
    };
    human("e2e4");
    computer("d7"_sq, "d5"_sq);
    human("e4d5");
    computer("c7"_sq, "c5"_sq);
    // The pawn taken stands on c5, not on the target square c6, so taking back must put it on a
    // different square from the one the capturing pawn leaves.
    human("d5c6");               // en passant
    computer("b7"_sq, "c6"_sq);  // b7xc6
    human("g1f3");
    computer("g8"_sq, "f6"_sq);
    human("f1e2");
    computer("e7"_sq, "e6"_sq);
    human("e1g1");
    computer("b8"_sq, "a6"_sq);  // the game is saved on the human's turn
    ASSERT_EQ(last_played, 11);
    save_new("Take back");

    // Clears the record and the board, so what the take backs need can come from the file alone.
    new_game();
    keys({KEY_ENTER});
    ASSERT_EQ(restore_game(), 0);
    ASSERT_EQ(last_played, 11);
    // Half-move ply is still on the board when it is compared, hence ply + 1. The last pass takes
    // back half-move 0 and leaves last_played at -1.
    for (int ply = 11; ply >= 0; --ply) {
        EXPECT_EQ(position.kinds(), boards[ply + 1].kinds()) << "ply " << ply;
        EXPECT_EQ(position.sides(), boards[ply + 1].sides()) << "ply " << ply;
        take_back_ply();
        EXPECT_EQ(last_played, ply - 1);
    }
    EXPECT_EQ(position.kinds(), boards[0].kinds());
    EXPECT_EQ(position.sides(), boards[0].sides());
    // Touch counts and castling flags must return to their starting values too; a board with the
    // right men could still hide a count that was not undone.
    EXPECT_EQ(position.touch_count, boards[0].touch_count);
    EXPECT_EQ(position.castled_flag, boards[0].castled_flag);
}

}  // namespace
