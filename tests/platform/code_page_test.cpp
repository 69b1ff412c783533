// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "platform/code_page_437.h"

namespace {

// Checks both code page tables by sample, indexing each with the raw byte, so an entry shifted by
// one place shows up as a wrong character here.
TEST(code_page_437, box_shade_and_block_characters) {
    struct glyph_case {
        int byte;
        char32_t code;
        char ascii;
    };
    // Each row gives a byte, its Unicode character and its plain ASCII substitute. Byte 0x00 must
    // come out as a space in both tables, while 0x10 and 0x1E, control codes in ASCII, have arrow
    // glyphs.
    const glyph_case cases[] = {
        {0xB0, 0x2591, '.'}, {0xB1, 0x2592, ':'}, {0xB2, 0x2593, '#'}, {0xDB, 0x2588, '#'},
        {0xDC, 0x2584, '_'}, {0xDD, 0x258C, '|'}, {0xDE, 0x2590, '|'}, {0xDF, 0x2580, '~'},
        {0xFE, 0x25A0, '#'}, {0xB3, 0x2502, '|'}, {0xBA, 0x2551, '|'}, {0xC4, 0x2500, '-'},
        {0xCD, 0x2550, '='}, {0xDA, 0x250C, '+'}, {0xBF, 0x2510, '+'}, {0xC0, 0x2514, '+'},
        {0xD9, 0x2518, '+'}, {0xC9, 0x2554, '+'}, {0xBB, 0x2557, '+'}, {0xC8, 0x255A, '+'},
        {0xBC, 0x255D, '+'}, {0xC5, 0x253C, '+'}, {0xCE, 0x256C, '+'}, {0xC3, 0x251C, '+'},
        {0xB4, 0x2524, '+'}, {0xD1, 0x2564, '+'}, {0xD8, 0x256A, '+'}, {0x00, 0x0020, ' '},
        {0x20, 0x0020, ' '}, {0x41, 0x0041, 'A'}, {0x7F, 0x2302, '^'}, {0x10, 0x25BA, '>'},
        {0x1E, 0x25B2, '^'}, {0x82, 0x00E9, 'e'}, {0xE1, 0x00DF, 'B'}, {0xFF, 0x00A0, ' '},
    };
    for (const glyph_case& c : cases) {
        EXPECT_EQ(CP437_UNICODE[static_cast<size_t>(c.byte)], c.code) << std::hex << c.byte;
        EXPECT_EQ(CP437_ASCII[static_cast<size_t>(c.byte)], c.ascii) << std::hex << c.byte;
    }
}

// The counter is an int because an eight-bit one would wrap from 255 to 0 and never end the loop.
TEST(code_page_437, every_byte_has_a_glyph_and_printable_ascii_fallback) {
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t code = CP437_UNICODE[static_cast<size_t>(byte)];
        // Control codes and DEL would disturb a terminal, so no entry may map to them; byte 0x7F,
        // for instance, becomes 0x2302.
        EXPECT_TRUE(code >= 0x20 && code != 0x7F) << byte;
        if (byte >= 0x20 && byte < 0x7F) {
            EXPECT_EQ(code, static_cast<char32_t>(byte));
        }
        const char ascii = CP437_ASCII[static_cast<size_t>(byte)];
        EXPECT_TRUE(ascii >= 0x20 && ascii < 0x7F) << byte;
    }
}

TEST(code_page_437, utf8_encoding) {
    // Four bytes hold the longest UTF-8 sequence. The returned length bounds each string: three
    // bytes for the corner, two for the accented letter, one for k.
    char out[4];
    EXPECT_EQ(std::string(out, static_cast<size_t>(cp437_to_utf8(0xC9, out))), "╔");
    EXPECT_EQ(std::string(out, static_cast<size_t>(cp437_to_utf8(0x82, out))), "é");
    EXPECT_EQ(std::string(out, static_cast<size_t>(cp437_to_utf8('k', out))), "k");
}

}  // namespace
