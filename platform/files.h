// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Results of file operations, numbered as DOS numbers its errors so that the error texts can be
// looked up; 0 is success.
inline constexpr int16_t FILE_OK = 0;
inline constexpr int16_t DOS_FILE_NOT_FOUND = 2;
inline constexpr int16_t DOS_PATH_NOT_FOUND = 3;
inline constexpr int16_t DOS_TOO_MANY_FILES = 4;
inline constexpr int16_t DOS_ACCESS_DENIED = 5;
inline constexpr int16_t DOS_INSUFFICIENT_MEMORY = 8;
inline constexpr int16_t DOS_WRITE_PROTECTED = 19;
inline constexpr int16_t DOS_WRITE_FAULT = 29;
inline constexpr int16_t DOS_READ_FAULT = 30;
inline constexpr int16_t DOS_GENERAL_FAILURE = 31;
inline constexpr int16_t DOS_SHARING_VIOLATION = 32;
inline constexpr int16_t DOS_FILE_EXISTS = 80;
inline constexpr int16_t DOS_DEVICE_ERROR = 83;  // a call failed by the critical-error handler
inline constexpr int16_t DOS_INVALID_PARAMETER = 87;

// The largest data file the program reads (the opening book): far above any real book, far below
// what would strain the memory.
inline constexpr std::size_t MAX_DATA_FILE_SIZE = 32 * 1024 * 1024;

// The error code of the last failing file operation, like the C library's record of it; 0 none.
extern int16_t last_dos_error;

// The handler the system calls when a disk or device fails during a file operation: it records the
// error, and the operation then fails with an ordinary error code instead of prompting anyone.
// device_error_word: bit 15 set for a device other than a disk, else the drive in the low four bits
// (0 = A); critical_error_code: 0 to 12.
using critical_error_hook = void (*)(uint16_t device_error_word, int critical_error_code);

// Text files in the current directory, read and written whole. No operation ever prompts: each returns
// FILE_OK or an error code and leaves that code in last_dos_error. Failures the player should be told
// about (access denied, a read-only or full file system, input/output errors) also go through
// devices.critical_error, so that system_error_text can say what went wrong; "file not found", "path
// not found" and "file exists" do not.
struct files_device {
    virtual ~files_device() = default;
    virtual int16_t read_file(const char* name, std::string& contents) = 0;
    // Reads one of the program's own data files whole: only a regular file of at most
    // MAX_DATA_FILE_SIZE bytes. Anything else (missing, unreadable, a FIFO, a device, a directory, too
    // large) fails with DOS_FILE_NOT_FOUND and no record, as a missing file does: the program then
    // goes on without it. The name may be a path anywhere.
    virtual int16_t read_data_file(const char* name, std::string& contents);
    // Replaces the file or creates it, atomically: the name holds the old file until the new one is
    // complete on the disk, and a failure, or the process killed at any moment, leaves any old file
    // as it was. A back end that needs a temporary file for this removes only temporaries of its own
    // making, under names no person would choose; nothing else of the directory is ever touched. A
    // read-only file (no write permission) is not replaced: DOS_ACCESS_DENIED.
    virtual int16_t replace_file(const char* name, const std::string& contents) = 0;
    // Creates a file that does not exist yet, as atomically: the name appears only with the whole
    // file. DOS_FILE_EXISTS when the name is taken, also by a symbolic link, which is never followed.
    virtual int16_t create_file(const char* name, const std::string& contents) = 0;
    // Deletes the file; a read-only file stays, with DOS_ACCESS_DENIED.
    virtual int16_t remove_file(const char* name) = 0;
    // The names of the regular files matching a DOS pattern ("ocsavgm.*", '?' for one character, '*'
    // for the rest of the name or of the extension), sorted; an empty list is not an error.
    virtual int16_t list_files(const char* pattern, std::vector<std::string>& names) = 0;
};

// Whether a file name matches a DOS pattern as list_files means it; case matters, as it does to the
// files themselves. Names starting with '.' never match.
bool matches_dos_pattern(const char* pattern, const char* name);

// Ends a failed file operation: records code in last_dos_error, passes a recorded failure to the
// installed critical-error hook first, and returns code. Used by the files back ends.
int16_t fail_file_operation(int16_t code, bool recorded);
