// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/memory/memory_devices.h"

#include <algorithm>
#include <memory>

#include "platform/code_page_437.h"

namespace {

constexpr int64_t MS_PER_DAY = 86400000;

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar.
int64_t days_from_civil(int year, int month, int day) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    const int y = month <= 2 ? year - 1 : year;
    // Division truncates toward zero, so negative years are shifted first to round down: -1 falls
    // in era -1, not 0.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int year_of_era = y - era * 400;
    // March counts as month 0, so 1 January is month 10: (153 * 10 + 2) / 5 = 306 days after 1
    // March.
    const int day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    // An era of 400 years has 146097 days. For 1970-01-01, era 4 and day 135080 add up to 719468,
    // so the result is 0.
    return static_cast<int64_t>(era) * 146097 + day_of_era - 719468;
}

calendar_fields civil_from_ms(int64_t ms) {
    int64_t days = ms / MS_PER_DAY;
    int64_t in_day = ms % MS_PER_DAY;
    // Before 1970 the remainder is negative; -1 ms becomes day -1 at 86399999 ms into it.
    if (in_day < 0) {
        in_day += MS_PER_DAY;
        --days;
    }
    calendar_fields fields;
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t day_of_era = z - era * 146097;
    // Leap days are taken out before dividing by 365. Without the last term, the era's final day,
    // 146096, would land in year 400 instead of 399.
    const int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const int64_t mp = (5 * day_of_year + 2) / 153;
    const int64_t day = day_of_year - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    // Undoes the March-based year: January and February go back to the following calendar year.
    fields.year = static_cast<int16_t>(year_of_era + era * 400 + (month <= 2 ? 1 : 0));
    fields.month = static_cast<int16_t>(month);
    fields.day = static_cast<int16_t>(day);
    const int64_t seconds = in_day / 1000;
    fields.hour = static_cast<int16_t>(seconds / 3600);
    fields.minute = static_cast<int16_t>(seconds / 60 % 60);
    fields.second = static_cast<int16_t>(seconds % 60);
    // 1970-01-01 was a Thursday.
    fields.weekday = static_cast<int16_t>(((days % 7) + 7 + 4) % 7);
    return fields;
}

}  // namespace

int32_t memory_clock::seconds() {
    // The reading is taken before the clock advances, so the first call returns the time that was
    // set.
    const int64_t ms = now_ms;
    now_ms += advance_per_read_ms;
    // Rounds down for negative times as well: -1 ms is second -1, not 0.
    return static_cast<int32_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
}

int32_t memory_clock::ticks() {
    // Ticks count from local midnight, so they start again from 0 each day.
    int64_t local = (now_ms + static_cast<int64_t>(utc_offset_seconds) * 1000) % MS_PER_DAY;
    if (local < 0) local += MS_PER_DAY;
    now_ms += advance_per_read_ms;
    // Multiplying in 64 bits before the single division keeps the fraction of a tick from being
    // lost early.
    return static_cast<int32_t>(local * TIMER_INPUT_HZ / (static_cast<int64_t>(TIMER_TICK_DIVISOR) * 1000));
}

// Unlike seconds() and ticks(), this reading does not apply advance_per_read_ms.
calendar_fields memory_clock::local_time() {
    return civil_from_ms(now_ms + static_cast<int64_t>(utc_offset_seconds) * 1000);
}

void memory_clock::sleep_ms(int32_t milliseconds) {
    // A sleep of zero or less leaves the clock alone and is not counted in sleep_calls.
    if (milliseconds <= 0) return;
    now_ms += milliseconds;
    slept_ms += milliseconds;
    ++sleep_calls;
}

void memory_clock::set_local(int year, int month, int day, int hour, int minute, int second) {
    // Subtracting the offset turns local time into UTC, the reverse of local_time(), so set the
    // offset before calling this.
    now_ms = (days_from_civil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second -
              utc_offset_seconds) *
             1000;
}

void memory_display::put_cells(int index, const uint8_t* data, int count) {
    // A write past either end of the screen is cut, as the real display cuts it.
    for (int i = 0; i < count; ++i) {
        const int cell = index + i;
        if (cell < 0 || cell >= DISPLAY_CELLS) continue;
        cells[2 * cell] = data[2 * i];
        cells[2 * cell + 1] = data[2 * i + 1];
    }
    // Counts the cells asked for, including those cut at the screen's edge.
    if (count > 0) cells_written += count;
}

