// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/terminal/terminal_mapping.h"

#include <ncurses.h>

#include "platform/code_page_437.h"

namespace {

// The cast keeps only the low eight bits. Callers here pass 1 to 255, because a lone 0 would look
// like the start of an extended key.
raw_key one_byte(int byte) {
    raw_key key;
    key.count = 1;
    key.bytes[0] = static_cast<uint8_t>(byte);
    return key;
}

raw_key extended(int scan_code) {
    raw_key key;
    key.count = 2;
    key.bytes[0] = 0;
    key.bytes[1] = static_cast<uint8_t>(scan_code);
    return key;
}

// PC scan codes of the special keys.
constexpr int SCAN_SHIFT_TAB = 15;
constexpr int SCAN_F1 = 59;
// F11 and F12 need a base of their own: their codes, 133 and 134, do not follow on from F10's 68.
constexpr int SCAN_F11 = 133;
constexpr int SCAN_SHIFT_F1 = 84;
constexpr int SCAN_HOME = 71;
constexpr int SCAN_UP = 72;
constexpr int SCAN_PAGE_UP = 73;
constexpr int SCAN_LEFT = 75;
constexpr int SCAN_CENTRE = 76;
constexpr int SCAN_RIGHT = 77;
constexpr int SCAN_END = 79;
constexpr int SCAN_DOWN = 80;
constexpr int SCAN_PAGE_DOWN = 81;
constexpr int SCAN_INSERT = 82;
constexpr int SCAN_DELETE = 83;
constexpr int SCAN_CTRL_AT = 3;  // Ctrl-2, the PC's way to type NUL

}  // namespace

// The function-key ranges are worked out by offset from their first key, so F3 gives 0, 61 and F15
// gives 0, 86; the remaining keys go through the switch.
raw_key raw_key_for_curses_key(int key) {
    if (key >= KEY_F(1) && key <= KEY_F(10)) return extended(SCAN_F1 + key - KEY_F(1));
    if (key >= KEY_F(11) && key <= KEY_F(12)) return extended(SCAN_F11 + key - KEY_F(11));
    // Most terminals send Shift-F1 to Shift-F10 as F13 to F22.
    if (key >= KEY_F(13) && key <= KEY_F(22)) return extended(SCAN_SHIFT_F1 + key - KEY_F(13));
    switch (key) {
        case KEY_UP:
            return extended(SCAN_UP);
        case KEY_DOWN:
            return extended(SCAN_DOWN);
        case KEY_LEFT:
            return extended(SCAN_LEFT);
        case KEY_RIGHT:
            return extended(SCAN_RIGHT);
        case KEY_HOME:
        // A1, C1, A3 and C3 are the corners of the numeric keypad, which double as Home, End, Page
        // Up and Page Down; B2 is its centre.
        case KEY_A1:
            return extended(SCAN_HOME);
        case KEY_END:
        case KEY_C1:
            return extended(SCAN_END);
        case KEY_PPAGE:
        case KEY_A3:
            return extended(SCAN_PAGE_UP);
        case KEY_NPAGE:
        case KEY_C3:
            return extended(SCAN_PAGE_DOWN);
        case KEY_B2:
            return extended(SCAN_CENTRE);
        case KEY_IC:
            return extended(SCAN_INSERT);
        case KEY_DC:
            return extended(SCAN_DELETE);
        case KEY_BTAB:
            return extended(SCAN_SHIFT_TAB);
        case KEY_BACKSPACE:
            return one_byte(8);
        case KEY_ENTER:
            return one_byte(13);
        default:
            return {};
    }
}

// The special cases must come before the table lookup, which would return 0, 10 and 127 unchanged.
raw_key raw_key_for_character(char32_t character) {
    if (character == 0) return extended(SCAN_CTRL_AT);
    if (character == '\n' || character == '\r') return one_byte(13);
    if (character == 127) return one_byte(8);
    const int byte = cp437_from_unicode(character);
    // This catches -1, a character outside the code page, and yields an empty key with count 0.
    if (byte <= 0) return {};
    return one_byte(byte);
}

int cp437_from_unicode(char32_t character) {
    if (character < 0x80) return static_cast<int>(character);
    // A no-break space is byte 255; every other character above ASCII is looked up in the table.
    for (int byte = 128; byte < 256; ++byte)
        if (CP437_UNICODE[static_cast<size_t>(byte)] == character) return byte;
    return -1;
}

terminal_colour terminal_colour_for(uint8_t attribute, colour_mode mode) {
    const int fg = attribute & 15;
    const int bg = (attribute >> 4) & 15;
    terminal_colour colour;
    // The pair and colours keep their defaults here. Attribute 0x70 (7 over 0) is reversed and
    // 0x1F (1 under 7) is not; equal non-zero colours, as in 0x11, are reversed too.
    if (mode == COLOUR_MONO) {
        colour.bold = fg >= 8;
        // A light background on a dark foreground is the PC's inverse video.
        colour.reverse = (bg & 7) != 0 && (bg & 7) >= (fg & 7);
        return colour;
    }
    // Attribute 0x1E has foreground 14 and background 1: ANSI 3 in bold on ANSI 4, pair (8 + 6) ^
    // 7 = 9. The exclusive or only reorders the numbers, so each combination keeps its own pair
    // within 0 to 63.
    if (mode == COLOUR_8) {
        colour.foreground = ANSI_FOR_PC[static_cast<size_t>(fg & 7)];
        colour.background = ANSI_FOR_PC[static_cast<size_t>(bg & 7)];
        colour.bold = fg >= 8;
        // Pairs are numbered so that light grey on black, the PC's normal text, is pair 0.
        colour.pair = static_cast<int16_t>(((bg & 7) * 8 + (fg & 7)) ^ 7);
        return colour;
    }
    // Adding bit 3 back selects the bright half: 0x1E becomes ANSI 11 on ANSI 4, pair 30 ^ 7 = 25.
    colour.foreground = static_cast<int16_t>(ANSI_FOR_PC[static_cast<size_t>(fg & 7)] + (fg & 8));
    colour.background = static_cast<int16_t>(ANSI_FOR_PC[static_cast<size_t>(bg & 7)] + (bg & 8));
    colour.pair = static_cast<int16_t>((bg * 16 + fg) ^ 7);
    return colour;
}

// The counts must match the numbering in terminal_colour_for: 8 x 8 or 16 x 16 combinations, and
// just pair 0 in monochrome.
int colour_pairs_needed(colour_mode mode) {
    if (mode == COLOUR_8) return 64;
    if (mode == COLOUR_16) return 256;
    return 0;
}

int cursor_visibility_for(uint16_t shape) {
    if ((shape & 0x2000) != 0) return 0;
    const int first = (shape >> 8) & 0x1F;
    const int last = shape & 0x1F;
    return last - first >= 2 ? 2 : 1;
}
