// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/terminal/terminal_mapping.h"

#include <gtest/gtest.h>
#include <ncurses.h>

namespace {

// Table-driven tests of the pure mappings between PC console conventions and ncurses: keys and
// characters to raw key bytes, attribute bytes to colours, and cursor shapes to visibility. No
// terminal is started, as each case calls one mapping and compares the whole result. The two
// helpers build the expected keys: a zero byte then a scan code, or one byte alone. An empty
// raw_key stands for input that yields no key.
raw_key extended(int scan) {
    return {2, {0, static_cast<uint8_t>(scan)}};
}
raw_key plain(int byte) {
    return {1, {static_cast<uint8_t>(byte), 0}};
}

TEST(terminal_keys, special_keys_give_pc_scan_codes) {
    struct key_case {
        int curses_key;
        raw_key raw;
    };
    // Function keys run on from 59, so F10 is 68, but F11 jumps to 133. The keypad corners KEY_A1
    // and KEY_C3 share the codes of Home and Page Down.
    const key_case cases[] = {
        {KEY_UP, extended(72)},    {KEY_DOWN, extended(80)},  {KEY_LEFT, extended(75)},
        {KEY_RIGHT, extended(77)}, {KEY_HOME, extended(71)},  {KEY_END, extended(79)},
        {KEY_PPAGE, extended(73)}, {KEY_NPAGE, extended(81)}, {KEY_IC, extended(82)},
        {KEY_DC, extended(83)},    {KEY_BTAB, extended(15)},  {KEY_F(1), extended(59)},
        {KEY_F(2), extended(60)},  {KEY_F(10), extended(68)}, {KEY_F(11), extended(133)},
        {KEY_A1, extended(71)},    {KEY_C3, extended(81)},    {KEY_BACKSPACE, plain(8)},
        {KEY_ENTER, plain(13)},    {KEY_RESIZE, raw_key{}},   {KEY_SRESET, raw_key{}},
    };
    for (const key_case& c : cases) EXPECT_EQ(raw_key_for_curses_key(c.curses_key), c.raw) << c.curses_key;
}

TEST(terminal_keys, characters_give_their_code_page_bytes) {
    struct char_case {
        char32_t character;
        raw_key raw;
    };
    // Carriage return and line feed both give 13, and 127 and 8 both give 8. Character 0 becomes
    // the two bytes 0 and 3, since a lone zero would read as the start of an extended key.
    const char_case cases[] = {
        {U'e', plain('e')},  {U'\r', plain(13)}, {U'\n', plain(13)}, {127, plain(8)},
        {8, plain(8)},       {27, plain(27)},    {9, plain(9)},      {U'é', plain(0x82)},
        {U'½', plain(0xAB)}, {0, extended(3)},   {U'€', raw_key{}},  {U'中', raw_key{}},
    };
    for (const char_case& c : cases)
        EXPECT_EQ(raw_key_for_character(c.character), c.raw) << static_cast<uint32_t>(c.character);
}

TEST(terminal_colours, pc_colours_become_ansi_colours) {
    struct colour_case {
        uint8_t attribute;
        colour_mode mode;
        terminal_colour colour;
    };
    // The pair number is background times the colour count plus foreground, XORed with 7 so that
    // 0x07 lands on pair 0. For 0x14 with 8 colours: 1 * 8 + 4 = 12, and 12 ^ 7 = 11.
    const colour_case cases[] = {
        // PC light grey on black is pair 0 everywhere.
        {0x07, COLOUR_8, {0, 7, 0, false, false}},
        {0x07, COLOUR_16, {0, 7, 0, false, false}},
        // PC blue (1) is ANSI 4, red (4) ANSI 1; cyan (3) ANSI 6, brown (6) ANSI 3.
        {0x14, COLOUR_8, {static_cast<int16_t>((1 * 8 + 4) ^ 7), 1, 4, false, false}},
        {0x36, COLOUR_16, {static_cast<int16_t>((3 * 16 + 6) ^ 7), 3, 6, false, false}},
        // Bright foregrounds: bold on 8 colours, colours 8-15 on 16.
        {0x1E, COLOUR_8, {static_cast<int16_t>((1 * 8 + 6) ^ 7), 3, 4, true, false}},
        {0x1E, COLOUR_16, {static_cast<int16_t>((1 * 16 + 14) ^ 7), 11, 4, false, false}},
        {0x0F, COLOUR_16, {static_cast<int16_t>(15 ^ 7), 15, 0, false, false}},
        // A bright background exists only with 16 colours.
        {0x9F, COLOUR_16, {static_cast<int16_t>((9 * 16 + 15) ^ 7), 15, 12, false, false}},
        {0x9F, COLOUR_8, {static_cast<int16_t>((1 * 8 + 7) ^ 7), 7, 4, true, false}},
        // Monochrome: inverse for a light background, bold for a bright foreground.
        {0x70, COLOUR_MONO, {0, 7, 0, false, true}},
        {0x0F, COLOUR_MONO, {0, 7, 0, true, false}},
        {0x1F, COLOUR_MONO, {0, 7, 0, true, false}},
    };
    for (const colour_case& c : cases)
        EXPECT_EQ(terminal_colour_for(c.attribute, c.mode), c.colour)
            << std::hex << int(c.attribute) << " " << c.mode;
}

TEST(terminal_colours, pairs_are_distinct_and_in_range) {
    for (colour_mode mode : {COLOUR_8, COLOUR_16}) {
        std::vector<int> owner(static_cast<size_t>(colour_pairs_needed(mode)), -1);
        // With 8 colours the bright halves are left out, because they share pairs: 0x16 and 0x1E
        // differ only in bold.
        const int backgrounds = mode == COLOUR_16 ? 16 : 8;
        const int foregrounds = mode == COLOUR_16 ? 16 : 8;
        for (int bg = 0; bg < backgrounds; ++bg)
            for (int fg = 0; fg < foregrounds; ++fg) {
                const terminal_colour colour = terminal_colour_for(static_cast<uint8_t>(bg * 16 + fg), mode);
                // The range checks are ASSERTs, which leave the test before a bad pair can index
                // owner.
                ASSERT_GE(colour.pair, 0);
                ASSERT_LT(colour.pair, colour_pairs_needed(mode));
                EXPECT_EQ(owner[static_cast<size_t>(colour.pair)], -1) << bg << " " << fg;
                // An attribute is never -1, so a second claim on this pair fails the check above.
                owner[static_cast<size_t>(colour.pair)] = bg * 16 + fg;
            }
    }
}

TEST(terminal_cursor, shapes_become_visibility) {
    // The 0x2000 bit hides the cursor whatever the other bits say: 0x0607 is visible, 0x2607 is
    // not.
    EXPECT_EQ(cursor_visibility_for(0x2000), 0);
    EXPECT_EQ(cursor_visibility_for(0x2607), 0);
    EXPECT_EQ(cursor_visibility_for(0x0707), 1);
    EXPECT_EQ(cursor_visibility_for(0x0607), 1);
    EXPECT_EQ(cursor_visibility_for(0x0007), 2);
}

}  // namespace
