// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/printer_errors.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/memory/memory_devices.h"

namespace {

// Checks how a failed file or device call becomes a message. A failure is injected into the
// in-memory files or passed straight to the critical error handler, its code lands in
// last_dos_error or device_error, and system_error_text turns that into text and clears it. Both
// records are global, so setup resets device_error and installs the handler anew, and teardown
// unhooks it. The last tests cover the text tables and the printer check.
struct printer_errors_test : ::testing::Test {
    memory_devices* m = nullptr;
    void SetUp() override {
        m = &install_memory_devices();
        device_error = {};
        install_critical_error_handler();
    }
    void TearDown() override { devices.critical_error = nullptr; }
};

std::string text_or_none(const char* text) {
    return text == nullptr ? "(none)" : text;
}

TEST_F(printer_errors_test, missing_diskette_in_drive_b) {
    std::string contents;
    // Drives count from 0, so 1 is B.
    m->files.fail_next_critical(1, 2);  // drive B, "Drive not ready."
    EXPECT_EQ(devices.files->create_file("ocsavgm.001", "x"), DOS_DEVICE_ERROR);
    EXPECT_EQ(text_or_none(system_error_text()), "Disk Error on Drive B: Drive not ready.");
    // Fetching the text uses up the record, so a second call finds nothing to report.
    EXPECT_EQ(system_error_text(), nullptr);
    EXPECT_EQ(m->files.files.count("ocsavgm.001"), 0u);
}

TEST_F(printer_errors_test, device_error_names_the_device_not_a_drive) {
    // The high bit of the first argument selects the device wording; without it the low part names
    // a drive.
    critical_error_handler(0x8000, 9, nullptr);
    EXPECT_EQ(last_dos_error, DOS_DEVICE_ERROR);
    EXPECT_EQ(text_or_none(system_error_text()), "Device Error: Printer out of paper.");
}

TEST_F(printer_errors_test, file_not_found_records_nothing) {
    std::string contents;
    EXPECT_EQ(devices.files->read_file("ocsavgm.007", contents), DOS_FILE_NOT_FOUND);
    // This must be checked before system_error_text, which resets the code to 0 even when it
    // returns no text.
    EXPECT_EQ(last_dos_error, DOS_FILE_NOT_FOUND);
    EXPECT_EQ(system_error_text(), nullptr);
    EXPECT_EQ(last_dos_error, 0);
}

TEST_F(printer_errors_test, recorded_file_failures_give_the_dos_text) {
    struct failure_case {
        int16_t code;
        const char* text;
    };
    // Codes 14 and 81 are gaps inside the table and yield a numbered message, 88 still has a text,
    // and 89 and 300 yield none.
    const failure_case cases[] = {
        {DOS_WRITE_PROTECTED, "Can't write on protected device"},
        {DOS_ACCESS_DENIED, "Access denied"},
        {DOS_WRITE_FAULT, "Write fault"},
        {DOS_GENERAL_FAILURE, "General failure"},
        {14, "Unknown DOS error 14"},
        {81, "Unknown DOS error 81"},
        {88, "Network device fault"},
        {89, "(none)"},
        {300, "(none)"},
    };
    for (const failure_case& c : cases) {
        SCOPED_TRACE(c.code);
        m->files.fail_next(c.code);
        EXPECT_EQ(devices.files->replace_file("ocsavgm.000", "new"), c.code);
        EXPECT_EQ(text_or_none(system_error_text()), c.text);
        EXPECT_EQ(device_error.critical_error_flag, 0);
        // A code left behind here would leak into the next case of the loop.
        EXPECT_EQ(last_dos_error, 0);
    }
}

TEST_F(printer_errors_test, error_tables) {
    // Null marks a code without a text; system_error_text words 14 and 81 as unknown errors.
    for (int code : {0, 14, 37, 43, 49, 73, 79, 81}) EXPECT_EQ(DOS_ERROR_TEXT[code], nullptr) << code;
    for (int code = 50; code <= 72; ++code) EXPECT_NE(DOS_ERROR_TEXT[code], nullptr) << code;
    EXPECT_STREQ(DOS_ERROR_TEXT[36], "Sharing buffer overflow");
    EXPECT_STREQ(DOS_ERROR_TEXT[65], "Access denied");
    EXPECT_STREQ(DOS_ERROR_TEXT[83], "DOS device error");
    // Critical errors have their own numbering from 0, where 0 is a real error, unlike in the DOS
    // table.
    EXPECT_STREQ(CRITICAL_ERROR_TEXT[0], "Attempt to write on protected diskette.");
    EXPECT_STREQ(CRITICAL_ERROR_TEXT[12], "General failure.");
}

TEST_F(printer_errors_test, printer_ready) {
    m->printer.ready = false;
    // NUL counts as ready even while the printer is not, whereas LPT1 follows the printer's state.
    EXPECT_EQ(printer_ready("NUL"), 1);
    EXPECT_EQ(printer_ready("LPT1"), 0);
    m->printer.ready = true;
    EXPECT_EQ(printer_ready("LPT1"), 1);
    // Only LPT1 gains from the ready printer; LPT2 still reports 0.
    EXPECT_EQ(printer_ready("LPT2"), 0);
}

}  // namespace
