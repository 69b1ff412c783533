// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/memory/memory_devices.h"

#include <gtest/gtest.h>

namespace {

TEST(memory_keyboard, keys_arrive_as_raw_console_bytes) {
    memory_devices& m = install_memory_devices();
    // A negative key stands for an extended one and arrives as two bytes, 0 and then 72. The raw
    // pushes of 0 and 83 below spell out such a pair by hand.
    m.keyboard.push_key(-72);
    m.keyboard.push_text("e2");
    m.keyboard.push_raw(0);
    m.keyboard.push_raw(83);
    const int expected[] = {0, 72, 'e', '2', 0, 83};
    for (int byte : expected) {
        ASSERT_TRUE(devices.keyboard->key_waiting());
        EXPECT_EQ(devices.keyboard->read_raw(), byte);
    }
    EXPECT_FALSE(devices.keyboard->key_waiting());
    // Reading past the script throws, because a blocking read would hang the test.
    EXPECT_THROW(devices.keyboard->read_raw(), keyboard_exhausted);
}

TEST(memory_keyboard, waits_advance_the_clock_and_give_up_on_an_empty_script) {
    memory_devices& m = install_memory_devices();
    const int64_t start = m.clock.now_ms;
    // The wait takes no real time: with no key queued, it moves the in-memory clock on by the full
    // 250 ms.
    EXPECT_FALSE(devices.keyboard->wait_key(250));
    EXPECT_EQ(m.clock.now_ms - start, 250);
    m.keyboard.push_key(13);
    EXPECT_TRUE(devices.keyboard->wait_key(250));
    // A key was already waiting, so the second wait returned at once and the clock still stands at
    // 250.
    EXPECT_EQ(m.clock.now_ms - start, 250);
    devices.keyboard->read_raw();
    // Repeated waits on an empty script end in an exception, so a program loop that waits for a
    // key can't run for ever.
    EXPECT_THROW(
        {
            while (!devices.keyboard->wait_key(100)) {
            }
        },
        keyboard_exhausted);
}

TEST(memory_clock, calendar_ticks_and_sleeps) {
    memory_devices& m = install_memory_devices();
    m.clock.set_local(2024, 2, 29, 13, 45, 30);
    // The last field is the weekday counted from Sunday as 0; this leap day was a Thursday, hence
    // 4.
    EXPECT_EQ(devices.clock->local_time(), (calendar_fields{2024, 2, 29, 13, 45, 30, 4}));
    EXPECT_EQ(devices.clock->seconds(), 1709214330);
    // 13:45:30 is 49530 s after midnight: 49530 * 1193180 / 65536 ticks.
    EXPECT_EQ(devices.clock->ticks(), static_cast<int32_t>(49530LL * 1193180 / 65536));
    // Half a second is left over: 30 s plus 1.5 s reads as second 31. The sleep of zero adds
    // nothing to the number of calls.
    devices.clock->sleep_ms(1500);
    devices.clock->sleep_ms(0);
    EXPECT_EQ(devices.clock->local_time().second, 31);
    EXPECT_EQ(m.clock.slept_ms, 1500);
    EXPECT_EQ(m.clock.sleep_calls, 1);
    // Local time follows the set offset; ticks count from local midnight.
    m.clock.utc_offset_seconds = 3600;
    // The offset is set first, because set_local needs it to turn local fields into the clock's
    // own time.
    m.clock.set_local(2026, 12, 31, 0, 0, 1);
    EXPECT_EQ(devices.clock->local_time(), (calendar_fields{2026, 12, 31, 0, 0, 1, 4}));
    // One second after midnight is 1193180 / 65536 = 18.2 ticks, cut to 18.
    EXPECT_EQ(devices.clock->ticks(), 18);
}

TEST(memory_display, rows_as_utf8_and_code_page_bytes) {
    memory_devices& m = install_memory_devices();
    // Cells are pairs of character and attribute, so these eight bytes make four cells.
    const uint8_t cells[] = {0xC9, 0x1F, 0xCD, 0x1F, 'A', 0x70, 0xB1, 0x07};
    devices.display->put_cells(79, cells, 4);    // runs on into row 1
    // 1998 is 24 * 80 + 78, so only the first two cells fit, in columns 78 and 79 of the last row.
    devices.display->put_cells(1998, cells, 4);  // cut at the end of the screen
    EXPECT_EQ(m.display.row_text(0).substr(79), "╔");
    EXPECT_EQ(m.display.row_text(1).substr(0, 8), "═A▒ ");
    // The literal is split because a hex escape takes in every hex digit after it, and the A would
    // become part of the number.
    EXPECT_EQ(m.display.row_bytes(1).substr(0, 3),
              "\xCD"
              "A\xB1");
    EXPECT_EQ(m.display.attribute(1, 1), 0x70);
    EXPECT_EQ(m.display.character(24, 79), 0xCD);
    // 78 blanks of one byte each, then two box characters of three bytes each in UTF-8.
    EXPECT_EQ(m.display.row_text(24).size(), 78u + 3 + 3);
    devices.display->set_cursor(21, 50);
    devices.display->set_cursor_shape(CURSOR_SHAPE_HIDDEN);
    EXPECT_EQ(m.display.cursor_row, 21);
    EXPECT_EQ(m.display.cursor_col, 50);
    EXPECT_FALSE(m.display.cursor_visible());
    devices.display->beep();
    EXPECT_EQ(m.display.beeps, 1);
}

TEST(memory_files, map_of_names_with_a_failure_switch) {
    memory_devices& m = install_memory_devices();
    std::string text;
    EXPECT_EQ(devices.files->create_file("ocsavgm.000", "one"), FILE_OK);
    // create_file refuses a name that is taken and leaves its contents alone, while replace_file
    // writes whether or not the name exists.
    EXPECT_EQ(devices.files->create_file("ocsavgm.000", "two"), DOS_FILE_EXISTS);
    EXPECT_EQ(devices.files->replace_file("ocsavgm.000", "three"), FILE_OK);
    EXPECT_EQ(devices.files->replace_file("ocsavgm.012", "x"), FILE_OK);
    EXPECT_EQ(devices.files->replace_file("ochess.bk", "x"), FILE_OK);
    std::vector<std::string> names;
    EXPECT_EQ(devices.files->list_files("ocsavgm.*", names), FILE_OK);
    EXPECT_EQ(names, (std::vector<std::string>{"ocsavgm.000", "ocsavgm.012"}));
    // The failure applies to the next call alone: the replace fails and the old text survives,
    // then the read that follows works again.
    m.files.fail_next(DOS_WRITE_PROTECTED);
    EXPECT_EQ(devices.files->replace_file("ocsavgm.000", "lost"), DOS_WRITE_PROTECTED);
    EXPECT_EQ(last_dos_error, DOS_WRITE_PROTECTED);
    EXPECT_EQ(devices.files->read_file("ocsavgm.000", text), FILE_OK);
    EXPECT_EQ(text, "three");
    EXPECT_EQ(devices.files->remove_file("ocsavgm.000"), FILE_OK);
    EXPECT_EQ(devices.files->remove_file("ocsavgm.000"), DOS_FILE_NOT_FOUND);
    EXPECT_EQ(devices.files->read_file("ocsavgm.000", text), DOS_FILE_NOT_FOUND);
}

TEST(memory_process, exits_throw_the_status_and_message) {
    install_memory_devices();
    try {
        devices.process->exit_with_message("Invalid window slot.", 1);
        // Reached only if exit_with_message returns. The in-memory process throws instead of
        // ending the test program, and the exception carries what would have been the exit status.
        FAIL();
    } catch (const process_exit& exit) {
        EXPECT_EQ(exit.status, 1);
        EXPECT_EQ(exit.message, "Invalid window slot.");
    }
    EXPECT_THROW(devices.process->exit_program(0), process_exit);
}

TEST(memory_printer, records_each_job) {
    memory_devices& m = install_memory_devices();
    EXPECT_TRUE(devices.printer->begin_job());
    // The length counts bytes: seven for the move text and three for the control characters, form
    // feed included.
    EXPECT_TRUE(devices.printer->write_text("1. e2e4\r\n\f", 10));
    EXPECT_TRUE(devices.printer->end_job());
    EXPECT_EQ(m.printer.printed, (std::vector<std::string>{"1. e2e4\r\n\f"}));
    m.printer.accepting = false;
    EXPECT_FALSE(devices.printer->begin_job());
    EXPECT_FALSE(devices.printer->end_job());
}

TEST(dos_pattern, matches_as_a_directory_search) {
    struct pattern_case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const pattern_case cases[] = {
        {"ocsavgm.*", "ocsavgm.000", true},
        {"ocsavgm.*", "ocsavgm.123", true},
        {"ocsavgm.*", "ocsavgm", true},
        {"ocsavgm.*", "OCSAVGM.000", false},
        {"ocsavgm.*", "ocsavgm.000.tmp", false},
        {"ocsavgm.*", ".ocsavgm.000.Xa12bc", false},
        {"ocsavgm.*", "ocsavgmx.000", false},
        {"ocsavgm.???", "ocsavgm.01", false},
        {"ocsavgm.???", "ocsavgm.010", true},
        {"*.*", "ochess.bk", true},
        {"*", "ochess.bk", false},
        {"*", "README", true},
        {"oc*.bk", "ochess.bk", true},
        {"ochess.bk", "ochess.bk", true},
        {"ochess.bk", "ochess.bkx", false},
    };
    for (const pattern_case& c : cases)
        EXPECT_EQ(matches_dos_pattern(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

}  // namespace
