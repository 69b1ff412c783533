// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/printer_errors.h"

#include <cstdio>
#include <cstring>

#include "platform/devices.h"

// Turns a low-level disk, device or DOS failure into one line of text, and answers whether a
// printer can take output. The handler, reached through the hook in devices, only stores the
// failure in device_error and last_dos_error; system_error_text later builds the message from both
// and empties the record. The flag links the two halves: without it no message is made, whatever
// last_dos_error holds. Installation has to come before the first failure that is to be reported.
device_error_data device_error;

// The position is the error code, so the order is fixed and entry 12 must stay the general
// failure, which system_error_text falls back on. Dropping a string without lowering the size
// constant would leave a null pointer at the end.
const char* const CRITICAL_ERROR_TEXT[CRITICAL_ERROR_TEXTS] = {
    "Attempt to write on protected diskette.",
    "Unknown unit.",
    "Drive not ready.",
    "Unknown command.",
    "Disk data error.",
    "Bad request structure length.",
    "Seek error.",
    "Unknown media type.",
    "Sector not found.",
    "Printer out of paper.",
    "Write fault.",
    "Read fault.",
    "General failure.",
};

// clang-format off
const char* const DOS_ERROR_TEXT[DOS_ERROR_TEXTS] = {
    nullptr,                                // 0
    "Invalid function number",              // 1
    "File not found",                       // 2
    "Path not found",                       // 3
    "Too many files open",                  // 4
    "Access denied",                        // 5
    "Invalid handle",                       // 6
    "Memory control blocks destroyed",      // 7
    "Insufficient memory",                  // 8
    "Invalid memory block address",         // 9
    "Invalid environment",                  // 10
    "Invalid format",                       // 11
    "Invalid access code",                  // 12
    "Invalid data",                         // 13
    nullptr,                                // 14
    "Invalid drive code",                   // 15
    "Can't remove current directory",       // 16
    "Not same device",                      // 17
    "No more files",                        // 18
    "Can't write on protected device",      // 19
    "Unknown unit",                         // 20
    "Drive not ready",                      // 21
    "Unknown command",                      // 22
    "Data error",                           // 23
    "Bad request structure length",         // 24
    "Seek error",                           // 25
    "Unknown media type",                   // 26
    "Sector not found",                     // 27
    "Printer paper alarm",                  // 28
    "Write fault",                          // 29
    "Read fault",                           // 30
    "General failure",                      // 31
    "Sharing violation",                    // 32
    "Lock violation",                       // 33
    "Invalid disk change",                  // 34
    "FCB unavailable",                      // 35
    "Sharing buffer overflow",              // 36
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 37 to 43
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,           // 44 to 49
    "Network request not supported",        // 50
    "Remote computer not listening",        // 51
    "Duplicate name on network",            // 52
    "Network name not found",               // 53
    "Network busy",                         // 54
    "Network device no longer exists",      // 55
    "Net BIOS command limit exceeded",      // 56
    "Network adaptor hardware error",       // 57
    "Incorrect response from network",      // 58
    "Unexpected network error",             // 59
    "Incompatible remote adaptor",          // 60
    "Print queue full",                     // 61
    "Not enough space for print file",      // 62
    "Print file was deleted",               // 63
    "Network name was deleted",             // 64
    "Access denied",                        // 65
    "Incorrect network device type",        // 66
    "Network name not found",               // 67
    "Network name limit exceeded",          // 68
    "Net BIOS session limit exceeded",      // 69
    "Temporarily paused",                   // 70
    "Network request not accepted",         // 71
    "Network redirection is paused",        // 72
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 73 to 79
    "File exists",                          // 80
    nullptr,                                // 81
    "Cannot make directory entry",          // 82
    "DOS device error",                     // 83
    "Too many redirections",                // 84
    "Duplicate redirection",                // 85
    "Invalid password",                     // 86
    "Invalid parameter",                    // 87
    "Network device fault",                 // 88
};
// clang-format on

namespace {

// Room for the longest critical text: the drive prefix takes 23 characters and the write-protect
// text 39, so 62 and the terminator. A longer text would be cut by snprintf, not overflow.
constexpr int MESSAGE_SIZE = 80;
char message[MESSAGE_SIZE];  // the last text of system_error_text

// Adapts the two-argument hook to the handler's three parameters; the device header is passed as
// null because the handler ignores it.
void handler_hook(uint16_t device_error_word, int critical_error_code) {
    critical_error_handler(device_error_word, critical_error_code, nullptr);
}

// Resets only the flag and the DOS code. The device word and critical code keep their old values,
// which are not read until the handler sets the flag again.
void clear_record() {
    device_error.critical_error_flag = 0;
    last_dos_error = 0;
}

}  // namespace

// Keeps one failure only: a second one before the text is fetched replaces the first.
void critical_error_handler(uint16_t device_error_word, int critical_error_code, const void*) {
    device_error.device_error_word = device_error_word;
    // Only the low byte is kept, so the later table lookup can never see a negative code.
    device_error.critical_error_code = static_cast<uint8_t>(critical_error_code & 0xFF);
    last_dos_error = DOS_DEVICE_ERROR;
    device_error.critical_error_flag = 1;
}

void install_critical_error_handler() {
    devices.critical_error = handler_hook;
}

const char* system_error_text() {
    // 1. Nothing recorded.
    if (device_error.critical_error_flag != 1) {
        // Also drops a DOS code that was set without the handler having run, so it cannot be
        // reported with a later failure.
        clear_record();
        return nullptr;
    }
    // Copied before the record is cleared. It differs from DOS_DEVICE_ERROR when something has
    // changed last_dos_error since the handler ran.
    const int code = last_dos_error;
    if (code == DOS_DEVICE_ERROR) {
        // 2. The handler's own error. A code beyond the table (the system passes only 0 to 12) is
        // named as a general failure rather than read past the end.
        const int critical = device_error.critical_error_code;
        const char* text = CRITICAL_ERROR_TEXT[critical < CRITICAL_ERROR_TEXTS ? critical : 12];
        // Word 0x8000 with code 9 gives "Device Error: Printer out of paper."; word 2 with code 2
        // gives "Disk Error on Drive C: Drive not ready."
        if ((device_error.device_error_word & DEVICE_ERROR_NOT_DISK) != 0)
            std::snprintf(message, sizeof message, "Device Error: %s", text);
        else
            std::snprintf(message, sizeof message, "Disk Error on Drive %c: %s",
                          'A' + (device_error.device_error_word & 15), text);
    } else {
        // 3. A DOS error code after a recorded error.
        if (code < 0 || code >= DOS_ERROR_TEXTS) {
            clear_record();
            return nullptr;
        }
        // Gaps in the table still give a message: code 14 becomes "Unknown DOS error 14".
        if (DOS_ERROR_TEXT[code] == nullptr)
            std::snprintf(message, sizeof message, "Unknown DOS error %d", code);
        else
            std::snprintf(message, sizeof message, "%s", DOS_ERROR_TEXT[code]);
    }
    // 4. The record is read once: the next failure starts from nothing.
    clear_record();
    // Clearing the record leaves this buffer alone, so the text outlives it.
    return message;
}

// Names are compared exactly, case included. NUL is ready without asking the printer device, and a
// name other than NUL or LPT1 gives 0.
int printer_ready(const char* device) {
    if (std::strcmp(device, "NUL") == 0) return 1;
    // One printer: the system's default print destination stands for LPT1; there is no second.
    if (std::strcmp(device, "LPT1") == 0) return devices.printer->is_ready() ? 1 : 0;
    return 0;
}
