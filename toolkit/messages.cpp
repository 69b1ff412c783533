// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/messages.h"

#include <cstring>
#include <string>
#include <utility>

#include "platform/data_files.h"
#include "platform/devices.h"
#include "toolkit/input_fields.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

help_topic_text help_topic{};
int16_t help_showing = 0;

namespace {

std::string help_program_directory;  // where the running program is; "" when not known

inline constexpr const char* BOX_KEY_PROMPT =
    "                        Press any key to Continue.                       ";
inline constexpr const char* HELP_END_PROMPT =
    "                        Press any Key to Continue.                 ";
inline constexpr const char* HELP_PAGE_PROMPT =
    "            Press any Key to Continue or <ESC> to Return to Menu            ";
inline constexpr const char* NO_HELP_TEXT =
    "             There is no Help on this Topic.  Hit any key to continue";
inline constexpr int HELP_PROMPT_ROW = 23;  // the row below the help frame's divider
inline constexpr int ALERT_FIRST_COL = 1;   // alert lines cover columns 1 to 77
inline constexpr int ALERT_WIDTH = 77;
inline constexpr int BOX_ABOVE_FROM_ROW = 12;  // a field on this row or below gets its box above it
inline constexpr rect HELP_AREA = {0, 0, SCREEN_ROWS - 1, 78};  // the viewer: all but the last column

// A help file read as the text-mode line reader reads it: pieces of at most 77 characters, each
// ending at a line end or where the room ran out. A CR before a line end is part of the line end.
struct help_reader {
    std::string text;  // the whole file
    size_t next = 0;   // where the next piece starts

    // Takes the next piece without its last character (the line end, or the 77th character of a
    // longer line); false at the end of the file.
    bool next_piece(std::string& piece) {
        if (next >= text.size()) return false;
        piece.clear();
        while (next < text.size() && static_cast<int>(piece.size()) < HELP_LINE_SIZE) {
            char c = text[next++];
            piece.push_back(c);
            if (c == '\n') break;
        }
        piece.pop_back();
        return true;
    }
};

void beep_twice() {
    devices.display->beep();
    devices.display->beep();
}

// Turns DOS line ends into single line ends, as a text-mode read does.
std::string text_mode(const std::string& contents) {
    std::string text;
    text.reserve(contents.size());
    for (size_t i = 0; i < contents.size(); i++) {
        if (contents[i] == '\r' && i + 1 < contents.size() && contents[i + 1] == '\n') continue;
        text.push_back(contents[i]);
    }
    return text;
}

// Reads the help text of topic from the first place that holds one; false when none does. A name
// that is not a regular file (the directory itself when the topic is empty), a file too large for a
// help text or one with a zero byte in it is no help text.
bool read_help_text(const char* topic, std::string& contents) {
    const data_place_list places =
        data_file_places(help_program_directory, std::string(HELP_DIRECTORY) + topic);
    for (const std::string& place : places) {
        if (place.empty()) continue;
        std::string text;
        if (devices.files->read_data_file(place.c_str(), text) != FILE_OK) continue;
        if (text.size() > HELP_MAX_SIZE || text.find('\0') != std::string::npos) continue;
        contents = std::move(text);
        return true;
    }
    return false;
}

}  // namespace

void set_help_topic(const char* topic) {
    help_topic = {};
    if (topic == nullptr) return;
    for (int i = 0; i < HELP_TOPIC_SIZE - 1 && topic[i] != 0; i++) help_topic[i] = topic[i];
}

void set_help_places(const std::string& program_directory) {
    help_program_directory = program_directory;
}