void memory_display::set_cursor(int row, int col) {
    cursor_row = row;
    cursor_col = col;
}

void memory_display::set_cursor_shape(uint16_t shape) {
    cursor_shape = shape;
}

std::string memory_display::row_text(int row) const {
    std::string text;
    for (int col = 0; col < DISPLAY_COLUMNS; ++col) {
        // cp437_to_utf8 writes three bytes at most and no terminator, hence the explicit length
        // below.
        char utf8[4];
        const int length = cp437_to_utf8(character(row, col), utf8);
        text.append(utf8, static_cast<size_t>(length));
    }
    return text;
}

std::string memory_display::row_bytes(int row) const {
    std::string text;
    for (int col = 0; col < DISPLAY_COLUMNS; ++col) text += static_cast<char>(character(row, col));
    return text;
}

std::string memory_display::screen_text() const {
    std::string text;
    for (int row = 0; row < DISPLAY_ROWS; ++row) text += row_text(row) + "\n";
    return text;
}

int memory_keyboard::read_raw() {
    if (raw.empty()) throw keyboard_exhausted();
    // Taking a key breaks the run of empty waits, so only waits in a row count toward the limit.
    empty_waits = 0;
    const int byte = raw.front();
    raw.pop_front();
    return byte;
}

bool memory_keyboard::wait_key(int32_t milliseconds) {
    if (!raw.empty()) {
        empty_waits = 0;
        return true;
    }
    // The 1001st empty wait in a row throws, before the clock moves.
    if (++empty_waits > MAX_EMPTY_WAITS) throw keyboard_exhausted();
    if (clock != nullptr) clock->sleep_ms(milliseconds);
    return false;
}

void memory_keyboard::push_key(int code) {
    if (code < 0)
        push_extended(-code);
    else
        push_char(code);
}

void memory_keyboard::push_text(const char* text) {
    for (; *text != '\0'; ++text) push_char(static_cast<unsigned char>(*text));
}

void memory_speaker::play_tone(int frequency, int32_t milliseconds) {
    // The tone is recorded even when its length is zero or negative, though the clock then stays
    // put.
    tones.push_back({frequency, milliseconds});
    if (clock != nullptr) clock->sleep_ms(milliseconds);
}

void memory_speaker::play_silence(int32_t milliseconds) {
    tones.push_back({0, milliseconds});
    if (clock != nullptr) clock->sleep_ms(milliseconds);
}

int memory_mouse::reset() {
    // Only the current state is cleared; queued states, limits and visibility survive a reset.
    current = {};
    return buttons_present;
}

void memory_mouse::set_limits(bool vertical, int min, int max) {
    const int base = vertical ? 2 : 0;
    // Reversed bounds are put in order, because std::clamp in read_state needs the low one first.
    limits[base] = std::min(min, max);
    limits[base + 1] = std::max(min, max);
}

mouse_state memory_mouse::read_state() {
    ++reads;
    // With no mouse the read still counts, but the script is left unconsumed.
    if (buttons_present == 0) return {};
    if (!script.empty()) {
        current = script.front();
        script.pop_front();
        empty_waits = 0;
    }
    // Clamped on every read, even without a new state, so tighter limits also move a pointer that
    // is standing still.
    current.x = static_cast<int16_t>(std::clamp<int>(current.x, limits[0], limits[1]));
    current.y = static_cast<int16_t>(std::clamp<int>(current.y, limits[2], limits[3]));
    return current;
}

bool memory_mouse::wait_event(int32_t milliseconds) {
    if ((keyboard != nullptr && keyboard->key_waiting()) || (buttons_present != 0 && !script.empty()) ||
        !taps.empty()) {
        empty_waits = 0;
        return true;
    }
    if (++empty_waits > MAX_EMPTY_WAITS) throw keyboard_exhausted();
    if (clock != nullptr) clock->sleep_ms(milliseconds);
    return false;
}

bool memory_mouse::take_tap(tap_cell& tap) {
    if (taps.empty()) return false;
    tap = taps.front();
    taps.pop_front();
    empty_waits = 0;
    return true;
}

