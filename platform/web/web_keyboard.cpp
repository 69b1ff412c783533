// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstring>
#include <deque>

#include "platform/code_page_437.h"
#include "platform/web/web_devices.h"

namespace {

constexpr int32_t LONG_WAIT_MS = 60000;  // one wait for a key; the page ends it as soon as one comes

// PC scan codes of the special keys, as the terminal back end gives them.
constexpr uint8_t SCAN_SHIFT_TAB = 15;
constexpr uint8_t SCAN_F1 = 59;
constexpr uint8_t SCAN_SHIFT_F1 = 84;
constexpr uint8_t SCAN_F11 = 133;
constexpr uint8_t SCAN_SHIFT_F11 = 135;

struct named_key {
    const char* name;  // the DOM KeyboardEvent.key value
    uint8_t first;     // the character, or 0 for an extended key
    uint8_t second;    // the scan code of an extended key
};

// The keys the PC has, by their names in the browser.
constexpr named_key NAMED_KEYS[] = {
    {"Enter", 13, 0},      {"Backspace", 8, 0},  {"Escape", 27, 0}, {"Esc", 27, 0},       {"ArrowUp", 0, 72},
    {"Up", 0, 72},         {"ArrowDown", 0, 80}, {"Down", 0, 80},   {"ArrowLeft", 0, 75}, {"Left", 0, 75},
    {"ArrowRight", 0, 77}, {"Right", 0, 77},     {"Home", 0, 71},   {"End", 0, 79},       {"PageUp", 0, 73},
    {"PageDown", 0, 81},   {"Insert", 0, 82},    {"Delete", 0, 83}, {"Del", 0, 83},       {"Clear", 0, 76},
};

struct web_keyboard_data {
    std::deque<uint8_t> keys;  // raw console bytes not yet read
};
web_keyboard_data web_keys;

web_raw_key one_byte(uint8_t byte) {
    return {1, byte, 0};
}

web_raw_key extended(uint8_t scan_code) {
    return {2, 0, scan_code};
}

// The code point of a name that is one character in UTF-8; 0 when it is more than one.
char32_t single_character(const char* text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    char32_t code = 0;
    int length = 0;
    if (bytes[0] < 0x80) {
        code = bytes[0];
        length = 1;
    } else if ((bytes[0] & 0xE0) == 0xC0) {
        code = bytes[0] & 0x1F;
        length = 2;
    } else if ((bytes[0] & 0xF0) == 0xE0) {
        code = bytes[0] & 0x0F;
        length = 3;
    } else if ((bytes[0] & 0xF8) == 0xF0) {
        code = bytes[0] & 0x07;
        length = 4;
    } else {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80) return 0;
        code = (code << 6) | (bytes[i] & 0x3F);
    }
    return bytes[length] == '\0' ? code : 0;
}

// The code page 437 byte that shows a character; -1 when the code page has none.
int cp437_byte_for(char32_t character) {
    if (character < 0x80) return static_cast<int>(character);
    for (int byte = 128; byte < 256; ++byte)
        if (CP437_UNICODE[static_cast<size_t>(byte)] == character) return byte;
    return -1;
}

// F1 to F12 ("F1" .. "F12"): 1 to 12; 0 for any other name.
int function_key_number(const char* name) {
    if (name[0] != 'F' || name[1] < '1' || name[1] > '9') return 0;
    int number = name[1] - '0';
    if (name[2] != '\0') {
        if (name[2] < '0' || name[2] > '9' || name[3] != '\0') return 0;
        number = number * 10 + (name[2] - '0');
    }
    return number <= 12 ? number : 0;
}

struct web_keyboard_device : keyboard_device {
    bool key_waiting() override {
        if (web_keys.keys.empty()) {
            yield_web_if_due();
            take_web_events();
        }
        return !web_keys.keys.empty();
    }
    int read_raw() override {
        while (web_keys.keys.empty()) wait_web_input(LONG_WAIT_MS, web_key_queued);
        const int byte = web_keys.keys.front();
        web_keys.keys.pop_front();
        return byte;
    }
    bool wait_key(int32_t milliseconds) override { return wait_web_input(milliseconds, web_key_queued); }
};

web_keyboard_device the_keyboard;

}  // namespace

web_raw_key raw_key_for_web_key(const char* key_name, bool shift) {
    if (std::strcmp(key_name, "Tab") == 0) return shift ? extended(SCAN_SHIFT_TAB) : one_byte(9);
    for (const named_key& key : NAMED_KEYS)
        if (std::strcmp(key_name, key.name) == 0)
            return key.first != 0 ? one_byte(key.first) : extended(key.second);
    if (const int number = function_key_number(key_name); number != 0) {
        if (number <= 10)
            return extended(static_cast<uint8_t>((shift ? SCAN_SHIFT_F1 : SCAN_F1) + number - 1));
        return extended(static_cast<uint8_t>((shift ? SCAN_SHIFT_F11 : SCAN_F11) + number - 11));
    }
    const char32_t character = single_character(key_name);
    const int byte = character != 0 ? cp437_byte_for(character) : -1;
    if (byte <= 0) return {};
    return one_byte(static_cast<uint8_t>(byte));
}

void take_web_key(const char* key_name, bool shift) {
    const web_raw_key key = raw_key_for_web_key(key_name, shift);
    if (key.count >= 1) web_keys.keys.push_back(key.first);
    if (key.count == 2) web_keys.keys.push_back(key.second);
}

bool web_key_queued() {
    return !web_keys.keys.empty();
}

keyboard_device& web_keyboard() {
    return the_keyboard;
}
