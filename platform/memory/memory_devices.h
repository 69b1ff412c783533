// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/devices.h"

// In-memory back ends for the tests and the headless tool. Nothing here touches the machine: the
// keyboard and the mouse play a script, the clock is a number that sleeps advance, the display keeps
// the 25 x 80 cells, and the speaker, the printer and the files keep what they were given.

// Thrown when the code waits for a key (or a click) that the test never queued, so that a test
// missing keys fails at once instead of hanging.
struct keyboard_exhausted : std::runtime_error {
    keyboard_exhausted() : std::runtime_error("the test queued no more keys") {}
};

// Thrown by the memory process device instead of ending the process.
struct process_exit : std::runtime_error {
    int status;           // the exit status asked for
    std::string message;  // the text that would go to standard output; empty for a plain exit
    process_exit(int exit_status, const std::string& text)
        : std::runtime_error("process exit"), status(exit_status), message(text) {}
};

// A clock that starts at 2026-01-01 00:00:00 and moves only when told or when something sleeps.
// Local time is the clock's own time with utc_offset_seconds added, so tests do not depend on the
// machine's time zone.
struct memory_clock : clock_device {
    int64_t now_ms = 1767225600000;   // milliseconds since 1970-01-01 00:00:00 UTC
    int32_t utc_offset_seconds = 0;   // local time minus UTC
    int32_t advance_per_read_ms = 0;  // added after every seconds() and ticks() reading; 0 a still clock
    int64_t slept_ms = 0;             // total of all sleeps, tones included
    int32_t sleep_calls = 0;          // number of sleep_ms calls that slept

    int32_t seconds() override;
    int32_t ticks() override;
    calendar_fields local_time() override;
    void sleep_ms(int32_t milliseconds) override;

    // Sets the clock to a local date and time, at the start of that second.
    void set_local(int year, int month, int day, int hour, int minute, int second);
    void advance_ms(int64_t milliseconds) { now_ms += milliseconds; }
};

struct memory_display : display_device {
    std::array<uint8_t, DISPLAY_CELLS * 2> cells{};  // character, attribute, for each cell; all 0 at start
    int cursor_row = 0;                              // the hardware cursor
    int cursor_col = 0;
    uint16_t cursor_shape = CURSOR_SHAPE_UNDERLINE;  // as a PC starts
    int32_t beeps = 0;                               // BEL characters sent
    int32_t flushes = 0;                             // explicit flushes
    int32_t cells_written = 0;                       // total cells passed to put_cells

    void put_cells(int index, const uint8_t* data, int count) override;
    void set_cursor(int row, int col) override;
    void set_cursor_shape(uint16_t shape) override;
    void beep() override { ++beeps; }
    void flush() override { ++flushes; }

    // A row as UTF-8 through the code page 437 table (character 0 and blanks both as a space), with
    // all 80 columns: box and block characters appear as themselves ("╔═══").
    std::string row_text(int row) const;
    // A row as its code page 437 bytes, 80 of them.
    std::string row_bytes(int row) const;
    // All 25 rows of row_text, each followed by a line end.
    std::string screen_text() const;
    uint8_t character(int row, int col) const { return cells[2 * (row * DISPLAY_COLUMNS + col)]; }
    uint8_t attribute(int row, int col) const { return cells[2 * (row * DISPLAY_COLUMNS + col) + 1]; }
    bool cursor_visible() const { return (cursor_shape & CURSOR_SHAPE_HIDDEN) == 0; }
};

// Bounds the empty waits on a script that has run out: after this many waits in a row that find
// nothing, the waiting call throws keyboard_exhausted.
inline constexpr int32_t MAX_EMPTY_WAITS = 1000;

struct memory_keyboard : keyboard_device {
    std::deque<int> raw;            // bytes read_raw gives, in order; an extended key is 0, scan code
    memory_clock* clock = nullptr;  // advanced by waits that find no key
    int32_t empty_waits = 0;        // waits in a row that found nothing

    bool key_waiting() override { return !raw.empty(); }
    int read_raw() override;  // throws keyboard_exhausted when nothing is queued
    bool wait_key(int32_t milliseconds) override;

    // Queues a key by its get_key code: 1 to 255 an ordinary key, minus the scan code an extended
    // key (-72 Up arrives as 0, 72).
    void push_key(int code);
    void push_char(int character) { raw.push_back(character & 0xFF); }
    void push_extended(int scan_code) {
        raw.push_back(0);
        raw.push_back(scan_code & 0xFF);
    }
    void push_raw(int byte) { raw.push_back(byte & 0xFF); }
    void push_text(const char* text);  // each byte as an ordinary key
};