// The press and the release are separate states, so it takes two read_state calls to see the whole
// click.
void memory_mouse::push_click(int row, int col, int buttons) {
    push_state(row * MOUSE_UNITS_PER_CELL, col * MOUSE_UNITS_PER_CELL, buttons);
    push_state(row * MOUSE_UNITS_PER_CELL, col * MOUSE_UNITS_PER_CELL, 0);
}

bool memory_printer::begin_job() {
    if (!ready || !accepting) return false;
    in_job = true;
    // Starting again inside an open job discards the text gathered so far.
    job.clear();
    return true;
}

bool memory_printer::write_text(const char* text, int length) {
    if (!in_job) return false;
    if (length > 0) job.append(text, static_cast<size_t>(length));
    return true;
}

bool memory_printer::end_job() {
    if (!in_job) return false;
    // The job is closed before accepting is checked, so a failed end_job cannot be retried; its
    // text stays in job until the next begin_job.
    in_job = false;
    if (!accepting) return false;
    printed.push_back(job);
    job.clear();
    return true;
}

bool memory_files::take_failure(int16_t& result) {
    // A critical failure goes first; if an ordinary one is queued too, it waits for the following
    // call.
    if (fail_critical_code >= 0) {
        if (devices.critical_error != nullptr) devices.critical_error(fail_device_word, fail_critical_code);
        // Each queued failure is used once, so the call after it works normally.
        fail_critical_code = -1;
        last_dos_error = DOS_DEVICE_ERROR;
        result = DOS_DEVICE_ERROR;
        return true;
    }
    if (fail_code == FILE_OK) return false;
    result = fail_file_operation(fail_code, fail_recorded);
    fail_code = FILE_OK;
    return true;
}

// The inherited read_data_file also comes through here, so it uses up a queued failure too, but
// returns DOS_FILE_NOT_FOUND for it.
int16_t memory_files::read_file(const char* name, std::string& contents) {
    int16_t result = FILE_OK;
    if (take_failure(result)) return result;
    const auto found = files.find(name);
    if (found == files.end()) return fail_file_operation(DOS_FILE_NOT_FOUND, false);
    contents = found->second;
    return FILE_OK;
}

int16_t memory_files::replace_file(const char* name, const std::string& contents) {
    int16_t result = FILE_OK;
    if (take_failure(result)) return result;
    files[name] = contents;
    return FILE_OK;
}

int16_t memory_files::create_file(const char* name, const std::string& contents) {
    int16_t result = FILE_OK;
    if (take_failure(result)) return result;
    if (files.count(name) != 0) return fail_file_operation(DOS_FILE_EXISTS, false);
    files[name] = contents;
    return FILE_OK;
}

int16_t memory_files::remove_file(const char* name) {
    int16_t result = FILE_OK;
    if (take_failure(result)) return result;
    if (files.erase(name) == 0) return fail_file_operation(DOS_FILE_NOT_FOUND, false);
    return FILE_OK;
}

int16_t memory_files::list_files(const char* pattern, std::vector<std::string>& names) {
    // Emptied before the failure check, so a failed call leaves no old names behind.
    names.clear();
    int16_t result = FILE_OK;
    if (take_failure(result)) return result;
    // The map iterates in key order, which gives the sorted list that files_device promises.
    for (const auto& [name, contents] : files)
        if (matches_dos_pattern(pattern, name.c_str())) names.push_back(name);
    return FILE_OK;
}

void memory_process::exit_program(int status) {
    throw process_exit(status, "");
}

void memory_process::exit_with_message(const char* message, int status) {
    throw process_exit(status, message);
}

memory_devices& install_memory_devices() {
    static std::unique_ptr<memory_devices> installed;
    // Destroys the previous set, along with its scripts and files.
    installed = std::make_unique<memory_devices>();
    memory_devices& m = *installed;
    // Keyboard, speaker and mouse share one clock, so their waits add up in slept_ms.
    m.keyboard.clock = &m.clock;
    m.speaker.clock = &m.clock;
    m.mouse.keyboard = &m.keyboard;
    m.mouse.clock = &m.clock;
    devices.display = &m.display;
    devices.keyboard = &m.keyboard;
    devices.clock = &m.clock;
    devices.speaker = &m.speaker;
    devices.mouse = &m.mouse;
    devices.printer = &m.printer;
    devices.files = &m.files;
    devices.process = &m.process;
    // Clears an error left by earlier work, so that it is not taken for a new one.
    last_dos_error = 0;
    return m;
}
