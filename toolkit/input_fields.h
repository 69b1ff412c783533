// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

// The toolkit's keyboard input: get_key codes one key as one number, key_waiting lets long work
// notice a key without waiting, and get_input edits a text in place in a fixed-width field.

// Key codes of get_key: an ordinary key is its character code (1 to 255), an extended key minus its
// PC scan code.
inline constexpr int KEY_BACKSPACE = 8;
inline constexpr int KEY_TAB = 9;
inline constexpr int KEY_ENTER = 13;
inline constexpr int KEY_ESC = 27;
inline constexpr int KEY_SPACE = 32;
inline constexpr int KEY_SHIFT_TAB = -15;
inline constexpr int KEY_F1 = -59;  // never returned: it opens the help viewer
inline constexpr int KEY_F2 = -60;
inline constexpr int KEY_F10 = -68;  // F2 to F10 are -60 to -68
inline constexpr int KEY_HOME = -71;
inline constexpr int KEY_UP = -72;
inline constexpr int KEY_PGUP = -73;
inline constexpr int KEY_LEFT = -75;
inline constexpr int KEY_RIGHT = -77;
inline constexpr int KEY_END = -79;
inline constexpr int KEY_DOWN = -80;
inline constexpr int KEY_PGDN = -81;
inline constexpr int KEY_INS = -82;
inline constexpr int KEY_DEL = -83;
// A tap on the screen (a click or a touch while the pointer is hidden) that stands for no key of its
// own: an extended key that no keyboard has. Every wait for any key takes it; last_tap says where.
inline constexpr int SCAN_TAP = 0xF0;
inline constexpr int KEY_TAP = -SCAN_TAP;

// The description of a field's label and value.
struct field_spec {
    int16_t label_len = 0;        // columns the label takes; the text starts at col + label_len
    const char* label = nullptr;  // shown in colour_title at (row, col); empty for input lines
    const char* help = nullptr;   // empty in every field
    int16_t type = 's';           // 's': a text field taking the characters 32 to 125
    int16_t width = 0;            // set by the callers; not read for text fields
    int16_t decimals = 0;         // 0 in every field; not read for text fields
};

// One record of a field table. A table's first record (index 0) and last record are all zero;
// fields are addressed by index from 1.
struct input_field {
    int16_t id = 0;                    // returned by get_input
    int16_t kind = 0;                  // 'D' a label line, 'I' an input line; for the callers only
    int16_t row = 0;                   // screen row of the label
    int16_t col = 0;                   // screen column of the label
    const field_spec* spec = nullptr;  // the field's description
};

// The text being edited: the caller fills it (its length, up to 80 characters, is the field's
// width) and reads the result back. Always ends with a zero.
inline constexpr int INPUT_TEXT_SIZE = 81;
using input_buffer = std::array<char, INPUT_TEXT_SIZE>;
extern input_buffer input_text;

// Where the tap whose key was read last was.
struct tap_data {
    int16_t row = -1;  // the cell tapped; -1 before any tap
    int16_t col = -1;
};
extern tap_data last_tap;

// Makes devices.keyboard give the mouse's taps as keys too, after the keys typed before them: a tap
// on the Y or the N of a "(Y/N)" question on the screen types that letter, any other tap is KEY_TAP
// (0 and SCAN_TAP as raw bytes). The raw console reads of the game screens then answer taps as
// they answer keys. Called by toolkit_init; installing it again only takes in a new keyboard.
void install_tap_keys();

// Waits for a key and returns its code. F1 is never returned: it opens the help viewer (unless it is
// showing already) and the wait goes on.
int get_key();

// When a key is pending, reads one character of it and returns 1, else returns 0 at once. An
// extended key leaves its second code pending, so the next call also returns 1.
int key_waiting();

// Edits input_text in the field fields[index], shown in inverse colours, with insert and overwrite
// modes, until Enter, Tab, Esc or a cursor key ends it; returns that record's id. Keys that do not
// fit beep and change nothing. Leaves the text drawn in the normal colour and the cursor hidden.
int get_input(const input_field* fields, int index);
