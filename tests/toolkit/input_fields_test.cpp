// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "tests/toolkit/toolkit_fixture.h"

namespace {

// clang-format off
const field_spec LABEL_SPEC = {15, "Enter Your Name", "", 's', 0, 0};
// Without a label the text starts in the field's own column, 50.
const field_spec INPUT_SPEC = {0, "", "", 's', 20, 0};
// The six characters of the label push the text from column 4 to column 10, and its five cells end
// at column 14.
const field_spec LABELLED_SPEC = {6, "Move: ", "", 's', 5, 0};
// The first number of entries 1 to 3 equals their index, and it is what the tests pass to
// get_input and expect back.
const std::array<input_field, 5> FORM = {{
    {0, 0, 0, 0, nullptr},
    {1, 'D', 21, 50, &LABEL_SPEC},
    {2, 'I', 22, 50, &INPUT_SPEC},
    {3, 'I', 10, 4, &LABELLED_SPEC},
    {0, 0, 0, 0, nullptr},
}};
// clang-format on

class input_fields_test : public toolkit_test {
  protected:
    void set_text(const std::string& text) {
        // Clearing first leaves zero bytes behind the copied text, and text() relies on them to
        // find its end. The length set here also bounds the editing: "abcde" is full after five
        // letters although its field allows 20.
        input_text = {};
        std::memcpy(input_text.data(), text.data(), text.size());
    }
    std::string text() const { return input_text.data(); }
};

struct edit_case {
    const char* name;
    const char* start;
    std::vector<int> keys;  // get_key codes; the last one ends the field
    const char* result;
    int beeps;
};

// What Enter and Esc do with the rest of the text is the main difference to keep. After K and i
// over "Queen", Esc leaves "Kieen" while a tilde, acting as Enter, blanks from the cursor on and
// leaves "Ki". On the last position Enter blanks nothing, so four digits over "abcde" give
// "1234e".
TEST_F(input_fields_test, the_editing_keys) {
    // clang-format off
    const edit_case cases[] = {
        {"three letters then Enter", "                    ", {'A', 'n', 'n', KEY_ENTER}, "Ann                 ", 0},
        {"Enter at once keeps the text", "Queen               ", {KEY_ENTER}, "Queen               ", 0},
        {"Enter drops what stands from the cursor on", "Queen               ", {KEY_RIGHT, KEY_RIGHT, KEY_ENTER},
         "Qu                  ", 0},
        {"Tab and Down end the field like Enter", "Queen               ", {KEY_RIGHT, KEY_TAB}, "Q                   ", 0},
        {"Down", "Queen               ", {KEY_RIGHT, KEY_DOWN}, "Q                   ", 0},
        {"a tilde counts as Enter", "Queen               ", {'K', 'i', '~'}, "Ki                  ", 0},
        {"Up puts the starting text back", "Queen               ", {'x', KEY_UP}, "Queen               ", 0},
        {"Shift-Tab puts the starting text back", "Queen               ", {'x', 'y', KEY_SHIFT_TAB},
         "Queen               ", 0},
        {"Esc keeps the text as edited", "Queen               ", {'K', 'i', KEY_ESC}, "Kieen               ", 0},
        {"PgUp", "abcde", {'x', KEY_PGUP}, "xbcde", 0},
        {"PgDn", "abcde", {'x', KEY_PGDN}, "xbcde", 0},
        {"End", "abcde", {'x', KEY_END}, "xbcde", 0},
        {"F2", "abcde", {'x', KEY_F2}, "xbcde", 0},
        {"F10", "abcde", {'x', KEY_F10}, "xbcde", 0},
        {"Enter on the last position keeps the rest", "abcde", {'1', '2', '3', '4', KEY_ENTER}, "1234e", 0},
        {"Enter after the last position", "abcde", {'1', '2', '3', '4', '5', KEY_ENTER}, "12345", 0},
        {"a full field beeps", "abcde", {'1', '2', '3', '4', '5', '6', KEY_ESC}, "12345", 1},
        {"Del on the last position beeps", "abcde", {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_DEL, KEY_ESC},
         "abcde", 1},
        {"Del after the last position beeps", "abcde", {'1', '2', '3', '4', '5', KEY_DEL, KEY_ESC}, "12345", 1},
        {"Del closes the gap", "abcde", {KEY_RIGHT, KEY_DEL, KEY_ESC}, "acde ", 0},
        {"Backspace at 3 removes the third letter", "abcde", {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_BACKSPACE, KEY_ESC},
         "abde ", 0},
        {"Backspace at 0 beeps", "abcde", {KEY_BACKSPACE, KEY_ESC}, "abcde", 1},
        {"Left at 0 beeps", "abcde", {KEY_LEFT, KEY_ESC}, "abcde", 1},
        {"Left steps back", "abcde", {'x', 'y', KEY_LEFT, 'z', KEY_ESC}, "xzcde", 0},
        {"Right past the position after the last beeps", "ab", {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_ESC}, "ab", 1},
        {"insert mode pushes the text right and drops the last", "abc  ", {KEY_INS, 'x', KEY_ESC}, "xabc ", 0},
        {"insert at the end", "abcde", {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_INS, 'x', KEY_ESC}, "abcdx", 0},
        {"a cursor key switches insert mode off", "abc  ", {KEY_INS, 'x', KEY_LEFT, 'y', 'z', KEY_ESC}, "yzbc ", 0},
        {"Ins twice is overwrite", "abc  ", {KEY_INS, KEY_INS, 'x', KEY_ESC}, "xbc  ", 0},
        {"other keys beep", "abc", {KEY_HOME, 127, 200, 1, KEY_ESC}, "abc", 4},
        {"an empty text takes nothing", "", {'a', KEY_ENTER}, "", 1},
    };
    // clang-format on
    for (const edit_case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one test, so each needs its own fresh start. The beep counts in the
        // table are for one case alone.
        SetUp();
        set_text(c.start);
        for (int key : c.keys) dev->keyboard.push_key(key);
        EXPECT_EQ(get_input(FORM.data(), 2), 2);
        EXPECT_EQ(text(), c.result);
        EXPECT_EQ(dev->display.beeps, c.beeps);
        // An empty queue shows that the field did not close before the last key of the case.
        EXPECT_TRUE(dev->keyboard.raw.empty());
    }
}

TEST_F(input_fields_test, the_field_is_drawn_inverse_while_edited_and_normal_afterwards) {
    set_text("     ");
    // No key here ends the field, so get_input is left by the exception while the field still has
    // its editing colours.
    keys({'e', '2'});
    try {
        get_input(FORM.data(), 3);
    } catch (const keyboard_exhausted&) {
    }
    // The label in the title colour, the text in the inverse of the normal colour, the cursor after
    // the two letters typed. The cursor is hidden between keys.
    EXPECT_EQ(shown(10), "    Move: e2");
    EXPECT_EQ(attr(10, 4), 0x1E);
    // 0x71 is 0x17 with its two hex digits exchanged, which swaps text colour and background.
    // Columns 10 and 14 are the first and last cells of the text, so the blank cells are inverted
    // too.
    EXPECT_EQ(attr(10, 10), 0x71);
    EXPECT_EQ(attr(10, 14), 0x71);
    EXPECT_EQ(dev->display.cursor_row, 10);
    EXPECT_EQ(dev->display.cursor_col, 12);

    // The first half broke off inside get_input, so the finished edit is checked from a new start.
    SetUp();
    set_text("     ");
    keys({'e', '2', 'e', '4', KEY_ENTER});
    EXPECT_EQ(get_input(FORM.data(), 3), 3);
    EXPECT_EQ(shown(10), "    Move: e2e4");
    EXPECT_EQ(attr(10, 10), 0x17);
    EXPECT_EQ(attr(10, 14), 0x17);
    EXPECT_EQ(window_state.current_attr, 0x17);
    EXPECT_FALSE(dev->display.cursor_visible());
}

// Both halves stop at the wait for a missing key, because the shape only matters while the user is
// being waited for. Typing x leaves overwrite mode on, and Ins alone is enough to change the
// shape.
TEST_F(input_fields_test, the_cursor_is_a_block_in_insert_mode_and_an_underline_in_overwrite) {
    set_text("abc");
    keys({'x'});
    EXPECT_THROW(get_input(FORM.data(), 2), keyboard_exhausted);
    EXPECT_EQ(dev->display.cursor_shape, CURSOR_SHAPE_UNDERLINE);
    SetUp();
    set_text("abc");
    keys({KEY_INS});
    EXPECT_THROW(get_input(FORM.data(), 2), keyboard_exhausted);
    EXPECT_EQ(dev->display.cursor_shape, CURSOR_SHAPE_BLOCK);
}

TEST_F(input_fields_test, f1_while_editing_leaves_the_field_as_it_was) {
    set_text("Queen               ");
    // After the alert the i goes to position 1, right behind the K, so the cursor has survived the
    // interruption.
    keys({'K', KEY_F1, ' ', 'i', KEY_ESC});  // the space answers the alert that there is no help
    EXPECT_EQ(get_input(FORM.data(), 2), 2);
    EXPECT_EQ(text(), "Kieen               ");
    // Both beeps belong to the alert, and the editing keys add none.
    EXPECT_EQ(dev->display.beeps, 2);
    EXPECT_EQ(shown(22), "                                                  Kieen");
    EXPECT_EQ(shown(23), "");
}

// A byte of 0 announces an extended key and the next byte is its scan code, so 0 and 72 together
// make one result. The 13 has no 0 before it and is a plain character.
TEST_F(input_fields_test, get_key_codes_extended_keys_as_minus_their_scan_code) {
    dev->keyboard.push_raw('a');
    dev->keyboard.push_raw(0);
    dev->keyboard.push_raw(72);
    dev->keyboard.push_raw(13);
    EXPECT_EQ(get_key(), 'a');
    EXPECT_EQ(get_key(), KEY_UP);
    EXPECT_EQ(get_key(), KEY_ENTER);
}

TEST_F(input_fields_test, f1_inside_the_help_viewer_is_ignored) {
    // With this flag set, get_key drops both F1 presses and returns the first other key, without
    // the beeps of an alert.
    help_showing = 1;
    keys({KEY_F1, KEY_F1, 'q'});
    EXPECT_EQ(get_key(), 'q');
    EXPECT_EQ(dev->display.beeps, 0);
}

// A call that returns 1 also takes the character away. Down needs two calls before it is used up,
// and only then does get_key start on the x.
TEST_F(input_fields_test, key_waiting_reads_one_character_of_a_pending_key) {
    EXPECT_EQ(key_waiting(), 0);
    keys({KEY_DOWN, 'x'});
    EXPECT_EQ(key_waiting(), 1);  // the 0 of the extended key
    EXPECT_EQ(key_waiting(), 1);  // its scan code
    EXPECT_EQ(get_key(), 'x');
    EXPECT_EQ(key_waiting(), 0);
}

// Taps reach every wait: a tap while a field is edited keeps the text (the device brings up its
// keyboard for the field it was told of, if it has one); a tap on the Y or the N of a "(Y/N)" question types
// that letter for a raw console read; any other tap is KEY_TAP with its cell, after the keys typed first.
TEST_F(input_fields_test, taps_come_as_keys) {
    set_text("ab   ");
    dev->mouse.push_tap(22, 52);
    EXPECT_THROW(get_input(FORM.data(), 2), keyboard_exhausted);  // the tap was read and changed nothing
    EXPECT_EQ(text(), "ab   ");
    EXPECT_EQ(dev->display.beeps, 0);
    type("c");
    keys({KEY_ENTER});
    EXPECT_EQ(get_input(FORM.data(), 2), 2);
    EXPECT_EQ(text(), "c    ");
    // The field is where typed text goes while it is edited, and nowhere afterwards.
    EXPECT_EQ(dev->mouse.text_fields, (std::vector<std::array<int, 3>>{{22, 50, 5}, {22, 50, 5}, {0, 0, 0}}));

    print_at(21, 50, "New Game ?    Confirm (Y/N)");
    for (const int col : {72, 73, 75, 76, 74, 10}) dev->mouse.push_tap(21, col);
    std::string typed;
    for (int i = 0; i < 4; i++) typed += static_cast<char>(devices.keyboard->read_raw());
    EXPECT_EQ(typed, "YYNN");
    type("x");
    EXPECT_EQ(get_key(), 'x');  // a key typed meanwhile comes before the taps still queued
    EXPECT_EQ(get_key(), KEY_TAP);
    EXPECT_EQ(last_tap.row, 21);
    EXPECT_EQ(last_tap.col, 74);
    EXPECT_EQ(key_waiting(), 1);  // one byte of the last tap, as of an extended key
    EXPECT_EQ(devices.keyboard->read_raw(), SCAN_TAP);
    EXPECT_EQ(last_tap.col, 10);
    EXPECT_FALSE(devices.keyboard->key_waiting());
}

}  // namespace
