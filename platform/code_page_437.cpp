// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/code_page_437.h"

int cp437_to_utf8(uint8_t byte, char* out) {
    const char32_t code = CP437_UNICODE[byte];
    if (code < 0x80) {
        out[0] = static_cast<char>(code);
        return 1;
    }
    if (code < 0x800) {
        // U+00E9 gives 0xC3, then 0xA9: the top bits, then the low six.
        out[0] = static_cast<char>(0xC0 | (code >> 6));
        out[1] = static_cast<char>(0x80 | (code & 0x3F));
        return 2;
    }
    out[0] = static_cast<char>(0xE0 | (code >> 12));
    out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (code & 0x3F));
    return 3;
}

std::string cp437_to_utf8(std::string_view text) {
    std::string utf8;
    utf8.reserve(text.size());
    char bytes[4];
    for (const char c : text)
        utf8.append(bytes, static_cast<size_t>(cp437_to_utf8(static_cast<uint8_t>(c), bytes)));
    return utf8;
}
