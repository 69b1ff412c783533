// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

// The translations between the PC's terms and the terminal's: keys, colours, characters. Plain
// functions of their arguments, so that they are tested without a terminal.

// What one key from the terminal gives as raw console bytes: an ordinary key one byte, an extended
// key 0 and its PC scan code; count 0 for a key that the PC keyboard has no code for.
struct raw_key {
    int count = 0;                   // 0, 1 or 2
    std::array<uint8_t, 2> bytes{};  // the bytes, in order
    bool operator==(const raw_key&) const = default;
};

// A function key or other special key as ncurses reports it (KEY_UP, KEY_F(1), KEY_BTAB...).
raw_key raw_key_for_curses_key(int key);

// A character typed (a Unicode code point): its code page 437 byte, Enter as 13, the DEL that many
// terminals send for Backspace as 8, and NUL as the PC's 0, 3.
raw_key raw_key_for_character(char32_t character);

// The code page 437 byte that shows a Unicode character, or -1 when the code page has none. The ASCII
// range maps to itself.
int cp437_from_unicode(char32_t character);

// How many colours the terminal shows, as used for the PC attributes.
enum colour_mode : uint8_t {
    COLOUR_MONO = 0,  // no colours: bold and reverse only
    COLOUR_8 = 1,     // eight colours: bright foregrounds by bold, backgrounds without their bright bit
    COLOUR_16 = 2,    // sixteen colours or more: every PC colour as itself
};

// The ANSI colour number of a PC colour 0 to 7: PC 1 blue is ANSI 4, 3 cyan ANSI 6, 4 red ANSI 1 and
// 6 brown ANSI 3 (shown as the terminal's yellow).
inline constexpr std::array<int16_t, 8> ANSI_FOR_PC = {0, 4, 2, 6, 1, 5, 3, 7};

// How a PC attribute (background * 16 + foreground) is drawn.
struct terminal_colour {
    int16_t pair = 0;        // the colour pair; 0 is light grey on black, the terminal's first pair
    int16_t foreground = 7;  // ANSI colour of the pair's foreground (0-15)
    int16_t background = 0;  // ANSI colour of the pair's background (0-15)
    bool bold = false;       // bright foreground on 8 colours, or any bright one in monochrome
    bool reverse = false;    // monochrome only: a light background
    bool operator==(const terminal_colour&) const = default;
};
terminal_colour terminal_colour_for(uint8_t attribute, colour_mode mode);

// The number of colour pairs a mode uses (pairs 0 to count - 1).
int colour_pairs_needed(colour_mode mode);

// The ncurses cursor visibility (0 hidden, 1 normal, 2 very visible) for a PC cursor shape: hidden
// with bit 5 of the high byte, the PC's thin underline as the normal cursor, a cursor of more than
// two scan lines as the block.
int cursor_visibility_for(uint16_t shape);