struct tone_record {
    int frequency;         // hertz; 0 for silence
    int32_t milliseconds;  // how long
    bool operator==(const tone_record&) const = default;
};

// Records the tones; each advances the clock by its length, as the real one blocks for it.
struct memory_speaker : speaker_device {
    std::vector<tone_record> tones;  // in the order played
    memory_clock* clock = nullptr;

    void play_tone(int frequency, int32_t milliseconds) override;
    void play_silence(int32_t milliseconds) override;
};

// A mouse that plays a script of states: each read_state takes the next queued state, if any, as the
// current one. With buttons_present 0 it is no mouse. Taps come from a queue of their own.
struct memory_mouse : mouse_device {
    int buttons_present = 2;                      // what reset reports; 0 no mouse
    std::deque<mouse_state> script;               // states still to come
    mouse_state current{};                        // the last state read
    bool visible = false;                         // pointer shown
    int32_t reads = 0;                            // read_state calls
    std::array<int, 4> limits{0, 639, 0, 199};    // horizontal min, max, vertical min, max (driver units)
    memory_keyboard* keyboard = nullptr;          // a waiting key also ends wait_event
    memory_clock* clock = nullptr;                // advanced by waits that find nothing
    int32_t empty_waits = 0;                      // waits in a row that found nothing
    std::deque<tap_cell> taps;                    // taps still to come
    std::vector<std::array<int, 3>> text_fields;  // each set_text_field: row, column, width

    int reset() override;
    void set_visible(bool shown) override { visible = shown; }
    void set_limits(bool vertical, int min, int max) override;
    mouse_state read_state() override;
    bool wait_event(int32_t milliseconds) override;  // throws keyboard_exhausted when stuck
    bool take_tap(tap_cell& tap) override;
    bool reports_taps() override { return !taps.empty(); }  // a test that queued none reads keys only
    void set_text_field(int row, int col, int width) override { text_fields.push_back({row, col, width}); }

    // Queues a press at a cell (left button) and its release at the same cell.
    void push_click(int row, int col, int buttons = MOUSE_LEFT_BUTTON);
    void push_tap(int row, int col) {
        taps.push_back({static_cast<int16_t>(row), static_cast<int16_t>(col)});
    }
    void push_state(int y, int x, int buttons) {
        script.push_back({static_cast<int16_t>(y), static_cast<int16_t>(x), static_cast<int16_t>(buttons)});
    }
};

struct memory_printer : printer_device {
    bool ready = true;                 // what is_ready says
    bool accepting = true;             // false: begin_job and end_job fail
    bool in_job = false;               // between begin_job and end_job
    std::string job;                   // the text of the job being gathered
    std::vector<std::string> printed;  // the text of each job submitted

    bool is_ready() override { return ready; }
    bool begin_job() override;
    bool write_text(const char* text, int length) override;
    bool end_job() override;
};

struct memory_files : files_device {
    std::map<std::string, std::string> files;  // name -> contents
    int16_t fail_code = FILE_OK;               // the next call fails with this code; FILE_OK none
    bool fail_recorded = true;                 // the failure goes through the critical-error hook
    uint16_t fail_device_word = 0;             // with fail_critical: the handler's device-error word
    int fail_critical_code = -1;               // >= 0: the next call fails as a critical error

    // Makes the next call fail with code (recorded as the real back end records it unless told).
    void fail_next(int16_t code, bool recorded = true) {
        fail_code = code;
        fail_recorded = recorded;
    }
    // Makes the next call fail inside the critical-error handler, as a missing diskette does: the
    // hook gets word and code and the call returns DOS_DEVICE_ERROR.
    void fail_next_critical(uint16_t word, int code) {
        fail_device_word = word;
        fail_critical_code = code;
    }

    int16_t read_file(const char* name, std::string& contents) override;
    int16_t replace_file(const char* name, const std::string& contents) override;
    int16_t create_file(const char* name, const std::string& contents) override;
    int16_t remove_file(const char* name) override;
    int16_t list_files(const char* pattern, std::vector<std::string>& names) override;

  private:
    bool take_failure(int16_t& result);
};

struct memory_process : process_device {
    [[noreturn]] void exit_program(int status) override;
    [[noreturn]] void exit_with_message(const char* message, int status) override;
};

// All the in-memory back ends, for a test to script and inspect.
struct memory_devices {
    memory_display display;
    memory_keyboard keyboard;
    memory_clock clock;
    memory_speaker speaker;
    memory_mouse mouse;
    memory_printer printer;
    memory_files files;
    memory_process process;
};

// Replaces every device in `devices` by a fresh in-memory one (the critical-error hook is left as
// it is) and returns them. References from an earlier call are no longer valid.
memory_devices& install_memory_devices();