void message_box(int kind, const char* text, int row, int col) {
    // 1. Over a field in the lower half the box goes above it, else below it.
    bool above = row >= BOX_ABOVE_FROM_ROW;
    int frame_top = above ? row - 9 : row + 6;
    int saved_top = above ? row - 9 : row;
    int saved_bottom = above ? row : row + 9;
    int step = above ? -1 : 1;  // from the field toward the box
    int tee_row = row + 6 * step;

    // 2. Exactly one inner line of the box, padded or cut.
    std::string line = (kind == MESSAGE_ERROR ? "ERROR---->" : "WARNING---->");
    line += text != nullptr ? text : "";
    line.resize(MESSAGE_WIDTH, ' ');

    // 3. Save what the box covers, then draw it and its line down (or up) to the field.
    const rect saved = make_rect(saved_top, 1, saved_bottom, 77);
    save_window(MESSAGE_SLOT, saved);
    beep_twice();
    frame_window({static_cast<int16_t>(frame_top), 2, static_cast<int16_t>(frame_top + 3), 76});
    for (int k = 2; k <= 5; k++) {
        move_cursor(row + k * step, col);
        put_chars(BOX_VERTICAL, 1);
    }
    move_cursor(tee_row, col);
    put_chars(above ? BOX_DOWN_TEE : BOX_UP_TEE, 1);

    // 4. The message and the key prompt, with the cursor next to the field.
    colour_alert();
    print_at(frame_top + 1, 3, line.c_str());
    print_at(frame_top + 2, 3, BOX_KEY_PROMPT);
    move_cursor(row + step, col);
    cursor_block();
    get_key();
    cursor_off();

    // 5. Put the screen back.
    restore_window(MESSAGE_SLOT, saved);
    colour_normal();
}

void show_help() {
    // 1. F1 is ignored while the viewer runs; the drawing state comes back on every way out.
    help_showing = 1;
    std::array<char, HELP_TOPIC_SIZE> topic = help_topic;
    topic[HELP_TOPIC_SIZE - 1] = 0;
    display_state(0);
    cursor_off();

    // 2. No file for the topic (with no topic the name is the directory itself): say so on one line.
    std::string contents;
    if (!read_help_text(topic.data(), contents)) {
        alert_line(NO_HELP_TEXT, HELP_PROMPT_ROW);
        help_showing = 0;
        display_state(1);
        return;
    }
    help_reader reader{text_mode(contents)};

    // 3. The viewer covers the whole screen but the last column.
    save_window(HELP_SLOT, HELP_AREA);
    help_frame();
    int n = 1;
    std::string piece;
    const char* prompt = HELP_END_PROMPT;
    bool escaped = false;
    for (;;) {
        // 4. The lines of one page, on rows 1 to 20 from column 2.
        if (!reader.next_piece(piece)) break;
        print_at(n, 2, piece.c_str());
        n++;
        if (n <= HELP_PAGE_LINES) continue;
        // 5. A full page: offer the next one only when there is more to show.
        if (!reader.next_piece(piece)) break;
        print_at(HELP_PROMPT_ROW, 1, HELP_PAGE_PROMPT);
        if (get_key() == KEY_ESC) {
            escaped = true;
            break;
        }
        help_frame();
        n = 1;
        print_at(n, 1, piece.c_str());  // a following page's first line starts in column 1
        n++;
    }
    // 6. The last page waits for a key of its own.
    if (!escaped) {
        print_at(HELP_PROMPT_ROW, 1, prompt);
        get_key();
    }

    // 7. Put the screen and the drawing state back.
    restore_window(HELP_SLOT, HELP_AREA);
    help_showing = 0;
    display_state(1);
}

void alert_line(const char* text, int row) {
    const rect line = make_rect(row, ALERT_FIRST_COL, row, ALERT_FIRST_COL + ALERT_WIDTH - 1);
    save_window(ALERT_SLOT, line);
    colour_alert();
    cursor_off();
    move_cursor(row, ALERT_FIRST_COL);
    put_chars(' ', ALERT_WIDTH);
    beep_twice();
    print_at(row, ALERT_FIRST_COL, text);
    get_key();
    restore_window(ALERT_SLOT, line);
    colour_normal();
}

void format_date_time(char* buffer) {
    calendar_fields now = devices.clock->local_time();
    // Each field is two decimal digits, as the real-time clock gives them, so the text is always
    // 20 characters long: "12/17/1991  07:30:05".
    std::array<int, 7> fields = {now.month, now.day,    now.year / 100, now.year,
                                 now.hour,  now.minute, now.second};
    static constexpr char PATTERN[] = "##/##/####  ##:##:##";
    int field = 0;
    int digit = 0;
    for (int i = 0; i < DATE_TIME_SIZE - 1; i++) {
        if (PATTERN[i] != '#') {
            buffer[i] = PATTERN[i];
            continue;
        }
        int value = fields[field] % 100;
        if (value < 0) value = -value;
        buffer[i] = static_cast<char>('0' + (digit == 0 ? value / 10 : value % 10));
        digit = 1 - digit;
        if (digit == 0) field++;
    }
    buffer[DATE_TIME_SIZE - 1] = 0;
}
