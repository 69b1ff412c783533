// SPDX-License-Identifier: GPL-3.0-or-later
// The main and secondary menus through the in-memory devices: the bar kept on the last choice, Esc,
// the confirmations, the name dialog and the name row, resigning, and Quit.

#include "control/main_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "game/game_state.h"
#include "platform/memory/memory_devices.h"
#include "position/board_model.h"
#include "toolkit/input_fields.h"

namespace {

constexpr uint8_t BAR_ATTRIBUTE = 0x4F;  // bright white on red

class main_menu_test : public ::testing::Test {
  protected:
    memory_devices* machine = nullptr;

    void SetUp() override {
        machine = &install_memory_devices();
        main_menu_state = {};
        machine->keyboard.push_key(' ');  // the title page's key
        start_up();
    }

    void keys(std::initializer_list<int> codes) {
        for (int code : codes) machine->keyboard.push_key(code);
    }

    // Runs the main menu until the queued keys are used up; returns the exit status when the
    // program ended instead, -1 otherwise.
    int run_menu() {
        try {
            run_main_menu();
        } catch (const keyboard_exhausted&) {
            return -1;
        } catch (const process_exit& end) {
            return end.status;
        }
        return -2;
    }

    std::string text_at(int row, int col, int length) const {
        return machine->display.row_bytes(row).substr(static_cast<std::size_t>(col),
                                                      static_cast<std::size_t>(length));
    }
    bool bar_on(int row) const { return machine->display.attribute(row, 51) == BAR_ATTRIBUTE; }
};

TEST_F(main_menu_test, opens_on_make_a_move_with_every_label) {
    EXPECT_EQ(run_menu(), -1);
    for (int i = 0; i < static_cast<int>(MAIN_MENU_COMMANDS.size()); ++i) {
        const char* label = MAIN_MENU_COMMANDS[static_cast<std::size_t>(i)].label;
        SCOPED_TRACE(label);
        EXPECT_EQ(text_at(7 + i, 51, static_cast<int>(std::string(label).size())), label);
        EXPECT_EQ(bar_on(7 + i), i == MAKE_A_MOVE_INDEX);
    }
    EXPECT_NE(machine->display.row_bytes(6).find("Main Menu"), std::string::npos);
    EXPECT_EQ(text_at(0, 50, 26), "White: Human              ");
    EXPECT_EQ(text_at(1, 50, 19), "Black: Orvandelkin ");
    EXPECT_EQ(text_at(2, 50, 30), "Level: 40 Moves in 120 Minutes");
}

TEST_F(main_menu_test, the_bar_stays_on_the_last_choice_and_esc_toggles_announce_openings) {
    int16_t before = user_options.announce_openings;
    keys({KEY_HOME, KEY_ENTER});  // Announce Openings
    EXPECT_EQ(run_menu(), -1);
    EXPECT_EQ(user_options.announce_openings, before ? 0 : 1);
    EXPECT_EQ(main_menu_state.highlight, 0);
    EXPECT_TRUE(bar_on(7));
    EXPECT_FALSE(bar_on(10));

    keys({KEY_DOWN, KEY_DOWN, KEY_ESC});  // Esc chooses the first item wherever the bar is
    EXPECT_EQ(run_menu(), -1);
    EXPECT_EQ(user_options.announce_openings, before);
    EXPECT_TRUE(bar_on(7));
}

TEST_F(main_menu_test, quit_asks_and_ignores_every_other_key) {
    // Shift-F6 arrives as 0 and 89, the code of 'Y': it must not confirm.
    keys({KEY_DOWN, KEY_DOWN, KEY_ENTER, 'x', KEY_ESC, -89, 'n'});
    EXPECT_EQ(run_menu(), -1);
    EXPECT_EQ(main_menu_state.highlight, 5);
    EXPECT_EQ(text_at(21, 50, 27), std::string(27, ' '));

    keys({KEY_ENTER, 'q', 'Y'});
    EXPECT_EQ(run_menu(), 0);
    EXPECT_EQ(machine->display.row_bytes(0), std::string(80, ' '));
    EXPECT_EQ(machine->display.attribute(0, 0), 0x0F);
    EXPECT_EQ(machine->display.cursor_shape, 0x0707);
    EXPECT_EQ(machine->display.cursor_row, 0);
    EXPECT_EQ(machine->display.cursor_col, 0);
}

TEST_F(main_menu_test, the_confirmation_prompt_stands_on_row_21) {
    keys({KEY_DOWN, KEY_DOWN, KEY_ENTER});
    EXPECT_EQ(run_menu(), -1);
    EXPECT_EQ(text_at(21, 50, 27), "Exit To DOS ? Confirm (Y/N)");
    EXPECT_EQ(machine->display.attribute(21, 50), 0x1E);
}

TEST_F(main_menu_test, new_game_answered_no_changes_nothing) {
    last_played = 3;
    keys({KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER, 'N'});
    EXPECT_EQ(run_menu(), -1);
    EXPECT_EQ(main_menu_state.highlight, 9);
    EXPECT_EQ(last_played, 3);

    keys({KEY_ENTER, 'y'});
    EXPECT_EQ(run_menu(), -1);
    EXPECT_EQ(last_played, -1);
    EXPECT_EQ(game_state.game_over, 0);
}

TEST_F(main_menu_test, the_name_goes_to_the_row_of_the_humans_side) {
    keys({KEY_UP, KEY_ENTER, 'A', 'n', 'n', KEY_ENTER});
    EXPECT_EQ(run_menu(), -1);
    EXPECT_STREQ(game_state.player_name.data(), "Ann                 ");
    EXPECT_EQ(text_at(0, 57, 20), "Ann                 ");
    EXPECT_EQ(text_at(21, 50, 22), std::string(22, ' '));
    EXPECT_EQ(text_at(22, 50, 20), std::string(20, ' '));

    game_state.computer_side = WHITE;
    game_state.human_side = BLACK;
    keys({KEY_ENTER, 'B', 'o', KEY_ENTER});  // the bar is still on the name item
    EXPECT_EQ(run_menu(), -1);
    EXPECT_STREQ(game_state.player_name.data(), "Bo                  ");
    EXPECT_EQ(text_at(1, 57, 20), "Bo                  ");
}

TEST_F(main_menu_test, resigning_ends_the_game_with_a_resignation_entry) {
    keys({-15, KEY_ENTER, KEY_DOWN, KEY_DOWN, KEY_ENTER, 'x', 'Y'});  // Shift-Tab: the last item
    EXPECT_EQ(run_menu(), -1);
    EXPECT_EQ(game_state.game_over, 1);
    EXPECT_EQ(last_played, 0);
    EXPECT_EQ(game_record[0].marks, GM_RESIGNED);
    EXPECT_EQ(main_menu_state.highlight, 12);
    EXPECT_NE(machine->display.row_bytes(6).find("Main Menu"), std::string::npos);

    // The game is over: Make A Move comes straight back without asking for a move.
    keys({KEY_HOME, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER});
    EXPECT_EQ(run_menu(), -1);
    EXPECT_EQ(main_menu_state.highlight, 3);
    EXPECT_EQ(last_played, 0);
}

// Once the game has ended, switching sides plays no move on: only the names change rows.
TEST_F(main_menu_test, switching_sides_after_a_resignation_plays_nothing) {
    keys({-15, KEY_ENTER, KEY_DOWN, KEY_DOWN, KEY_ENTER, 'Y'});
    EXPECT_EQ(run_menu(), -1);
    ASSERT_EQ(game_state.game_over, 1);
    ASSERT_EQ(last_played, 0);
    const position_data before = position;
    machine->clock.advance_per_read_ms = 5;               // a search, if one were started, ends soon
    keys({KEY_HOME, KEY_UP, KEY_UP, KEY_UP, KEY_ENTER});  // Switch Sides With Computer
    EXPECT_EQ(run_menu(), -1);
    EXPECT_EQ(main_menu_state.highlight, 10);
    EXPECT_EQ(last_played, 0);
    EXPECT_EQ(position.kinds(), before.kinds());
    EXPECT_EQ(position.sides(), before.sides());
    EXPECT_EQ(game_state.computer_side, WHITE);
    EXPECT_EQ(text_at(0, 50, 18), "White: Orvandelkin");
}

TEST_F(main_menu_test, the_secondary_menu_toggles_and_returns_on_esc) {
    int16_t sound = user_options.sound_on, thinking = user_options.show_thinking,
            alarm = user_options.alarm_on, ahead = user_options.think_ahead;
    keys({-15,      KEY_ENTER,                                             // the secondary menu
          KEY_DOWN, KEY_DOWN,  KEY_DOWN, KEY_DOWN,  KEY_ENTER,             // Toggle Sound
          KEY_DOWN, KEY_DOWN,  KEY_DOWN, KEY_DOWN,  KEY_DOWN,  KEY_ENTER,  // Toggle Show Thinking
          -15,      KEY_UP,    KEY_UP,   KEY_UP,    KEY_ENTER,             // Toggle Alarm
          -15,      KEY_UP,    KEY_UP,   KEY_ENTER,                        // Toggle Think Ahead
          KEY_ESC});
    EXPECT_EQ(run_menu(), -1);
    EXPECT_EQ(user_options.sound_on, sound ? 0 : 1);
    EXPECT_EQ(user_options.show_thinking, thinking ? 0 : 1);
    EXPECT_EQ(user_options.alarm_on, alarm ? 0 : 1);
    EXPECT_EQ(user_options.think_ahead, ahead ? 0 : 1);
    EXPECT_NE(machine->display.row_bytes(6).find("Main Menu"), std::string::npos);
    EXPECT_TRUE(bar_on(19));  // back on "Go To Secondary Menu"
}

TEST_F(main_menu_test, the_secondary_menu_shows_its_ten_labels) {
    keys({-15, KEY_ENTER});
    EXPECT_EQ(run_menu(), -1);
    EXPECT_NE(machine->display.row_bytes(6).find("Secondary Menu"), std::string::npos);
    for (int i = 0; i < static_cast<int>(SECONDARY_MENU_COMMANDS.size()); ++i) {
        std::string label = SECONDARY_MENU_COMMANDS[static_cast<std::size_t>(i)].label;
        SCOPED_TRACE(label);
        EXPECT_EQ(text_at(7 + i, 51, static_cast<int>(label.size())), label);
    }
    EXPECT_TRUE(bar_on(7));
}

}  // namespace
